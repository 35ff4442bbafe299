// The grid layout: sharing of surplus and missing pixels, empty columns and rows, group-box
// room, alignment in cells and of the frame, tab order, neighbours, the grid check's
// diagnostics and the window moves of ArrangeMask.
#include "mask/layout/grid_layout.h"
#include "tests/mask/mask_test_text.h"

#include <gtest/gtest.h>
#include <vector>

namespace kivrano {
namespace {

using test::MaskFromText;

// Builds one element block: the kind line and an indented attribute line. For example,
// Element("EDITTEXT", "XPOS 1") gives "ELEMENT EDITTEXT\n XPOS 1\n".
std::string Element(const std::string& kind, const std::string& attributes)
{
    return "ELEMENT " + kind + "\n " + attributes + "\n";
}

// A mask checked in both passes, the way BuildMask leaves it.
CMask CheckedMask(const std::string& text)
{
    // EXPECT is used rather than ASSERT because ASSERT_* only works in void functions. A failing
    // pass is recorded, but the mask is still returned.
    CMask mask = MaskFromText(text);
    std::string diagnostic;
    EXPECT_EQ(CheckGrid(mask, 0, &diagnostic), 0) << diagnostic;
    EXPECT_EQ(CheckGrid(mask, 1, &diagnostic), 0) << diagnostic;
    return mask;
}

// Copies the first count sizes into a vector so a whole row of widths or heights compares in one
// EXPECT_EQ.
std::vector<int> Sizes(const GridSizes& sizes, int count)
{
    return {sizes.begin(), sizes.begin() + count};
}

// columns is the number of columns with one 10-pixel element each. stretchable lists the
// STRETCHRASTERX indices. width is the width handed to LayoutGrid and widthAfter is the width it
// writes back.
struct SurplusCase {
    const char* name;
    int columns;
    std::vector<int> stretchable;
    int width;
    std::vector<int> expected;
    int widthAfter;
};

class SurplusSharing : public ::testing::TestWithParam<SurplusCase> {};

TEST_P(SurplusSharing, GoesToStretchableColumnsOrToAll)
{
    const SurplusCase& c = GetParam();
    // A margin and column gap of 0 mean the whole width goes to the columns, so the surplus is
    // width minus 10 per column.
    std::string text = "MASK\n RAND 0, CXSPALT 0\n";
    for (int column : c.stretchable)
        text += " STRETCHRASTERX " + std::to_string(column) + "\n";
    for (int i = 0; i < c.columns; ++i)
        text += Element("EDITTEXT", "XPOS " + std::to_string(i) + ", CXMIN 10, CYMIN 10");
    CMask mask = MaskFromText(text);
    GridSizes widths{}, heights{};
    int width = c.width, height = 10;
    // LayoutGrid writes back through width and height, raising them to the grid's need when the
    // given size is too small.
    LayoutGrid(mask, widths, heights, width, height);
    EXPECT_EQ(Sizes(widths, c.columns), c.expected);
    EXPECT_EQ(width, c.widthAfter);
    EXPECT_EQ(mask.columnCount, c.columns);
}

// Worked numbers: with 31 pixels for two columns of 10, the surplus is 11, shared as 5 and 6, so
// the last receiver takes the remainder. Three receivers of 11 get 3, 3 and 5. An index beyond the
// grid counts as no stretchable column, so all columns share. With width 5, the columns keep 10
// each and the width grows to 20.
INSTANTIATE_TEST_SUITE_P(
    Grid, SurplusSharing,
    ::testing::Values(SurplusCase{"TwoStretchable", 2, {0, 1}, 31, {15, 16}, 31},
                      SurplusCase{"ThreeStretchable", 3, {0, 1, 2}, 41, {13, 13, 15}, 41},
                      SurplusCase{"OneOfThreeStretchable", 3, {1}, 41, {10, 21, 10}, 41},
                      SurplusCase{"NoneStretchableMeansAll", 2, {}, 31, {15, 16}, 31},
                      SurplusCase{"StretchBeyondTheGridIsNoReceiver", 2, {5}, 31, {15, 16}, 31},
                      SurplusCase{"TooNarrowGrowsToTheNeed", 2, {0}, 5, {10, 10}, 20}),
    [](const auto& info) { return info.param.name; });

// rows selects whether the heights or the widths are compared against expected.
struct SpanCase {
    const char* name;
    std::string text;
    bool rows;
    std::vector<int> expected;
};

class SpanSharing : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanSharing, MissingPixelsOfASpanningElement)
{
    const SpanCase& c = GetParam();
    CMask mask = MaskFromText(c.text);
    GridSizes widths{}, heights{};
    // Width and height start at 0, so the sizes reflect only what the elements need.
    int width = 0, height = 0;
    LayoutGrid(mask, widths, heights, width, height);
    if (c.rows)
        EXPECT_EQ(Sizes(heights, static_cast<int>(c.expected.size())), c.expected);
    else
        EXPECT_EQ(Sizes(widths, static_cast<int>(c.expected.size())), c.expected);
}

// Columns of 20 and 30 with a gap of 5: 55 pixels under a span that needs 62.
const std::string kTwoColumns = "MASK\n CXSPALT 5\n" + Element("EDITTEXT", "XPOS 0, CXMIN 20") +
                                Element("EDITTEXT", "XPOS 1, CXMIN 30");

// Missing pixels are shared like the surplus, with the remainder going to the last column: 7 short
// gives 3 and 4. Insets add to the need, so 55 plus 3 plus 4 is again 62. substr(5) drops the
// leading "MASK\n" so the STRETCHRASTERX line can sit in the mask header, and the one stretchable
// column then takes all 7. A span of 10 over three empty columns with no gap gives 3, 3 and 4.
// Rows of 10 and 10 with a gap of 3 leave 23 under a need of 30.
INSTANTIATE_TEST_SUITE_P(
    Grid, SpanSharing,
    ::testing::Values(SpanCase{"ShortBySevenSplitsThreeFour",
                               kTwoColumns + Element("EDITTEXT", "YPOS 1, CXPOS 2, CXMIN 62"),
                               false,
                               {23, 34}},
                      SpanCase{
                          "InsetsCountAsNeed",
                          kTwoColumns + Element("EDITTEXT",
                                                "YPOS 1, CXPOS 2, CXMIN 55, INSLEFT 3, INSRIGHT 4"),
                          false,
                          {23, 34}},
                      SpanCase{"StretchableColumnTakesAll",
                               "MASK\n STRETCHRASTERX 1\n" + kTwoColumns.substr(5) +
                                   Element("EDITTEXT", "YPOS 1, CXPOS 2, CXMIN 62"),
                               false,
                               {20, 37}},
                      SpanCase{"WideEnoughTakesNothing",
                               kTwoColumns + Element("EDITTEXT", "YPOS 1, CXPOS 2, CXMIN 55"),
                               false,
                               {20, 30}},
                      SpanCase{"ThreeColumnsFromNothing",
                               "MASK\n CXSPALT 0\n" + Element("EDITTEXT", "CXPOS 3, CXMIN 10"),
                               false,
                               {3, 3, 4}},
                      SpanCase{"RowsLikeColumns",
                               "MASK\n CYSPALT 3\n" + Element("EDITTEXT", "YPOS 0, CYMIN 10") +
                                   Element("EDITTEXT", "YPOS 1, CYMIN 10") +
                                   Element("EDITTEXT", "XPOS 1, CYPOS 2, CYMIN 30"),
                               true,
                               {13, 14}}),
    [](const auto& info) { return info.param.name; });

// Column 1 and row 1 hold no element. Pass 1 compacts the grid, so (2,0) becomes (1,0) and (2,2)
// becomes (1,1).
TEST(CheckGrid, Pass1RemovesEmptyColumnsAndRows)
{
    const std::string text = "MASK\n STRETCHRASTERX 1\n" + Element("EDITTEXT", "XPOS 0, YPOS 0") +
                             Element("EDITTEXT", "XPOS 2, YPOS 0") +
                             Element("EDITTEXT", "XPOS 2, YPOS 2") +
                             "STATICELEMENT GROUPBOX\n XPOS 2, YPOS 2\n";
    CMask mask = MaskFromText(text);
    ASSERT_EQ(CheckGrid(mask, 0), 0);
    EXPECT_EQ(mask.elements[1].xPos, 2);  // pass 0 moves nothing
    EXPECT_EQ(mask.columnCount, 3);
    ASSERT_EQ(CheckGrid(mask, 1), 0);
    std::vector<std::pair<int, int>> places;
    for (const auto& e : mask.elements)
        places.emplace_back(e.xPos, e.yPos);
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(mask.columnCount, 2);
    EXPECT_EQ(mask.rowCount, 2);
    // The stretch flag is not moved with the removed column, so after compaction it applies to the
    // column that was number 2.
    EXPECT_TRUE(mask.stretchColumns[1]);  // flags stay with their index
    // The static element does not move; it is only clamped into the smaller grid.
    EXPECT_EQ(mask.statics[0].xPos, 1);
    EXPECT_EQ(mask.statics[0].yPos, 1);
}

// The box covers columns 0-1 and rows 2-6. Elements on its inner edges get the 12-pixel margin as
// an inset on the touching side. The rows just outside the box get 12 less the 3-pixel row gap,
// which is 9.
TEST(CheckGrid, GroupBoxesGiveTheirElementsRoom)
{
    // An element in row 0 and column 2 keeps the box away from the grid's edges.
    std::string text = "MASK\n RAND 12, CYSPALT 3\n" + Element("EDITTEXT", "XPOS 2, YPOS 0");
    for (int row = 1; row <= 7; ++row)
        text += Element("EDITTEXT", "XPOS 0, YPOS " + std::to_string(row));
    for (int row = 2; row <= 6; ++row)
        text += Element("EDITTEXT", "XPOS 1, YPOS " + std::to_string(row));
    text += "STATICELEMENT GROUPBOX\n XPOS 0, YPOS 2, CXPOS 2, CYPOS 5\n";
    CMask mask = CheckedMask(text);

    // Each entry gives the grid position of an element and the four insets it must have after both
    // passes.
    struct Insets {
        int column, row, top, bottom, left, right;
    } expected[] = {
        {0, 1, 0, 9, 0, 0},                          // directly above: RAND less the row gap
        {0, 2, 12, 0, 12, 0},                        // top row inside, left edge
        {0, 4, 0, 0, 12, 0},  {0, 6, 0, 12, 12, 0},  // bottom row inside
        {0, 7, 9, 0, 0, 0},                          // directly below
        {1, 2, 12, 0, 0, 12},                        // right edge
        {1, 4, 0, 0, 0, 12},  {1, 6, 0, 12, 0, 12},
    };
    // Elements are found by grid position rather than by index. Each position listed holds exactly
    // one element.
    for (const auto& x : expected) {
        const MaskElement* found = nullptr;
        for (const auto& e : mask.elements)
            if (e.xPos == x.column && e.yPos == x.row)
                found = &e;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->insTop, x.top) << x.column << "," << x.row;
        EXPECT_EQ(found->insBottom, x.bottom) << x.column << "," << x.row;
        EXPECT_EQ(found->insLeft, x.left) << x.column << "," << x.row;
        EXPECT_EQ(found->insRight, x.right) << x.column << "," << x.row;
    }
}

TEST(CheckGrid, StackedGroupBoxesAreKeptApartAndClampedIntoTheGrid)
{
    CMask mask = CheckedMask("MASK\n RAND 10\n" + Element("EDITTEXT", "YPOS 0") +
                             Element("EDITTEXT", "YPOS 1") + Element("EDITTEXT", "YPOS 2") +
                             Element("EDITTEXT", "YPOS 3, INSBOTTOM 20") +
                             "STATICELEMENT GROUPBOX\n YPOS 0, CYPOS 2\n"
                             "STATICELEMENT GROUPBOX\n YPOS 2, CYPOS 2\n"
                             "STATICELEMENT GROUPBOX\n XPOS 5, CXPOS 10, YPOS 0, CYPOS 90\n");
    // The gap between the two stacked boxes, between row 1 and row 2, is widened to the margin of
    // 10. The gap inside the first box keeps its 3.
    EXPECT_EQ(mask.rowGap[1], 10);
    EXPECT_EQ(mask.rowGap[0], 3);
    EXPECT_EQ(mask.elements[3].insBottom, 20);  // insets only ever grow
    const MaskStaticElement& clamped = mask.statics[2];
    EXPECT_EQ(clamped.xPos, 0);
    // The third box starts beyond the one-column, four-row grid. It is clamped to column 0 with a
    // span of 1 and to rows 0-3.
    EXPECT_EQ(clamped.cxPos, 1);
    EXPECT_EQ(clamped.yPos, 0);
    EXPECT_EQ(clamped.cyPos, 4);
}

struct AlignCase {
    const char* name;
    const char* attributes;
    MaskRect expected;
};

class ElementAlignment : public ::testing::TestWithParam<AlignCase> {};

// The element sits in a cell 63 wide and 33 high (13 pixels wider and higher than it) at 12,12.
TEST_P(ElementAlignment, PlacesTheElementInItsCell)
{
    const AlignCase& c = GetParam();
    // The element at (0,1) makes column 0 63 wide and the one at (1,0) makes row 0 33 high, so
    // element 0 has 13 spare pixels each way.
    CMask mask = CheckedMask(
        "MASK\n" +
        Element("EDITTEXT", std::string("XPOS 0, YPOS 0, CXMIN 50, CYMIN 20, ") + c.attributes) +
        Element("EDITTEXT", "XPOS 0, YPOS 1, CXMIN 63") +
        Element("EDITTEXT", "XPOS 1, YPOS 0, CYMIN 33"));
    MaskRect rect{0, 0, 1000, 1000};
    PlaceElements(mask, rect);
    EXPECT_EQ(mask.elements[0].cell, c.expected)
        << mask.elements[0].cell.left << "," << mask.elements[0].cell.top << ","
        << mask.elements[0].cell.right << "," << mask.elements[0].cell.bottom;
}

// Centring splits 13 into 6 before the element, giving 12 + 6 = 18 and 18 + 50 = 68. Bottom-right
// starts at 12 + 13 = 25. Stretching fills the cell. INSLEFT 4 leaves 59 pixels: the 9 spare are
// split 4 before, so the left edge is 12 + 4 + 4 = 20.
INSTANTIATE_TEST_SUITE_P(
    Grid, ElementAlignment,
    ::testing::Values(AlignCase{"Center", "ALIGN ALIGN_CENTER", {18, 18, 68, 38}},
                      AlignCase{"TopLeft", "ALIGN ALIGN_TOPLEFT", {12, 12, 62, 32}},
                      AlignCase{"BottomRight", "ALIGN ALIGN_BOTTOMRIGHT", {25, 25, 75, 45}},
                      AlignCase{"Left", "ALIGN ALIGN_LEFT", {12, 18, 62, 38}},
                      AlignCase{"Top", "ALIGN ALIGN_TOP", {18, 12, 68, 32}},
                      AlignCase{"Stretched", "STRETCHX, STRETCHY", {12, 12, 75, 45}},
                      AlignCase{"InsetThenCentred", "INSLEFT 4", {20, 18, 70, 38}}),
    [](const auto& info) { return info.param.name; });

struct FrameCase {
    const char* name;
    const char* attributes;
    int border, top;
    MaskRect expected;
};

class FramePlacement : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FramePlacement, InTheAvailableRectangle)
{
    const FrameCase& c = GetParam();
    CMask mask = CheckedMask(std::string("MASK\n CXMIN 100, CYMIN 30, ") + c.attributes + "\n" +
                             Element("EDITTEXT", "CXMIN 10, CYMIN 5"));
    mask.decorationBorder = c.border;
    mask.decorationTop = c.top;
    MaskRect rect{0, 0, 1000, 500};
    // PlaceElements takes the available rectangle and writes the frame rectangle back into it.
    PlaceElements(mask, rect);
    EXPECT_EQ(rect, c.expected) << rect.left << "," << rect.top << "," << rect.right << ","
                                << rect.bottom;
}

// A 100 by 30 frame centred in 1000 by 500 starts at (1000-100)/2 = 450 and (500-30)/2 = 235.
// Stretching spans 1000 less both margins of 20 and 10. A 4/26 decoration fits inside a 100-high
// minimum. When the grid outgrows a minimum of 10, the frame is 12+10+12 plus 8 for the borders,
// which is 42 wide, and 12+5+12 plus 26 and 4, which is 59 high. A frame wider than the area is
// centred past both edges rather than clipped.
INSTANTIATE_TEST_SUITE_P(
    Grid, FramePlacement,
    ::testing::Values(
        FrameCase{"Centred", "ALIGN ALIGN_CENTER", 0, 0, {450, 235, 550, 265}},
        FrameCase{"TopLeft", "ALIGN ALIGN_TOPLEFT", 0, 0, {0, 0, 100, 30}},
        FrameCase{"BottomRight", "ALIGN ALIGN_BOTTOMRIGHT", 0, 0, {900, 470, 1000, 500}},
        FrameCase{
            "MarginsFirst", "ALIGN ALIGN_TOPLEFT, INSLEFT 20, INSTOP 7", 0, 0, {20, 7, 120, 37}},
        FrameCase{"StretchedSpansTheShrunkWidth",
                  "STRETCHX, INSLEFT 20, INSRIGHT 10",
                  0,
                  0,
                  {20, 235, 990, 265}},
        FrameCase{"DecorationWithinTheMinimum",
                  "ALIGN ALIGN_TOPLEFT, CYMIN 100",
                  4,
                  26,
                  {0, 0, 100, 100}},
        FrameCase{"GridWiderThanTheMinimum",
                  "ALIGN ALIGN_TOPLEFT, CXMIN 10, CYMIN 10",
                  4,
                  26,
                  {0, 0, 42, 59}},
        FrameCase{
            "LargerThanTheArea", "ALIGN ALIGN_CENTER, CXMIN 1200", 0, 0, {-100, 235, 1100, 265}}),
    [](const auto& info) { return info.param.name; });

TEST(PlaceElements, ButtonPanelInATallAreaGivesRow9AllExtraHeight)
{
    // Loads, checks and places the button panel in a 1280-wide area of the given height, returning
    // the mask together with the frame.
    auto layout = [](int height) {
        CMask mask;
        EXPECT_EQ(LoadMask(mask, 30501, "", 0, 0), kLoadMaskRead);
        EXPECT_EQ(CheckGrid(mask, 0), 0);
        EXPECT_EQ(CheckGrid(mask, 1), 0);
        MaskRect rect{0, 0, 1280, height};
        PlaceElements(mask, rect);
        return std::make_pair(mask, rect);
    };
    auto [small, smallFrame] = layout(1000);
    auto [tall, tallFrame] = layout(3000);
    // 160-pixel buttons with group-box insets of 12 on both sides and a margin of 12.
    EXPECT_EQ(tallFrame, (MaskRect{20, 20, 228, 2980}));
    EXPECT_EQ(smallFrame.bottom, 980);
    for (std::size_t i = 0; i < tall.elements.size(); ++i) {
        const int row = tall.elements[i].yPos;
        // Every element below row 9 moves down by the whole 2000 extra pixels, and no element
        // above it moves.
        const int shift = row > 9 ? 2000 : 0;
        EXPECT_EQ(tall.elements[i].cell.top, small.elements[i].cell.top + shift) << i;
        EXPECT_EQ(tall.elements[i].cell.bottom, small.elements[i].cell.bottom + shift) << i;
        // Cell coordinates are relative to the frame: the margin of 12 plus the group-box inset of
        // 12.
        EXPECT_EQ(tall.elements[i].cell.left, 24) << i;
    }
    // The group boxes span the buttons with room for their captions above.
    EXPECT_EQ(tall.statics[0].rect.top, 12 - 8);
    EXPECT_EQ(tall.statics[0].rect.left, 12);
    EXPECT_EQ(tall.statics[0].rect.right, 196);
}

// Both passes reject each bad grid the same way: they return -1 and write the same diagnostic. The
// overlap is reported at the first cell claimed twice, and both DISABLE and DISABLED leave no
// active element.
TEST(CheckGrid, DiagnosticsOfBadGrids)
{
    struct Case {
        std::string text;
        std::string diagnostic;
    } cases[] = {
        {"MASK\n", "m_iElements = 0"},
        {"MASK\n" + Element("EDITTEXT", "XPOS 0, CXPOS 3") + Element("EDITTEXT", "XPOS 2, YPOS 0"),
         "double Raster: x=2, y=0"},
        {"MASK\n" + Element("EDITTEXT", "DISABLE") + Element("EDITTEXT", "XPOS 1, DISABLED"),
         "(active) m_iElements = 0"},
    };
    for (const auto& c : cases) {
        for (int pass : {0, 1}) {
            CMask mask = MaskFromText(c.text);
            std::string diagnostic;
            EXPECT_EQ(CheckGrid(mask, pass, &diagnostic), -1) << c.text;
            EXPECT_EQ(diagnostic, c.diagnostic);
        }
    }
}

TEST(CheckGrid, TabOrderAndNeighboursSkipDisabledElements)
{
    // Row 0: A B C; row 1: D over two columns, E disabled; row 2: F under E.
    CMask mask = CheckedMask(
        "MASK\n" + Element("EDITTEXT", "XPOS 0, YPOS 0") + Element("EDITTEXT", "XPOS 1, YPOS 0") +
        Element("EDITTEXT", "XPOS 2, YPOS 0") + Element("EDITTEXT", "XPOS 0, YPOS 1, CXPOS 2") +
        Element("EDITTEXT", "XPOS 2, YPOS 1, DISABLE") + Element("EDITTEXT", "XPOS 2, YPOS 2"));
    // tab is the element's tab position and the others are element numbers of its neighbours, with
    // -1 meaning none.
    struct Expected {
        int tab, left, right, up, down;
    } expected[] = {
        {0, -1, 1, -1, 3},  {1, 0, 2, -1, 3},     {2, 1, -1, -1, 5},
        {3, -1, -1, 0, -1}, {-1, -1, -1, -1, -1}, {4, -1, -1, 2, -1},
    };
    ASSERT_EQ(mask.elements.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const MaskElement& e = mask.elements[i];
        EXPECT_EQ(e.tabPosition, expected[i].tab) << i;
        EXPECT_EQ(e.neighbourLeft, expected[i].left) << i;
        EXPECT_EQ(e.neighbourRight, expected[i].right) << i;
        EXPECT_EQ(e.neighbourUp, expected[i].up) << i;
        EXPECT_EQ(e.neighbourDown, expected[i].down) << i;
    }
    // tabOrder lists element numbers in tab order, leaving out the disabled element 4.
    EXPECT_EQ(mask.tabOrder, (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(mask.tabCount, 5);
}

TEST(CheckGrid, DefaultAndFocusElementMustBeEnabledAndFitting)
{
    const std::string elements =
        Element("STATICTEXT", "XPOS 0, DISABLE") + Element("PUSHBUTTON", "XPOS 1") +
        Element("PUSHBUTTON", "XPOS 2, DISABLE") + Element("PICTUREBUTTON", "XPOS 3");
    // An invalid default becomes -1. An invalid focus falls back to element 1 in every case here,
    // since element 0 is disabled.
    struct Case {
        const char* attributes;
        int defaultElement, focusElement;
    } cases[] = {
        {"DEFAULTELEMENT 1, FOCUSELEMENT 3", 1, 3},
        {"DEFAULTELEMENT 2, FOCUSELEMENT 2", -1, 1},   // disabled
        {"DEFAULTELEMENT 3, FOCUSELEMENT 0", -1, 1},   // not a push button; focus disabled
        {"DEFAULTELEMENT 4, FOCUSELEMENT 99", -1, 1},  // beyond the elements
        {"DEFAULTELEMENT -7, FOCUSELEMENT -3", -1, 1},
    };
    for (const auto& c : cases) {
        CMask mask = CheckedMask(std::string("MASK\n ") + c.attributes + "\n" + elements);
        EXPECT_EQ(mask.defaultElement, c.defaultElement) << c.attributes;
        EXPECT_EQ(mask.focusElement, c.focusElement) << c.attributes;
    }
}

TEST(ArrangeMask, MeasuresTheDecorationOnceAndMovesEveryWindow)
{
    CMask mask;
    ASSERT_EQ(LoadMask(mask, 31301, "", 0, 0), kLoadMaskRead);
    ASSERT_EQ(CheckGrid(mask, 0), 0);
    DisableTextOnlyElements(mask);
    ASSERT_EQ(CheckGrid(mask, 1), 0);
    // The recorder reports a 4-pixel border and a 26-pixel title bar when the decoration is
    // measured.
    RecordingMaskWindows windows(4, 26);
    ArrangeMask(mask, {0, 0, 1024, 700}, windows);
    EXPECT_EQ(mask.decorationBorder, 4);
    EXPECT_EQ(mask.decorationTop, 26);
    EXPECT_EQ(windows.frameMoves, 2);  // the measuring move and the real one
    // 300 pixels of grid plus the borders, centred.
    EXPECT_EQ(windows.frame, (MaskRect{358, 263, 666, 437}));
    ASSERT_EQ(windows.elementRects.size(), mask.elements.size());
    for (const auto& e : mask.elements)
        EXPECT_EQ(windows.elementRects[e.number], e.cell);
    EXPECT_EQ(windows.staticRects[0], (MaskRect{12, 40, 288, 96}));
    EXPECT_EQ(mask.elements[6].cell, (MaskRect{156, 108, 278, 132}));

    // The second call adds only one frame move, because the decoration is already known. The frame
    // is re-centred as (800-308)/2 = 246 and (600-174)/2 = 213.
    ArrangeMask(mask, {0, 0, 800, 600}, windows);
    EXPECT_EQ(windows.frameMoves, 3);
    EXPECT_EQ(mask.lastAvailable, (MaskRect{0, 0, 800, 600}));
    EXPECT_EQ(windows.frame, (MaskRect{246, 213, 554, 387}));
}

TEST(ArrangeMask, EmptyMaskTakesItsMinimumSize)
{
    CMask mask = MaskFromText("MASK\n CXMIN 120, CYMIN 40\n");
    RecordingMaskWindows windows(2, 20);
    ArrangeMask(mask, {0, 0, 400, 400}, windows);
    // 120 wide; high enough for the grid's two margins (24) under the 22 pixels of decoration.
    EXPECT_EQ(windows.frame, (MaskRect{140, 177, 260, 223}));
    // Even with no elements, the grid has one column and one row.
    EXPECT_EQ(mask.columnCount, 1);
    EXPECT_EQ(mask.rowCount, 1);
}

TEST(PlaceElements, ExtremeValuesStayDefined)
{
    CMask mask =
        MaskFromText("MASK\n CXMIN 99999999, RAND -99999999, CXSPALT 99999999\n" +
                     Element("EDITTEXT", "XPOS 99, CXPOS 100, CXMIN 99999999, INSLEFT -99999999") +
                     Element("EDITTEXT", "YPOS 99, CYMIN -99999999"));
    // Only pass 1 runs before placing. It must cope with the huge spans, margins and negative
    // minimums.
    ASSERT_EQ(CheckGrid(mask, 1), 0);
    // The available rectangle is near the int limits, so any unguarded sum of sizes would
    // overflow.
    MaskRect rect{-2000000000, -2000000000, 2000000000, 2000000000};
    PlaceElements(mask, rect);
    EXPECT_LE(rect.left, rect.right);
    EXPECT_GE(mask.elements[0].xPos, 0);
    EXPECT_EQ(mask.elements[0].xPos + mask.elements[0].cxPos, 2);  // empty columns removed
}

}  // namespace
}  // namespace kivrano
