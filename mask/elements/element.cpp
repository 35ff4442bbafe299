// The common part of the element windows (see element.h).
#include "mask/elements/element.h"

#include "mask/elements/color_marks.h"
#include "mask/elements/colors.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace kivrano {

CElement::CElement(QWidget* self, ElementHost* host, int number, const ElementStyle& style)
    : self_(self), host_(host), number_(number), style_(style)
{
    if (style.toolTip && !style.helpText.empty())
        self->setToolTip(QString::fromStdString(style.helpText));
}

QFont ElementFont(int height, int weight, const std::string& face)
{
    static const QString narrowFace = [] {
        for (const char* family : {"DejaVu Sans Condensed", "Liberation Sans Narrow", "Arial"}) {
            if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
                return QString::fromLatin1(family);
        }
        return QString();
    }();
    QFont font;
    if (!face.empty())
        font.setFamily(QString::fromStdString(face));
    else if (!narrowFace.isEmpty())
        font.setFamily(narrowFace);
    // The em size of a cell is 11/14 of its height (the ratio of the normal 14-pixel cell).
    constexpr int kEmPerCell = 11;
    const int cell = height > 0 ? height : kFontNormal;
    font.setPixelSize(std::max(6, (cell * kEmPerCell + kFontNormal / 2) / kFontNormal));
    font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    return font;
}

namespace {

// The caption of a captioned element and the pixels its widget needs beside the text.
bool CaptionOf(const QWidget* widget, ElementKind kind, QString& text, int& reserved)
{
    if (kind == ElementKind::StaticText || kind == ElementKind::ColorText) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (!label)
            return false;
        text = QString::fromStdString(StripColorMarks(label->text().toStdString()));
        reserved = 2 * label->margin() + 2 * label->frameWidth();
        return true;
    }
    if (kind == ElementKind::CheckButton || kind == ElementKind::RadioButton) {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        if (!button)
            return false;
        const bool check = kind == ElementKind::CheckButton;
        const QStyle* style = button->style();
        text = button->text();
        reserved = style->pixelMetric(
                       check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                       nullptr, button) +
                   style->pixelMetric(
                       check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                       nullptr, button) +
                   2;
        return true;
    }
    if (kind == ElementKind::PushButton) {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        if (!button)
            return false;
        text = button->text();
        reserved = 8;
        return true;
    }
    return false;
}

int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

int CElement::CaptionWidth() const
{
    QString text;
    int reserved = 0;
    return CaptionOf(self_, style_.kind, text, reserved)
               ? WidestLine(QFontMetrics(self_->font()), text)
               : 0;
}

int CElement::CaptionRoom() const
{
    QString text;
    int reserved = 0;
    return CaptionOf(self_, style_.kind, text, reserved) ? self_->width() - reserved : 0;
}

void CElement::FitCaptionToWidth()
{
    QString text;
    int reserved = 0;
    if (!CaptionOf(self_, style_.kind, text, reserved) || text.isEmpty())
        return;
    QFont font = ElementFont(style_.fontHeight, style_.fontWeight, style_.fontFace);
    const int room = self_->width() - reserved;
    while (font.pixelSize() > kSmallestCaptionPixels && WidestLine(QFontMetrics(font), text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    if (font != self_->font())
        self_->setFont(font);
}

void CElement::ApplyFont()
{
    self_->setFont(ElementFont(style_.fontHeight, style_.fontWeight, style_.fontFace));
}

uint32_t CElement::CurrentForeground() const
{
    return style_.enabled ? style_.foreground : style_.inactiveForeground;
}

uint32_t CElement::CurrentBackground() const
{
    return style_.enabled ? style_.background : style_.inactiveBackground;
}

void CElement::ApplyColors()
{
    FillPalette(self_, CurrentForeground(), CurrentBackground());
}

void CElement::SetElementEnabled(bool enabled)
{
    style_.enabled = enabled;
    self_->setEnabled(enabled);
    if (host_)
        host_->ElementEnabledChanged(number_, enabled);
    ApplyColors();
    self_->update();
}

void CElement::SetElementVisible(bool visible)
{
    style_.visible = visible;
    self_->setVisible(visible);
}

void CElement::FocusElement()
{
    self_->setFocus(Qt::OtherFocusReason);
}

void CElement::SetText(const std::string& text)
{
    style_.text = text;
}

std::string CElement::Text() const
{
    return style_.text;
}

bool CElement::RouteFrameworkKey(int key, unsigned passed)
{
    const auto passes = [passed](unsigned keys) { return (passed & keys) != 0; };
    switch (key) {
        case KeyF1:
            host_->ShowHelp(number_);
            if (passes(kHelpIsAlsoAnEvent))
                host_->NavigateKey(number_, key);
            return true;
        case KeyF12: host_->ShowContextMenu(number_, self_); return true;
        case KeyTab:
        case KeyBackTab: break;
        case KeyEnter:
            if (!passes(kPassEnter))
                return false;
            break;
        case KeyEscape:
            if (!passes(kPassEscape))
                return false;
            break;
        case KeyPageUp:
        case KeyPageDown:
            if (!passes(kPassPaging))
                return false;
            break;
        case KeyUp:
        case KeyDown:
            if (!passes(kPassUpDown))
                return false;
            break;
        case KeyLeft:
        case KeyRight:
        case KeyHome:
        case KeyEnd:
            if (!passes(kPassSideways))
                return false;
            break;
        default:
            if (!IsFunctionKey(key))
                return false;
            if (passes(kOnlyLabelledFunctionKeys) &&
                style_.funTexts[static_cast<size_t>(key - KeyF1 + 1)].empty())
                return true;  // swallowed: the key has no meaning in this element
            break;
    }
    host_->NavigateKey(number_, key);
    return true;
}

CElement* ElementOf(QWidget* widget)
{
    return dynamic_cast<CElement*>(widget);
}

}  // namespace kivrano
