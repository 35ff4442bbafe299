// The common part of the element windows (see element.h).
#include "mask/elements/element.h"

#include <QFont>

#include "mask/ui/colors.h"

namespace kivrano {

CElement::CElement(QWidget* self, ElementHost* host, int number, const ElementStyle& style)
    : self_(self), host_(host), number_(number), style_(style)
{
}

void CElement::ApplyFont()
{
    QFont font = self_->font();
    if (!style_.fontFace.empty())
        font.setFamily(QString::fromStdString(style_.fontFace));
    if (style_.fontHeight > 0)
        font.setPixelSize(style_.fontHeight);
    font.setBold(style_.fontWeight >= 600);
    self_->setFont(font);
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

CElement* ElementOf(QWidget* widget)
{
    return dynamic_cast<CElement*>(widget);
}

}  // namespace kivrano
