// The logo bar at the top of the main window: the vendor's logo, the program title and a clock
// box. It takes no input.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace kivrano {

constexpr int kLogoBarHeight = 50;

class CLogoBar : public QWidget {
    Q_OBJECT
public:
    explicit CLogoBar(QWidget* parent);
    void SetLogo(const QImage& logo);
    void SetTitle(const QString& title);
    void SetClockText(const QString& text);
    const QString& ClockText() const { return clock_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage logo_;
    QString title_;
    QString clock_;
};

}  // namespace kivrano
