// The keyboard rules of a mask as plain code on its records: where Tab, back-tab, Page Up/Down
// and the arrow keys move the focus, which element of a run of radio elements a check touches,
// and the function-key labels of an element.
#pragma once

#include "mask/lang/cmask.h"

#include <array>
#include <string>
#include <utility>

namespace kivrano {

// True when the element can take the focus by the keyboard rules (enabled and not read-only).
bool Focusable(const CMask& mask, int element);

// The element `key` moves the focus to from `element` (Tab 9, back-tab 3000, Page Up 33, Page
// Down 34, Left 37, Up 38, Right 39, Down 40), or -1 when there is none (the key then goes to the
// application as an event). Tab and back-tab cycle through the tab order skipping disabled and
// read-only elements and may end on the element itself.
int NavigationTarget(const CMask& mask, int element, int key);

// The run of consecutive RADIOBUTTON elements (by number) around `element`: first and last
// number; (-1, -1) when the element is no radio element.
std::pair<int, int> RadioRun(const CMask& mask, int element);

// The 16 function-key labels of an element with the focus: the framework's texts, the kind's own
// (given in `kindTexts`: empty slots leave the framework's text, "-" empties the slot), then the
// element's FUNTEXT slots.
// `comboDropped`: the element is a combo box whose list is open.
std::array<std::string, kFunctionKeySlots> ElementFunctionKeyTexts(
    const CMask& mask, int element, const std::array<std::string, kFunctionKeySlots>& kindTexts,
    bool comboDropped, bool suppressWindowMenu);

// The labels for a table cell of `column` in table element `element`: as for an element, but slot
// 13 is "Auswählen" for a MENUBUTTON column and "Nächstes Feld" otherwise, and the column's
// FUNTEXT slots replace the texts.
std::array<std::string, kFunctionKeySlots> CellFunctionKeyTexts(const CMask& mask, int element,
                                                                int column,
                                                                bool suppressWindowMenu);

}  // namespace kivrano
