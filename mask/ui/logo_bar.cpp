// The logo bar (see logo_bar.h).
#include "mask/ui/logo_bar.h"

#include "mask/elements/element.h"

#include <QPainter>

namespace kivrano {

CLogoBar::CLogoBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("LogoBar");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CLogoBar::SetLogo(const QImage& logo)
{
    logo_ = logo;
    update();
}

void CLogoBar::SetTitle(const QString& title)
{
    title_ = title;
    update();
}

void CLogoBar::SetClockText(const QString& text)
{
    if (text == clock_)
        return;
    clock_ = text;
    update(QRect(width() - 210, 3, 200, 44));
}

void CLogoBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(rect(), face);
    // A dialog border: light outer edge at top and left, dark at bottom and right.
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    if (!logo_.isNull()) {
        const int top = 2 + (46 - logo_.height()) / 2;
        painter.drawImage(10, top, logo_);
    }
    QFont titleFont = font();
    titleFont.setPixelSize(30);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, title_);
    const QRect clockBox(width() - 210, 3, 200, 44);
    painter.fillRect(clockBox, face);
    QFont clockFont = ElementFont(20, 700, {});
    // A clock text wider than its box gets a smaller font rather than being cut.
    while (clockFont.pixelSize() > 8 &&
           QFontMetrics(clockFont).horizontalAdvance(clock_) > clockBox.width())
        clockFont.setPixelSize(clockFont.pixelSize() - 1);
    painter.setFont(clockFont);
    painter.drawText(clockBox, Qt::AlignRight | Qt::AlignVCenter, clock_);
}

}  // namespace kivrano
