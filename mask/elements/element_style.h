// What an element window needs to know about its record: kind, font, colours, flags, limits,
// texts and pictures. A mask element and a table column both fill one, so the same element
// classes serve as mask elements and as a table's cell editors.
#pragma once

#include "mask/lang/cmask.h"

#include <array>
#include <cstdint>
#include <string>

namespace kivrano {

bool IsEditKind(ElementKind kind);
bool IsButtonKind(ElementKind kind);  // push button, picture button, picture box

// The defaults are those of a fresh mask record (MaskElement), so a style that is not filled from
// a record field means what the record would.
struct ElementStyle {
    ElementKind kind = ElementKind::EditText;
    int textAlign = ALIGN_LEFT;
    int fontHeight = kFontNormal;
    int fontWeight = kFontWeightNormal;
    std::string fontFace;
    MaskColor foreground = 0;  // kColorTransparent: no background
    MaskColor background = 0;
    MaskColor inactiveForeground = 0;
    MaskColor inactiveBackground = 0;
    MaskColor transparentColor = kNoColor;  // COLORTRANSPARENT
    std::string text;                       // TEXTVALUE
    std::string helpText;
    bool toolTip = false;
    std::array<std::string, kFunctionKeySlots> funTexts{};
    double limitMin = 0, limitMax = 0;
    int komma = 0;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false, multiLine = false, scrollBars = false, password = false,
         upperCase = false, cancelButton = false, startGroup = false, thinFrame = false,
         invertFrame = false, noCutFrame = false, handCursor = false, dropFull = false,
         noDefaultElement = false, lightGrayBack = false, kassaStil = false, noDelete = false,
         noSave = false;
    int idNormal = 0, idSelected = 0, idFocus = 0, idDisabled = 0;
    int brush = 0;
    int picRand = 0;
    int listType = LARGEICON;
    int minWidth = 0;  // CXMIN: the width a list gets when it is filled before being placed

    bool operator==(const ElementStyle&) const = default;
};

}  // namespace kivrano

namespace kivrano {

// The style of a mask element's window, from its record.
ElementStyle StyleOfElement(const MaskElement& element);
// The style of the editor of a table cell: the column's record with the table's font face,
// inactive colours and read-only flag.
ElementStyle StyleOfColumn(const MaskElement& table, const MaskColumn& column);

// The element kind whose window edits a cell of the column kind: the edit kinds their own, check
// box and combo box theirs, the menu, push and picture buttons of a row a push button. A free view
// is drawn by the application and has no editor: FreiView.
ElementKind ElementKindOfColumn(ColumnKind kind);

}  // namespace kivrano
