// Colour marks of colour texts, the function-key bar's layout and labels, and the keyboard
// rules on mask records.
#include "mask/elements/color_marks.h"
#include "mask/lang/load_mask.h"
#include "mask/layout/grid_layout.h"
#include "mask/ui/function_key_layout.h"
#include "mask/ui/navigation.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

TEST(ColorMarks, MarkColoursTheFollowingText)
{
    auto pieces = SplitColorMarks("a#FF0000b");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "a");
    EXPECT_FALSE(pieces[0].hasColor);
    EXPECT_EQ(pieces[1].text, "b");
    EXPECT_TRUE(pieces[1].hasColor);
    EXPECT_EQ(pieces[1].color, 0x0000FFu);  // red in the low byte
    auto lower = SplitColorMarks("#00ff80x#0000FFyz");
    ASSERT_EQ(lower.size(), 2u);
    EXPECT_EQ(lower[0].color, 0x80FF00u);
    EXPECT_EQ(lower[1].text, "yz");
    EXPECT_EQ(lower[1].color, 0xFF0000u);
}

TEST(ColorMarks, IncompleteMarksAreText)
{
    EXPECT_EQ(StripColorMarks("a#12345"), "a#12345");
    EXPECT_EQ(StripColorMarks("#GG0000x"), "#GG0000x");
    EXPECT_EQ(StripColorMarks("1#0000002#FFFFFF3"), "123");
    EXPECT_TRUE(SplitColorMarks("").empty());
}

TEST(FunctionKeyLayout, SlotsKeysAndPlaces)
{
    struct {
        int slot;
        const char* name;
        int key;
        int left, top, right;
    } cases[] = {{0, "ESC", 27, 700, 0, 805},  {13, "ENTER", 13, 700, 25, 805},
                 {14, "TAB", 9, 0, 0, 100},    {15, "SHIFTTAB", 3000, 0, 25, 100},
                 {1, "F1", 112, 100, 0, 200},  {6, "F6", 117, 600, 0, 700},
                 {7, "F7", 118, 100, 25, 200}, {12, "F12", 123, 600, 25, 700}};
    for (const auto& c : cases) {
        EXPECT_STREQ(FunctionKeyName(c.slot), c.name);
        EXPECT_EQ(FunctionKeyCode(c.slot), c.key);
        PixelRect r = FunctionKeyRect(c.slot, 805);  // the last column takes the rest
        EXPECT_EQ(r.left, c.left) << c.name;
        EXPECT_EQ(r.top, c.top) << c.name;
        EXPECT_EQ(r.right, c.right) << c.name;
        EXPECT_EQ(r.Height(), 25);
    }
    EXPECT_EQ(FunctionKeyCaption(3, "Neu"), "F3: Neu");
    EXPECT_EQ(FunctionKeyCaption(3, ""), "F3");
}

}  // namespace
}  // namespace kivrano

namespace kivrano {
namespace {

CMask LoadText(const std::string& text)
{
    CMask mask;
    EXPECT_EQ(
        LoadMaskFromFileBytes(mask, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
        kLoadMaskRead);
    return mask;
}

TEST(FunctionKeyTexts, ElementAndCellLabels)
{
    CMask mask = LoadText(R"(MASK
  DEFAULTELEMENT 1
ELEMENT EDITTEXT
  FUNTEXT 0 'Zurücksetzen'
ELEMENT PUSHBUTTON
  XPOS 1, TEXTVALUE 'Speichern'
ELEMENT TABELLE
  YPOS 1
  COLUMN EDITTEXT
    FUNTEXT 4 'Suchen'
  COLUMN MENUBUTTON
ENDMASK
)");
    auto field = ElementFunctionKeyTexts(mask, 0, {}, false, false);
    EXPECT_EQ(field[0], "Zurücksetzen");  // FUNTEXT wins over "Abbrechen"
    EXPECT_EQ(field[13], "Speichern");
    EXPECT_EQ(field[10], "Fenster-Menü");
    EXPECT_EQ(field[15], "Zurück");
    EXPECT_EQ(ElementFunctionKeyTexts(mask, 0, {}, false, true)[10], "");
    auto cell = CellFunctionKeyTexts(mask, 2, 0, false);
    EXPECT_EQ(cell[13], "Nächstes Feld");
    EXPECT_EQ(cell[4], "Suchen");
    EXPECT_EQ(CellFunctionKeyTexts(mask, 2, 1, false)[13], "Auswählen");
    EXPECT_EQ(CellFunctionKeyTexts(mask, 2, 5, false)[1], "");  // no such column: no labels
    // Without a default button the Enter slot says "Weiter"; a push button shows its caption.
    mask.defaultElement = -1;
    EXPECT_EQ(ElementFunctionKeyTexts(mask, 0, {}, false, false)[13], "Weiter");
    EXPECT_EQ(ElementFunctionKeyTexts(mask, 1, {}, false, false)[13], "Speichern");
}

TEST(Navigation, RadioRunsAndTargetsOnRecords)
{
    CMask mask = LoadText(R"(MASK
ELEMENT RADIOBUTTON
ELEMENT RADIOBUTTON
  XPOS 1
ELEMENT EDITTEXT
  XPOS 2
ELEMENT RADIOBUTTON
  XPOS 3
ENDMASK
)");
    ASSERT_EQ(CheckGrid(mask, 0), 0);
    ASSERT_EQ(CheckGrid(mask, 1), 0);
    EXPECT_EQ(RadioRun(mask, 1), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(RadioRun(mask, 3), (std::pair<int, int>{3, 3}));
    EXPECT_EQ(RadioRun(mask, 2), (std::pair<int, int>{-1, -1}));
    EXPECT_EQ(RadioRun(mask, 99), (std::pair<int, int>{-1, -1}));
    EXPECT_EQ(NavigationTarget(mask, 0, 39), 1);
    mask.elements[1].readOnly = true;
    mask.elements[2].enabled = false;
    EXPECT_EQ(NavigationTarget(mask, 0, 39), 3);  // past read-only and disabled elements
    EXPECT_EQ(NavigationTarget(mask, 3, 39), -1);
    EXPECT_EQ(NavigationTarget(mask, 3, 9), 0);
    EXPECT_EQ(NavigationTarget(mask, -1, 9), -1);
    // A broken neighbour chain cannot loop.
    mask.elements[1].neighbourRight = 1;
    mask.elements[1].enabled = false;
    EXPECT_EQ(NavigationTarget(mask, 0, 39), -1);
}

}  // namespace
}  // namespace kivrano
