// What an element window needs to know about its record: kind, font, colours, flags, limits,
// texts and pictures. A mask element and a table column both fill one, so the same element
// classes serve as mask elements and as a table's cell editors.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "mask/lang/cmask.h"

namespace kivrano {

bool IsEditKind(ElementKind kind);
bool IsButtonKind(ElementKind kind);  // push button, picture button, picture box

struct ElementStyle {
    ElementKind kind = ElementKind::EditText;
    int textAlign = ALIGN_LEFT;
    int fontHeight = 14;
    int fontWeight = 400;
    std::string fontFace;
    MaskColor foreground = 0;             // kColorTransparent: no background
    MaskColor background = 0xFFFFFF;
    MaskColor inactiveForeground = 0x808080;
    MaskColor inactiveBackground = 0xC0C0C0;
    MaskColor transparentColor = kNoColor; // COLORTRANSPARENT
    std::string text;                    // TEXTVALUE
    std::string helpText;
    bool toolTip = false;
    std::array<std::string, 16> funTexts{};
    double limitMin = 0, limitMax = 0;
    int komma = 2;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false, multiLine = false, scrollBars = false, password = false,
         upperCase = false, cancelButton = false, startGroup = false, thinFrame = false,
         invertFrame = false, noCutFrame = false, handCursor = false, dropFull = false,
         noDefaultElement = false, lightGrayBack = false, kassastil = false,
         noDelete = false, noSave = false;
    int idNormal = 0, idSelected = 0, idFocus = 0, idDisabled = 0;
    int brush = 0;
    int picRand = 0;
    int listType = 1;
};

}  // namespace kivrano

namespace kivrano {

// The style of a mask element's window, from its record.
ElementStyle StyleOfElement(const MaskElement& element);

}  // namespace kivrano
