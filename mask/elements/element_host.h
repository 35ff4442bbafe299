// The interface through which an element window reports to whoever holds it: a mask (keys it
// does not use, presses, focus changes) or a table whose cell it edits. Elements know their host
// and their element number and nothing else of the mask.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace kivrano {

class ElementHost {
public:
    virtual ~ElementHost() = default;

    // A key the element does not use itself (key codes: 9 Tab, 3000 back-tab, 13 Enter, 27
    // Escape, 32 space, 33..40 paging and arrows, 112..123 F1..F12).
    virtual void NavigateKey(int element, int key) = 0;
    // The element was pressed (a button): the host sends event 13, or 27 for a cancel button.
    virtual void ElementPressed(int element) = 0;
    virtual void ElementFocusIn(int element) = 0;
    // A cell of the table `element` got the focus: besides the element's focus, the function-key
    // bar and the status bar show the labels and the help text of `column`.
    virtual void CellFocusIn(int element, int column) { ElementFocusIn(element); }
    virtual void ElementFocusOut(int element) = 0;

    // The navigation flag: set while the focus is moved by the keyboard rules or a click, so that
    // an edit field being left checks its value.
    virtual bool NavigationFlag() const = 0;
    virtual void SetNavigationFlag(bool on) = 0;

    // F1 and F12 in an element.
    virtual void ShowHelp(int element) = 0;
    virtual void ShowContextMenu(int element, QWidget* below) = 0;
    // The message of a failed range check, owned by `field`.
    virtual void ShowRangeMessage(QWidget* field, const std::string& text) = 0;
    // True when `element` is the host's default push button.
    virtual bool IsDefaultElement(int element) const = 0;
    // Function-key labels changed while the element has the focus (a combo box dropping down).
    virtual void FunctionKeysChanged(int element) = 0;
    // The same for the editor of a table cell.
    virtual void CellFunctionKeysChanged(int element, int column) { FunctionKeysChanged(element); }
    // Sets a radio element on or off with the rule of its run of radio elements. A host without
    // radio runs sets the element alone.
    virtual void SetRadioChecked(int element, bool on) = 0;
    // The background colour and pattern bitmap id of the window the element sits on, for pictures
    // with a transparent colour.
    virtual uint32_t BackgroundColor() const = 0;
    virtual int BackgroundBrush() const { return 0; }
    // The application enabled or disabled the element: its record follows.
    virtual void ElementEnabledChanged(int element, bool enabled) {}
};

}  // namespace kivrano
