// The records of a mask with their defaults by kind.
#include "mask/lang/mask_records.h"

namespace kivrano::maskreader {

namespace {

// Starting values of one element kind: width and height become cxMin and cyMin, and
// whiteBackground picks the background colour.
struct ElementDefaults {
    ElementKind kind;
    int width;
    int height;
    int textAlign;
    bool whiteBackground;  // BLACK on WHITE; otherwise BLACK on LIGHTGRAY
};

// MakeElement scans this table for the row of its kind. A kind without a row keeps MaskElement's
// own defaults: cxMin and cyMin 0, ALIGN_LEFT, and colour 0 for both foreground and background.
constexpr ElementDefaults kElementDefaults[] = {
    {ElementKind::EditText, 100, 24, ALIGN_LEFT, true},
    {ElementKind::EditInt, 50, 24, ALIGN_RIGHT, true},
    {ElementKind::EditDec, 50, 24, ALIGN_RIGHT, true},
    {ElementKind::EditDate, 80, 24, ALIGN_RIGHT, true},
    {ElementKind::EditTime, 80, 24, ALIGN_RIGHT, true},
    {ElementKind::EditBet, 80, 24, ALIGN_RIGHT, true},
    {ElementKind::EditFrei, 100, 24, ALIGN_LEFT, true},
    {ElementKind::PushButton, 75, 24, ALIGN_CENTER, false},
    {ElementKind::PictureButton, 16, 16, ALIGN_CENTER, false},
    {ElementKind::CheckButton, 14, 14, ALIGN_RIGHT, false},
    {ElementKind::RadioButton, 14, 14, ALIGN_RIGHT, false},
    {ElementKind::ComboText, 100, 24, ALIGN_LEFT, true},
    {ElementKind::ListFeld, 100, 50, ALIGN_LEFT, true},
    {ElementKind::TreeList, 100, 50, ALIGN_LEFT, true},
    {ElementKind::DirList, 100, 50, ALIGN_LEFT, true},
    {ElementKind::FileList, 100, 50, ALIGN_LEFT, true},
    {ElementKind::StaticText, 50, 14, ALIGN_LEFT, false},
    {ElementKind::PictureBox, 16, 16, ALIGN_CENTER, false},
    {ElementKind::Tabelle, 100, 60, ALIGN_LEFT, true},
    {ElementKind::PictureTable, 100, 60, ALIGN_LEFT, true},
    {ElementKind::PictureView, 16, 16, ALIGN_LEFT, false},
    {ElementKind::FreiView, 16, 16, ALIGN_LEFT, false},
    {ElementKind::ColorText, 50, 14, ALIGN_LEFT, false},
};

// Column height is not per kind; MakeColumn sets it apart from this table.
struct ColumnDefaults {
    ColumnKind kind;
    int width;
    int textAlign;
};

// A kind without a row here keeps MaskColumn's cxMin 100 and ALIGN_LEFT.
constexpr ColumnDefaults kColumnDefaults[] = {
    {ColumnKind::EditText, 100, ALIGN_LEFT},      {ColumnKind::EditInt, 50, ALIGN_RIGHT},
    {ColumnKind::EditDec, 50, ALIGN_RIGHT},       {ColumnKind::EditDate, 80, ALIGN_RIGHT},
    {ColumnKind::EditTime, 80, ALIGN_RIGHT},      {ColumnKind::EditBet, 80, ALIGN_RIGHT},
    {ColumnKind::EditFrei, 100, ALIGN_LEFT},      {ColumnKind::MenuButton, 100, ALIGN_LEFT},
    {ColumnKind::MenuIntButton, 50, ALIGN_RIGHT}, {ColumnKind::MenuDecButton, 50, ALIGN_RIGHT},
    {ColumnKind::MenuDateButton, 80, ALIGN_LEFT}, {ColumnKind::MenuDtmButton, 110, ALIGN_LEFT},
    {ColumnKind::MenuBetButton, 80, ALIGN_LEFT},  {ColumnKind::MenuBoolButton, 20, ALIGN_CENTER},
    {ColumnKind::TabPushButton, 100, ALIGN_LEFT}, {ColumnKind::TabPictureButton, 16, ALIGN_LEFT},
    {ColumnKind::PictureCell, 16, ALIGN_CENTER},  {ColumnKind::CheckButton, 19, ALIGN_CENTER},
    {ColumnKind::ComboText, 100, ALIGN_LEFT},     {ColumnKind::FreiView, 16, ALIGN_LEFT},
};

// The two kinds that own COLUMN and INFOCOLUMN records and get the table-specific colour below.
bool IsTable(ElementKind kind)
{
    return kind == ElementKind::Tabelle || kind == ElementKind::PictureTable;
}

}  // namespace

// Builds a fresh element of `kind`; the reader passes the current size of `elements` as `number`,
// so it equals the record's position.
MaskElement MakeElement(ElementKind kind, int number, const MaskPalette& palette)
{
    MaskElement element;
    element.number = number;
    element.kind = kind;
    // The scan does not stop at a match, so if a kind were listed twice, its last row would win.
    for (const auto& d : kElementDefaults) {
        if (d.kind != kind)
            continue;
        element.cxMin = d.width;
        element.cyMin = d.height;
        element.textAlign = d.textAlign;
        element.colorForeground = palette.Black();
        element.colorBackground = d.whiteBackground ? palette.White() : palette.LightGray();
    }
    element.colorTitleForeground = palette.Black();
    element.colorTitleBackground = palette.LightGray();
    // A table's foreground is LightGray instead of the Black set in the loop. A Tabelle therefore
    // starts with LightGray on White.
    if (IsTable(kind))
        element.colorForeground = palette.LightGray();
    // Static and colour texts look the same when inactive as when active. This must follow the
    // table lookup and the table override, because it copies the colours chosen there.
    if (kind == ElementKind::StaticText || kind == ElementKind::ColorText) {
        element.colorInactiveForeground = element.colorForeground;
        element.colorInactiveBackground = element.colorBackground;
    } else {
        element.colorInactiveForeground = palette.Gray();
        element.colorInactiveBackground = palette.LightGray();
    }
    // EditDec starts with two decimal places; other kinds keep 0 until KOMMA sets it.
    if (kind == ElementKind::EditDec)
        element.komma = 2;
    if (kind == ElementKind::PictureBox) {
        element.hasFont = false;
        // A picture box draws no text, and its picRand starts at -1 instead of 0.
        element.picRand = -1;
    }
    // A picture table starts as one column of 16 x 16 pictures in 20 x 20 cells; PICTABCOLUMNS,
    // PICWIDTH, PICHEIGHT, COLUMNWIDTH and LINEHEIGHT override these.
    if (kind == ElementKind::PictureTable) {
        element.picTabColumns = 1;
        element.picWidth = 16;
        element.picHeight = 16;
        element.columnWidth = 20;
        element.lineHeight = 20;
    }
    // A file list shows its files with details unless LISTTYP says otherwise.
    element.listTyp = kind == ElementKind::FileList ? DETAIL : LARGEICON;
    return element;
}

// Every static kind gets the same Black on LightGray; `kind` does not change any default.
MaskStaticElement MakeStaticElement(StaticKind kind, int number, const MaskPalette& palette)
{
    MaskStaticElement element;
    element.number = number;
    element.kind = kind;
    element.colorForeground = palette.Black();
    element.colorBackground = palette.LightGray();
    return element;
}

// Builds a column for `table`; font and background are copied from the table as they stand when
// the COLUMN line is read, so only element lines before it take effect.
MaskColumn MakeColumn(ColumnKind kind, const MaskElement& table, const MaskPalette& palette)
{
    MaskColumn column;
    column.element = table.number;
    column.kind = kind;
    // The number is taken before the caller appends the record, so the first column is 0, the
    // second 1, and so on.
    column.number = static_cast<int>(table.columns.size());
    for (const auto& d : kColumnDefaults) {
        if (d.kind != kind)
            continue;
        column.cxMin = d.width;
        column.textAlign = d.textAlign;
    }
    // A combo column is two units taller than the others: 21 against 19.
    column.cyMin = kind == ColumnKind::ComboText ? 21 : 19;
    column.komma = kind == ColumnKind::EditDec || kind == ColumnKind::MenuDecButton ? 2 : 0;
    column.fontHeight = table.fontHeight;
    column.fontWeight = table.fontWeight;
    column.colorForeground = palette.Black();
    // The column shares the table's background, which is White for a Tabelle unless
    // COLORBACKGROUND changed it.
    column.colorBackground = table.colorBackground;
    return column;
}

// The info column takes the table's inactive background (LightGray unless changed) and its font
// height. The weight stays bold from the MaskInfoColumn default, not the table's.
MaskInfoColumn MakeInfoColumn(const MaskElement& table, const MaskPalette& palette)
{
    MaskInfoColumn column;
    column.element = table.number;
    column.colorForeground = palette.Black();
    column.colorBackground = table.colorInactiveBackground;
    column.fontHeight = table.fontHeight;
    return column;
}

}  // namespace kivrano::maskreader
