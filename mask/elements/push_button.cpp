// The button elements (see push_button.h).
#include "mask/elements/push_button.h"

#include "mask/elements/colors.h"
#include "mask/elements/edit_text.h"
#include "mask/elements/key_codes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kivrano {

namespace {

Qt::Alignment CaptionAlignment(int textAlign)
{
    if (AlignsLeft(textAlign))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (AlignsRight(textAlign))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

}  // namespace

bool HandleButtonKey(CElement& element, QKeyEvent* event)
{
    ElementHost* host = element.Host();
    if (!host)
        return true;
    const int key = FrameworkKey(event);
    if (key == KeyEnter) {  // a cancel button answers Enter with Escape
        host->NavigateKey(element.Number(), element.Style().cancelButton ? KeyEscape : KeyEnter);
        return true;
    }
    return element.RouteFrameworkKey(key, kPassEscape | kPassPaging | kPassUpDown | kPassSideways);
}

// ---- CPushButton ----

CPushButton::CPushButton(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : ElementWidget<QPushButton>(parent), CElement(this, host, number, style)
{
    setFocusPolicy(Qt::TabFocus);  // a click does not move the focus
    setAutoDefault(false);
    if (style.handCursor)
        setCursor(Qt::PointingHandCursor);
    ApplyFont();
    ApplyColors();
    QPushButton::setText(QString::fromStdString(style.text));
    setEnabled(style.enabled);
}

void CPushButton::ApplyColors()
{
    const MaskPalette& palette = CurrentMaskPalette();
    const bool standard = style_.enabled ? style_.foreground == palette.Black() &&
                                               style_.background == palette.LightGray()
                                         : style_.inactiveForeground == palette.Gray() &&
                                               style_.inactiveBackground == palette.LightGray();
    standardLook_ = standard && style_.kind == ElementKind::PushButton;
    if (standardLook_)
        setPalette(QPalette());
    else
        FillPalette(this, CurrentForeground(), CurrentBackground());
}

void CPushButton::SetText(const std::string& text)
{
    style_.text = text;
    QPushButton::setText(QString::fromStdString(text));
    FitCaptionToWidth();
    update();
}

std::string CPushButton::Text() const
{
    return CutElementText(QPushButton::text().toStdString());
}

void CPushButton::SetDefaultLook(bool on)
{
    defaultLook_ = on;
    setDefault(on);
    update();
}

void CPushButton::Press()
{
    if (host_)
        host_->NavigateKey(number_, style_.cancelButton ? KeyEscape : KeyEnter);
}

void CPushButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        event->accept();  // the platform's click command is ignored by the mask
        return;
    }
    if (HandleButtonKey(*this, event)) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CPushButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !host_) {
        event->accept();
        return;
    }
    event->accept();
    if (!style_.cancelButton)
        host_->SetNavigationFlag(true);
    Press();
}

void CPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CPushButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    if (!host_)
        return;
    host_->ElementFocusIn(number_);
    if (pressedByEnter_) {
        pressedByEnter_ = false;
        Press();
    }
}

void CPushButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    if (host_)
        host_->ElementFocusOut(number_);
}

void CPushButton::DrawCaption(QPainter& painter, const QRect& area, const QStringList& lines) const
{
    if (lines.isEmpty())
        return;
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height();
    int top = area.top() + (area.height() - lineHeight * static_cast<int>(lines.size())) / 2;
    const Qt::Alignment align = CaptionAlignment(style_.textAlign);
    for (const QString& line : lines) {
        QRect lineRect(area.left(), top, area.width(), lineHeight);
        if (!isEnabled()) {
            painter.setPen(Qt::white);
            painter.drawText(lineRect.translated(1, 1), align, line);
        }
        painter.setPen(ToQColor(CurrentForeground()));
        painter.drawText(lineRect, align, line);
        top += lineHeight;
    }
}

void CPushButton::paintEvent(QPaintEvent* event)
{
    if (standardLook_) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QRect r = rect();
    painter.fillRect(r, ToQColor(CurrentBackground()));
    painter.setPen(Qt::black);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
    if (host_ && host_->IsDefaultElement(number_)) {
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (hasFocus()) {
        QPen dotted(ToQColor(CurrentForeground()));
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRect(r.adjusted(3, 3, -4, -4));
    }
    DrawRaisedEdges(painter, r);
    painter.setPen(ToQColor(ButtonShadowColor()));
    painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    const QRect textArea = rect().adjusted(5, 5, -6, -6);
    DrawCaption(painter, textArea, {QPushButton::text()});
}

// ---- CCheckButton ----

CCheckButton::CCheckButton(QWidget* parent, ElementHost* host, int number,
                           const ElementStyle& style)
    : ElementWidget<QCheckBox>(parent), CElement(this, host, number, style)
{
    setFocusPolicy(Qt::TabFocus);
    if (style.textAlign == ALIGN_LEFT)
        setLayoutDirection(Qt::RightToLeft);  // the text left of the box
    ApplyFont();
    ApplyColors();
    QCheckBox::setText(QString::fromStdString(style.text));
    setEnabled(style.enabled);
}

void CCheckButton::SetCheck(bool on)
{
    setChecked(on);
}

void CCheckButton::SetText(const std::string& text)
{
    QCheckBox::setText(QString::fromStdString(text));
    FitCaptionToWidth();
}

std::string CCheckButton::Text() const
{
    return CutElementText(QCheckBox::text().toStdString());
}

void CCheckButton::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Space) {
        if (host_)
            host_->NavigateKey(number_, KeySpace);
        return;
    }
    if (!HandleButtonKey(*this, event))
        event->ignore();
}

void CCheckButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && host_)
        Toggle();
}

void CCheckButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CCheckButton::focusInEvent(QFocusEvent* event)
{
    QCheckBox::focusInEvent(event);
    if (host_)
        host_->ElementFocusIn(number_);
}

void CCheckButton::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    if (host_)
        host_->ElementFocusOut(number_);
}

// ---- CRadioButton ----

CRadioButton::CRadioButton(QWidget* parent, ElementHost* host, int number,
                           const ElementStyle& style)
    : ElementWidget<QRadioButton>(parent), CElement(this, host, number, style)
{
    setFocusPolicy(Qt::TabFocus);
    setAutoExclusive(false);  // the run rule of the mask decides
    if (style.textAlign == ALIGN_LEFT)
        setLayoutDirection(Qt::RightToLeft);
    ApplyFont();
    ApplyColors();
    QRadioButton::setText(QString::fromStdString(style.text));
    setEnabled(style.enabled);
}

void CRadioButton::SetCheck(bool on)
{
    if (host_)
        host_->SetRadioChecked(number_, on);
    else
        setChecked(on);
}

void CRadioButton::SetText(const std::string& text)
{
    QRadioButton::setText(QString::fromStdString(text));
    FitCaptionToWidth();
}

std::string CRadioButton::Text() const
{
    return CutElementText(QRadioButton::text().toStdString());
}

void CRadioButton::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Space) {
        SetCheck(true);
        return;
    }
    if (!HandleButtonKey(*this, event))
        event->ignore();
}

void CRadioButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && host_)
        SetCheck(true);
}

void CRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CRadioButton::focusInEvent(QFocusEvent* event)
{
    QRadioButton::focusInEvent(event);
    if (host_)
        host_->ElementFocusIn(number_);
}

void CRadioButton::focusOutEvent(QFocusEvent* event)
{
    QRadioButton::focusOutEvent(event);
    if (host_)
        host_->ElementFocusOut(number_);
}

// ---- CGroupBox ----

CGroupBox::CGroupBox(QWidget* parent, const MaskStaticElement& record, MaskColor background)
    : QGroupBox(parent), background_(background)
{
    setTitle(QString::fromStdString(record.title));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(ElementFont(record.fontHeight, record.fontWeight, {}));
    foreground_ = record.colorForeground;
}

void CGroupBox::paintEvent(QPaintEvent*)
{
    // The etched frame and the caption only; the mask's background shows through.
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int captionMiddle = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, captionMiddle, -1, -1);
    painter.setPen(ToQColor(ButtonShadowColor()));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    const QString caption = title();
    if (caption.isEmpty())
        return;
    const QRect textRect(8, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    painter.fillRect(textRect, ToQColor(background_));
    painter.setPen(ToQColor(foreground_));
    painter.drawText(textRect, Qt::AlignCenter, caption);
}

}  // namespace kivrano
