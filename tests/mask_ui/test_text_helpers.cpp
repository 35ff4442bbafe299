// Colour marks of colour texts and the function-key bar's layout and captions.
#include <gtest/gtest.h>

#include "mask/elements/color_marks.h"
#include "mask/ui/function_key_layout.h"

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
    struct { int slot; const char* name; int key; int left, top, right; } cases[] = {
        {0, "ESC", 27, 700, 0, 805},   {13, "ENTER", 13, 700, 25, 805},
        {14, "TAB", 9, 0, 0, 100},     {15, "SHIFTTAB", 3000, 0, 25, 100},
        {1, "F1", 112, 100, 0, 200},   {6, "F6", 117, 600, 0, 700},
        {7, "F7", 118, 100, 25, 200},  {12, "F12", 123, 600, 25, 700}};
    for (const auto& c : cases) {
        EXPECT_STREQ(FunctionKeyName(c.slot), c.name);
        EXPECT_EQ(FunctionKeyCode(c.slot), c.key);
        PixelRect r = FunctionKeyRect(c.slot, 805);  // the last column takes the rest
        EXPECT_EQ(r.left, c.left) << c.name;
        EXPECT_EQ(r.top, c.top) << c.name;
        EXPECT_EQ(r.right, c.right) << c.name;
        EXPECT_EQ(r.height(), 25);
    }
    EXPECT_EQ(FunctionKeyCaption(3, "Neu"), "F3: Neu");
    EXPECT_EQ(FunctionKeyCaption(3, ""), "F3");
}

}  // namespace
}  // namespace kivrano
