// CElement: what every element window has besides its Qt base class: its host, its element
// number, its style, and the operations the application uses on any element (enable, show, focus,
// text). Element classes derive from their Qt widget and from CElement.
#pragma once

#include "mask/elements/element_host.h"
#include "mask/elements/element_style.h"
#include "mask/elements/key_codes.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <string>

class QKeyEvent;

namespace kivrano {

// The framework keys an element passes on to its host as they come, besides Tab, back-tab and the
// function keys, which every element passes on. An element handles its own keys (an edit field's
// Escape, a button's Enter) before it asks RouteFrameworkKey.
enum PassedKeys : unsigned {
    kPassEnter = 1u << 0,
    kPassEscape = 1u << 1,
    kPassPaging = 1u << 2,    // Page Up, Page Down
    kPassUpDown = 1u << 3,    // Up, Down
    kPassSideways = 1u << 4,  // Left, Right, Home, End
    // F1 also reaches the host as event 112 after the help was shown.
    kHelpIsAlsoAnEvent = 1u << 5,
    // F2..F11 are passed on only when the element has a FUNTEXT for them.
    kOnlyLabelledFunctionKeys = 1u << 6,
};

inline constexpr int kSmallestCaptionPixels = 8;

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

    // Captions of static texts, push buttons, check boxes and radio buttons show whole: when the
    // caption is wider than the element's cell, the element's font is made smaller until it fits
    // (at most down to kSmallestCaptionPixels). Called whenever the element is placed.
    void FitCaptionToWidth();
    // The caption's width in the current font and the width there is for it.
    int CaptionWidth() const;
    int CaptionRoom() const;

    // The function-key texts the element sets besides its FUNTEXT slots (a combo box).
    virtual void AddFunctionKeyTexts(std::array<std::string, kFunctionKeySlots>& texts) const {}
    // Ends a cell edit in progress (tables); called before every event but Escape.
    virtual void EndCellEdit() {}

    // The one route of the framework's keys: F1 shows the help, F12 the context menu below the
    // element, Tab, back-tab and the function keys and the keys named in `passed` go to the
    // host. True when the key was the framework's; false for keys the widget handles itself.
    // The caller has a host.
    bool RouteFrameworkKey(int key, unsigned passed);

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

// The font of a mask record: FONTHEIGHT is the height of the character cell (as the mask texts
// were written for), so the em size is a little smaller; without a face the framework's narrow
// sans-serif face is used, whose widths match the cells the masks were laid out for.
QFont ElementFont(int height, int weight, const std::string& face);

// The element of a widget, or null for other widgets.
CElement* ElementOf(QWidget* widget);

// The Qt widget class an element derives from, with Tab and back-tab handed to the element's own
// keyPressEvent like every other key: moving the focus is the framework's, not the widget chain's.
template <class QtWidget>
class ElementWidget : public QtWidget {
public:
    using QtWidget::QtWidget;

protected:
    bool event(QEvent* event) override
    {
        if (QKeyEvent* key = TabKeyPress(event)) {
            this->keyPressEvent(key);
            return true;
        }
        return QtWidget::event(event);
    }
};

}  // namespace kivrano
