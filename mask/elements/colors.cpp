// Colours of the mask framework on Qt (see colors.h).
#include "mask/elements/colors.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace kivrano {

QColor ToQColor(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

uint32_t FromQColor(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

uint32_t ButtonFaceColor()
{
    return CurrentMaskPalette().LightGray();
}

uint32_t ButtonShadowColor()
{
    return CurrentMaskPalette().Gray();
}

uint32_t ButtonTextColor()
{
    return CurrentMaskPalette().Black();
}

void FillMaskPaletteFromDesktop()
{
    const QPalette desktop = QApplication::palette();
    MaskPalette& palette = CurrentMaskPalette();
    palette.buttonFace = FromQColor(desktop.color(QPalette::Button));
    palette.buttonShadow = FromQColor(desktop.color(QPalette::Dark));
    palette.buttonText = FromQColor(desktop.color(QPalette::ButtonText));
    palette.captionText = FromQColor(desktop.color(QPalette::HighlightedText));
}

void FillPalette(QWidget* widget, uint32_t foreground, uint32_t background)
{
    QPalette palette = widget->palette();
    const QColor text = ToQColor(foreground);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    if (background == kColorTransparent) {
        widget->setAutoFillBackground(false);
        widget->setAttribute(Qt::WA_TranslucentBackground, true);
    } else {
        const QColor back = ToQColor(background);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, back);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

void DrawRaisedEdges(QPainter& painter, const QRect& r)
{
    painter.setPen(Qt::white);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(Qt::black);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace kivrano
