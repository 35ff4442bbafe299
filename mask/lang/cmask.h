// The description records of a mask: the mask itself (`CMask`), its elements (`MaskElement`),
// static elements (`MaskStaticElement`) and the columns and info columns of table elements.
// `LoadMask` fills them from a mask text; the grid layout adds the layout state; the Qt runtime
// keeps the windows beside them. Element numbers are positions in `elements`, static numbers
// positions in `statics`, column numbers positions in an element's `columns`.
#pragma once

#include "mask/lang/mask_types.h"

#include <array>
#include <string>
#include <vector>

namespace kivrano {

// Limits of the language. Input beyond them is dropped.
inline constexpr int kMaxMaskElements = 300;
inline constexpr int kMaxStaticElements = 100;
inline constexpr int kMaxTableColumns = 100;
inline constexpr int kMaxInfoColumns = 12;
inline constexpr int kGridSize = 100;           // grid indices 0..99
inline constexpr int kListColumns = 6;          // LISTCOLUMN 0..5
inline constexpr int kFunctionKeySlots = 16;    // FUNTEXT 0..15
inline constexpr int kMaxMaskLineLength = 499;  // characters of a mask line

// Longest texts of the records, in characters; longer texts are cut.
inline constexpr int kMaxTitleLength = 199;
inline constexpr int kMaxTextValueLength = 499;
inline constexpr int kMaxHelpTextLength = 299;
inline constexpr int kMaxShortTextLength = 99;  // face, function-key text, column and static titles

struct ListColumn {
    int width = 0;
    std::string title;
    int align = ALIGN_CENTER;  // ALIGN_LEFT, ALIGN_RIGHT or ALIGN_CENTER
};

struct MaskColumn {
    int element = -1;  // owning table element
    ColumnKind kind = ColumnKind::EditText;
    int number = 0;  // 0-based among the COLUMN lines of the element
    int cxMin = 100;
    int cyMin = 19;
    double limitMin = 0.0;
    double limitMax = 0.0;
    int komma = 0;
    int textAlign = ALIGN_LEFT;
    int fontHeight = kFontNormal;
    int fontWeight = kFontWeightNormal;
    std::string title;
    MaskColor colorForeground = 0;
    MaskColor colorBackground = 0;
    std::string helpText;
    std::array<std::string, kFunctionKeySlots> funText;
    bool mouseFocus = false;
    bool comboSelString = false;
    bool dropFull = false;
    bool handCursor = false;
    bool readOnly = false;
    bool kassaStil = false;
    int idNormal = 0;
};

struct MaskInfoColumn {
    int element = -1;
    int cxMin = 16;
    int cyMin = 19;
    MaskColor colorForeground = 0;
    MaskColor colorBackground = 0;
    int fontHeight = kFontNormal;
    int fontWeight = kFontWeightBold;
    int textAlign = ALIGN_LEFT;
};

struct MaskElement {
    int number = 0;
    ElementKind kind = ElementKind::EditText;

    // Grid place and size.
    int xPos = 0;
    int yPos = 0;
    int cxPos = 1;
    int cyPos = 1;
    int cxMin = 0;
    int cyMin = 0;
    int insLeft = 0;
    int insRight = 0;
    int insTop = 0;
    int insBottom = 0;
    int align = ALIGN_CENTER;
    int textAlign = ALIGN_LEFT;
    bool stretchX = false;
    bool stretchY = false;

    // Font: an empty face is the system font; hasFont is false for PICTUREBOX.
    int fontHeight = kFontNormal;
    int fontWeight = kFontWeightNormal;
    std::string fontFace;
    bool hasFont = true;

    MaskColor colorForeground = 0;
    MaskColor colorBackground = 0;
    MaskColor colorInactiveForeground = 0;
    MaskColor colorInactiveBackground = 0;
    MaskColor colorTitleForeground = 0;
    MaskColor colorTitleBackground = 0;
    MaskColor colorTransparent = kNoColor;

    std::string textValue;
    std::string helpText;
    bool toolTip = false;
    std::array<std::string, kFunctionKeySlots> funText;

    double limitMin = 0.0;
    double limitMax = 0.0;
    int komma = 0;

    bool enabled = true;
    bool cancelButton = false;
    bool startGroup = false;
    bool multiLine = false;
    bool scrollBars = false;
    bool readOnly = false;
    bool noDelete = false;
    bool noSave = false;
    bool upperCase = false;
    bool password = false;
    bool thinFrame = false;
    bool handCursor = false;
    bool noCutFrame = false;
    bool dropFull = false;
    bool noDefaultElement = false;
    bool noBorder = false;
    bool invertFrame = false;
    bool doubleScrollBar = false;
    bool noFocusHighlight = false;
    bool lineFonts = false;
    bool lineColors = false;
    bool lightGrayBack = false;
    bool kassaStil = false;

    int idNormal = 0;
    int idSelected = 0;
    int idFocus = 0;
    int idDisabled = 0;
    int brush = 0;
    int picRand = 0;

    // Picture-table geometry.
    int picTabColumns = 0;
    int picWidth = 0;
    int picHeight = 0;
    int columnWidth = 0;
    int lineHeight = 0;

    // Table options.
    bool tabTitles = false;
    bool tabLinesHorizontal = true;
    bool tabLinesVertical = true;
    bool tabInfoLinesVertical = true;
    bool tabInfoButtonStyle = true;
    bool tabTitleButtonStyle = true;
    bool tabLineSelect = false;
    bool tabNoScroll = false;
    bool tabNeuFunction = false;
    int cyTabTitle = 16;

    int listTyp = LARGEICON;
    std::array<ListColumn, kListColumns> listColumns;

    std::vector<MaskColumn> columns;          // at most kMaxTableColumns
    std::vector<MaskInfoColumn> infoColumns;  // at most kMaxInfoColumns

    // Layout state, computed by CheckGrid and PlaceElements.
    int tabPosition = -1;
    int neighbourLeft = -1;
    int neighbourRight = -1;
    int neighbourUp = -1;
    int neighbourDown = -1;
    MaskRect cell;
};

struct MaskStaticElement {
    int number = 0;
    StaticKind kind = StaticKind::GroupBox;
    int xPos = 0;
    int yPos = 0;
    int cxPos = 1;
    int cyPos = 1;
    int fontHeight = kFontNormal;
    int fontWeight = kFontWeightNormal;
    int textAlign = ALIGN_LEFT;
    std::string title;
    MaskColor colorForeground = 0;
    MaskColor colorBackground = 0;
    MaskRect rect;  // computed by PlaceElements
};

struct CMask {
    // Where the text came from.
    int firstStringId = 0;
    std::string maskFileName;
    int moduleContext = 0;
    int helpContext = 0;

    // Mask attributes.
    std::string title;  // non-empty: the frame has a caption
    int cxMin = 100;
    int cyMin = 30;
    int insLeft = 0;
    int insRight = 0;
    int insTop = 0;
    int insBottom = 0;
    int align = ALIGN_CENTER;
    int rand = 12;
    std::array<int, kGridSize> columnGap;  // gap after column x
    std::array<int, kGridSize> rowGap;     // gap after row y
    bool stretchX = false;
    bool stretchY = false;
    std::array<bool, kGridSize> stretchColumns{};
    std::array<bool, kGridSize> stretchRows{};
    bool inlet = false;
    bool noBorder = false;
    bool editBorder = false;
    bool hScrollBar = false;
    bool vScrollBar = false;
    int defaultElement = -1;
    bool enterActsOnDefault = true;  // cleared by NODEFAULTELEMENT
    int focusElement = 0;
    int brush = 0;
    MaskColor color = 0;  // LIGHTGRAY of the palette, set by LoadMask

    std::vector<MaskElement> elements;       // at most kMaxMaskElements
    std::vector<MaskStaticElement> statics;  // at most kMaxStaticElements

    // Layout state.
    int columnCount = 1;
    int rowCount = 1;
    int decorationBorder = -1;  // b: side border of the frame; -1 until measured
    int decorationTop = -1;     // t: caption plus top border; -1 until measured
    MaskRect lastAvailable;
    std::vector<int> tabOrder;  // element numbers of the enabled elements
    int tabCount = 0;

    CMask()
    {
        columnGap.fill(12);
        rowGap.fill(3);
    }
};

}  // namespace kivrano
