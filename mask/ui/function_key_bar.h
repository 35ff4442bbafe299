// The function-key bar: 16 owner-drawn buttons at the bottom of the main window. A click sends
// the button's key to the element that had the focus last.
#pragma once

#include "mask/ui/function_key_layout.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <string>

namespace kivrano {

class CFButton : public QAbstractButton {
    Q_OBJECT
public:
    CFButton(int slot, QWidget* parent);
    int Slot() const { return slot_; }
    void SetKeyText(const std::string& text);
    const std::string& KeyText() const { return text_; }

signals:
    void KeyClicked(int slot);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override { return {80, 25}; }

private:
    int slot_;
    std::string text_;
};

class CFunctionKeyBar : public QWidget {
    Q_OBJECT
public:
    explicit CFunctionKeyBar(QWidget* parent);
    void SetTexts(const std::array<std::string, kFunctionKeySlots>& texts);
    void Clear();
    CFButton* Button(int slot) const { return buttons_[static_cast<size_t>(slot)]; }

signals:
    void KeyClicked(int slot);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    std::array<CFButton*, kFunctionKeySlots> buttons_{};
};

}  // namespace kivrano
