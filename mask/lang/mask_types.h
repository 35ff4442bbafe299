// The small value types of the mask language: element, static and column kinds with their words,
// alignments, colours, font heights and the pixel rectangle every layout result is given in.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kivrano {

// Kind codes of mask elements; the code is what the records store and every part of the mask
// framework switches on.
enum class ElementKind : int {
    EditText = 0,
    EditInt = 1,
    EditDec = 2,
    EditDate = 3,
    EditTime = 4,
    EditBet = 5,
    EditFrei = 6,
    PushButton = 7,
    PictureButton = 8,
    CheckButton = 19,
    RadioButton = 20,
    ComboText = 21,
    ListFeld = 22,
    TreeList = 23,
    DirList = 24,
    FileList = 25,
    StaticText = 26,
    PictureBox = 27,
    Tabelle = 28,
    PictureTable = 29,
    PictureView = 30,
    FreiView = 31,
    ColorText = 33,
};

// Kinds of static elements: the group box is the only one.
enum class StaticKind : int {
    GroupBox = 32,
};

// Kinds of table columns (the cells of a TABELLE or PICTURETABLE). PictureCell is the cell a
// PICTURETABLE makes for itself; it has no word.
enum class ColumnKind : int {
    EditText = 0,
    EditInt = 1,
    EditDec = 2,
    EditDate = 3,
    EditTime = 4,
    EditBet = 5,
    EditFrei = 6,
    MenuButton = 9,
    MenuIntButton = 10,
    MenuDecButton = 11,
    MenuDateButton = 12,
    MenuDtmButton = 13,
    MenuBetButton = 14,
    MenuBoolButton = 15,
    TabPushButton = 16,
    TabPictureButton = 17,
    PictureCell = 18,
    CheckButton = 19,
    ComboText = 21,
    FreiView = 31,
};

// The words of the language for the kinds ("EDITTEXT", "GROUPBOX", "MENUBOOLBUTTON"...).
// The look-ups return nothing for a word that names no kind.
std::string_view ElementKindWord(ElementKind kind);
std::optional<ElementKind> ElementKindFromWord(std::string_view word);
std::string_view StaticKindWord(StaticKind kind);
std::optional<StaticKind> StaticKindFromWord(std::string_view word);
std::string_view ColumnKindWord(ColumnKind kind);
std::optional<ColumnKind> ColumnKindFromWord(std::string_view word);

// Alignment codes, as stored in the records.
enum MaskAlign : int {
    ALIGN_CENTER = 0,
    ALIGN_TOP = 1,
    ALIGN_BOTTOM = 2,
    ALIGN_LEFT = 3,
    ALIGN_RIGHT = 4,
    ALIGN_TOPLEFT = 5,
    ALIGN_TOPRIGHT = 6,
    ALIGN_BOTTOMLEFT = 7,
    ALIGN_BOTTOMRIGHT = 8,
};

std::optional<MaskAlign> AlignFromWord(std::string_view word);
std::string_view AlignWord(MaskAlign align);
bool AlignsLeft(int align);    // ALIGN_TOPLEFT, ALIGN_LEFT, ALIGN_BOTTOMLEFT
bool AlignsRight(int align);   // ALIGN_TOPRIGHT, ALIGN_RIGHT, ALIGN_BOTTOMRIGHT
bool AlignsTop(int align);     // ALIGN_TOPLEFT, ALIGN_TOP, ALIGN_TOPRIGHT
bool AlignsBottom(int align);  // ALIGN_BOTTOMLEFT, ALIGN_BOTTOM, ALIGN_BOTTOMRIGHT

// List view kinds of LISTTYP.
enum ListType : int {
    SMALLICON = 0,
    LARGEICON = 1,
    DETAIL = 2,
    LISTE = 3,
};

// Font heights in pixels for the size words of FONTHEIGHT.
inline constexpr int kFontSmall = 12;
inline constexpr int kFontNormal = 14;
inline constexpr int kFontBig = 16;
inline constexpr int kFontSupersize = 20;
inline constexpr int kFontWeightNormal = 400;
inline constexpr int kFontWeightBold = 700;

// A colour: 0x00BBGGRR, red in the lowest byte. kColorTransparent (1) means "paint no
// background"; kNoColor marks an unset optional colour (the transparent colour of pictures).
using MaskColor = std::uint32_t;
inline constexpr MaskColor kColorTransparent = 1;
inline constexpr MaskColor kNoColor = 0xFFFFFFFFu;

constexpr MaskColor MakeMaskColor(int red, int green, int blue)
{
    return static_cast<MaskColor>(red & 0xFF) | static_cast<MaskColor>(green & 0xFF) << 8 |
           static_cast<MaskColor>(blue & 0xFF) << 16;
}

// A rectangle in pixels; right and bottom are exclusive (width = right - left).
struct MaskRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const MaskRect&, const MaskRect&) = default;
};

}  // namespace kivrano
