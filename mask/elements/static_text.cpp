// The static and colour text elements (see static_text.h).
#include "mask/elements/static_text.h"

#include "mask/elements/color_marks.h"
#include "mask/elements/colors.h"
#include "mask/elements/edit_text.h"

#include <QPainter>

namespace kivrano {

namespace {

Qt::Alignment LabelAlignment(int textAlign)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (textAlign == ALIGN_CENTER || textAlign == ALIGN_TOP || textAlign == ALIGN_BOTTOM)
        horizontal = Qt::AlignHCenter;
    else if (AlignsRight(textAlign))
        horizontal = Qt::AlignRight;
    return horizontal | Qt::AlignVCenter;
}

}  // namespace

CStaticText::CStaticText(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : QLabel(parent), CElement(this, host, number, style)
{
    setFocusPolicy(Qt::NoFocus);
    setAlignment(LabelAlignment(style.textAlign));
    setTextFormat(Qt::PlainText);
    ApplyFont();
    ApplyColors();
    QLabel::setText(QString::fromStdString(style.text));
}

void CStaticText::ApplyColors()
{
    // A static text keeps its colours whatever its enabled flag says: it is out of the tab order.
    FillPalette(this, style_.foreground, style_.background);
}

void CStaticText::SetText(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    if (value == QLabel::text())
        return;
    QLabel::setText(value);
    FitCaptionToWidth();
    update();
}

std::string CStaticText::Text() const
{
    return CutElementText(QLabel::text().toStdString());
}

void CColorText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (style_.background != kColorTransparent)
        painter.fillRect(rect(), ToQColor(style_.background));
    const std::string text = QLabel::text().toStdString();
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(QString::fromStdString(StripColorMarks(text)));
    const int align = style_.textAlign;
    int x = 0;
    if (align == ALIGN_CENTER || align == ALIGN_TOP || align == ALIGN_BOTTOM)
        x = (this->width() - width) / 2;
    else if (!AlignsLeft(align))
        x = this->width() - width;
    int y = (height() - metrics.height()) / 2;
    if (AlignsTop(align))
        y = 0;
    else if (AlignsBottom(align))
        y = height() - metrics.height();
    for (const ColorPiece& piece : SplitColorMarks(text)) {
        const QString part = QString::fromStdString(piece.text);
        painter.setPen(ToQColor(piece.hasColor ? piece.color : style_.foreground));
        painter.drawText(x, y + metrics.ascent(), part);
        x += metrics.horizontalAdvance(part);
    }
}

}  // namespace kivrano
