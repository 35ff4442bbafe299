// The function-key bar (see function_key_bar.h).
#include "mask/ui/function_key_bar.h"

#include "mask/elements/colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace kivrano {

CFButton::CFButton(int slot, QWidget* parent) : QAbstractButton(parent), slot_(slot)
{
    setObjectName(FunctionKeyName(slot));
    setFocusPolicy(Qt::NoFocus);  // the focus stays with the element the key goes to
    setText(QString::fromUtf8(FunctionKeyName(slot)));
}

void CFButton::SetKeyText(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    setText(QString::fromStdString(FunctionKeyCaption(slot_, text)));
    update();
}

void CFButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        event->accept();
        emit KeyClicked(slot_);
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void CFButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, palette().color(QPalette::Button));
    const QColor grey = palette().color(QPalette::Dark);
    DrawRaisedEdges(painter, r);
    painter.setPen(grey);
    painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    const QRect textRect = r.adjusted(4, 1, -4, -1);
    if (text_.empty()) {
        // Without a text the key name is drawn embossed.
        painter.setPen(Qt::white);
        painter.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        painter.setPen(grey);
        painter.drawText(textRect, Qt::AlignCenter, text());
    } else {
        painter.setPen(Qt::black);
        painter.drawText(textRect, Qt::AlignCenter, text());
    }
}

CFunctionKeyBar::CFunctionKeyBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("FunctionKeyBar");
    setAutoFillBackground(true);
    for (int slot = 0; slot < kFunctionKeySlots; ++slot) {
        auto* button = new CFButton(slot, this);
        buttons_[static_cast<size_t>(slot)] = button;
        connect(button, &CFButton::KeyClicked, this, &CFunctionKeyBar::KeyClicked);
    }
}

void CFunctionKeyBar::SetTexts(const std::array<std::string, kFunctionKeySlots>& texts)
{
    for (int slot = 0; slot < kFunctionKeySlots; ++slot)
        buttons_[static_cast<size_t>(slot)]->SetKeyText(texts[static_cast<size_t>(slot)]);
}

void CFunctionKeyBar::Clear()
{
    SetTexts({});
}

void CFunctionKeyBar::resizeEvent(QResizeEvent*)
{
    for (int slot = 0; slot < kFunctionKeySlots; ++slot) {
        PixelRect r = FunctionKeyRect(slot, width());
        buttons_[static_cast<size_t>(slot)]->setGeometry(r.left, r.top, r.Width(), r.Height());
    }
}

}  // namespace kivrano
