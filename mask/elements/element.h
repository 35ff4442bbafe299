// CElement: what every element window has besides its Qt base class: its host, its element
// number, its style, and the operations the application uses on any element (enable, show, focus,
// text). Element classes derive from their Qt widget and from CElement.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "mask/elements/element_host.h"
#include "mask/elements/element_style.h"

namespace kivrano {

class CElement {
public:
    CElement(QWidget* self, ElementHost* host, int number, const ElementStyle& style);
    virtual ~CElement() = default;
    CElement(const CElement&) = delete;
    CElement& operator=(const CElement&) = delete;

    QWidget* Widget() const { return self_; }
    int Number() const { return number_; }
    ElementKind ElementKindOf() const { return style_.kind; }
    ElementHost* Host() const { return host_; }
    const ElementStyle& Style() const { return style_; }
    ElementStyle& MutableStyle() { return style_; }
    // The host goes away before the widget when a mask is closed from one of its own callbacks.
    void DetachHost() { host_ = nullptr; }

    // Enables or disables the window; colours switch to the matching pair.
    virtual void SetElementEnabled(bool enabled);
    bool ElementEnabled() const { return style_.enabled; }
    void SetElementVisible(bool visible);
    // Gives the element the focus (edit fields select their whole text).
    virtual void FocusElement();

    virtual void SetText(const std::string& text);
    virtual std::string Text() const;

    // The function-key texts the element sets besides its FUNTEXT slots (a combo box).
    virtual void AddFunctionKeyTexts(std::array<std::string, 16>& texts) const {}

protected:
    // Applies font and colours of the style to the widget; called at creation and on enable.
    virtual void ApplyColors();
    void ApplyFont();
    uint32_t CurrentForeground() const;
    uint32_t CurrentBackground() const;

    QWidget* self_;
    ElementHost* host_;
    int number_;
    ElementStyle style_;
};

// The element of a widget, or null for other widgets.
CElement* ElementOf(QWidget* widget);

}  // namespace kivrano
