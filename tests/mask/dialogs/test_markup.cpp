// Message markup: runs, tags, colours, line numbers and limits; the box layout from measured runs;
// the button sets and default buttons of message types.
#include "mask/dialogs/markup.h"
#include "mask/dialogs/message_layout.h"
#include "mask/dialogs/message_type.h"

#include <gtest/gtest.h>
#include <string>

namespace kivrano {
namespace {

TEST(Markup, BoldFirstWordThenPlainRestOnTheSameLine)
{
    const auto runs = ParseMarkup("<B>Achtung</B> Drucker fehlt");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Achtung");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[0].follows);
    EXPECT_EQ(runs[1].text, " Drucker fehlt");
    EXPECT_FALSE(runs[1].bold);
    EXPECT_TRUE(runs[1].follows);
    EXPECT_EQ(runs[1].line, 0);
    EXPECT_EQ(runs[0].fontHeight, 14);
}

TEST(Markup, EmptyLinesCountAndTextAfterALineEndTagStartsTheNextLine)
{
    const auto blank = ParseMarkup("A\n\nB");
    ASSERT_EQ(blank.size(), 2u);
    EXPECT_EQ(blank[0].line, 0);
    EXPECT_EQ(blank[1].line, 2);
    EXPECT_FALSE(blank[1].follows);

    const auto tagged = ParseMarkup("<B>Fett</B>\nweiter");
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[1].text, "weiter");
    EXPECT_EQ(tagged[1].line, 1);
    EXPECT_FALSE(tagged[1].follows);

    // The last run stays even when it is empty.
    const auto trailing = ParseMarkup("Ende\n");
    ASSERT_EQ(trailing.size(), 2u);
    EXPECT_EQ(trailing[1].text, "");
    EXPECT_EQ(trailing[1].line, 1);
}

struct TagCase {
    const char* tag;
    int red, green, blue, height;
    MarkupAlign align;
    bool bold, italic, underline;
};

class MarkupTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(MarkupTag, AppliesToTheRun)
{
    const TagCase& c = GetParam();
    MarkupRun run;
    ApplyMarkupTag(c.tag, run);
    EXPECT_EQ(run.red, c.red);
    EXPECT_EQ(run.green, c.green);
    EXPECT_EQ(run.blue, c.blue);
    EXPECT_EQ(run.fontHeight, c.height);
    EXPECT_EQ(run.align, c.align);
    EXPECT_EQ(run.bold, c.bold);
    EXPECT_EQ(run.italic, c.italic);
    EXPECT_EQ(run.underline, c.underline);
}

constexpr auto L = MarkupAlign::Left;
INSTANTIATE_TEST_SUITE_P(
    Tags, MarkupTag,
    ::testing::Values(TagCase{"C255000000", 255, 0, 0, 14, L, false, false, false},
                      TagCase{"c255000000", 255, 0, 0, 14, L, false, false, false},
                      TagCase{"C1230450", 123, 45, 0, 14, L, false, false, false},
                      TagCase{"C1230456", 123, 45, 6, 14, L, false, false, false},
                      TagCase{"C999999999", 255, 255, 255, 14, L, false, false, false},
                      TagCase{"C", 0, 0, 0, 14, L, false, false, false},
                      TagCase{"H20", 0, 0, 0, 20, L, false, false, false},
                      TagCase{"h", 0, 0, 0, 0, L, false, false, false},
                      TagCase{"HCENTER", 0, 0, 0, 0, L, false, false, false},
                      TagCase{"center", 0, 0, 0, 14, MarkupAlign::Center, false, false, false},
                      TagCase{"RIGHT", 0, 0, 0, 14, MarkupAlign::Right, false, false, false},
                      TagCase{"b", 0, 0, 0, 14, L, true, false, false},
                      TagCase{"I", 0, 0, 0, 14, L, false, true, false},
                      TagCase{"U", 0, 0, 0, 14, L, false, false, true},
                      TagCase{"BLINK", 0, 0, 0, 14, L, false, false, false},
                      TagCase{"", 0, 0, 0, 14, L, false, false, false}));

TEST(Markup, LaterRunsKeepAttributesUntilSwitchedOff)
{
    const auto runs = ParseMarkup("<c000128000><I>gr\xC3\xBCn<H20>gro\xC3\x9F</I>normal");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "gr\xC3\xBCn");
    EXPECT_EQ(runs[1].text, "gro\xC3\x9F");
    EXPECT_EQ(runs[1].fontHeight, 20);
    EXPECT_TRUE(runs[1].italic);
    EXPECT_EQ(runs[2].green, 128);
    EXPECT_EQ(runs[2].fontHeight, 20);
    EXPECT_FALSE(runs[2].italic);
}

TEST(Markup, LimitsDropWhatLiesBeyondThem)
{
    // 60 tagged words would need 60 runs: 50 are kept.
    std::string many;
    for (int i = 0; i < 60; ++i)
        many += "<B>w" + std::to_string(i);
    auto runs = ParseMarkup(many);
    EXPECT_EQ(runs.size(), kMaxMarkupRuns);
    EXPECT_EQ(runs.back().text, "w49");

    // 60 lines: lines 0 to 49 are kept.
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "z\n";
    runs = ParseMarkup(lines);
    EXPECT_EQ(runs.back().line, kMaxMarkupLines - 1);

    // A run holds at most 199 bytes, and never half a character.
    runs = ParseMarkup("<B>" + std::string(198, 'a') + "\xC3\xA4" + "bb");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, std::string(198, 'a'));

    // The text is cut to 999 bytes before it is read.
    runs = ParseMarkup("<B>" + std::string(2000, 'x') + "\n" + "y");
    EXPECT_EQ(runs.size(), 1u);

    // An unclosed tag swallows the rest without harm.
    runs = ParseMarkup("Text <B ohne Ende");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Text ");
    EXPECT_FALSE(runs[1].bold);
}

// Every character 7 pixels wide; the run as high as its font height plus 2.
RunSize FixedMeasure(const MarkupRun& run)
{
    return {static_cast<int>(run.text.size()) * 7, run.fontHeight + 2};
}

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

TEST(MessageLayout, LineHeightsAndBoxGrowth)
{
    const auto runs = ParseMarkup("A\n\n<H30>B");
    const auto layout = LayoutMessage(runs, FixedMeasure, kButtonWidth, kButtonHeight, 1, true);
    ASSERT_EQ(layout.lineHeights.size(), 3u);
    EXPECT_EQ(layout.lineHeights[0], 16);
    EXPECT_EQ(layout.lineHeights[1], 16);  // an empty line takes the height of the line above
    EXPECT_EQ(layout.lineHeights[2], 32);
    EXPECT_EQ(layout.width, 128 + kButtonWidth);
    EXPECT_EQ(layout.height, kButtonHeight + 100 + (16 + 16 + 32) - 16);
    // Bottoms are 16 + the heights of all lines up to the run's own.
    EXPECT_EQ(layout.runRects[0].y + layout.runRects[0].height, 16 + 16);
    EXPECT_EQ(layout.runRects[1].y + layout.runRects[1].height, 16 + 64);
    EXPECT_EQ(layout.runRects[1].x, 64);
}

TEST(MessageLayout, AlignmentFollowingRunsAndTheMissingIcon)
{
    // Two buttons: W = 128 + 150 + 32 = 310, text width 230.
    const auto runs = ParseMarkup("<RIGHT>rechts<B>fett\n<CENTER>mitte\nlinks");
    const auto withIcon = LayoutMessage(runs, FixedMeasure, kButtonWidth, kButtonHeight, 2, true);
    ASSERT_EQ(withIcon.textWidth, 230);
    ASSERT_EQ(runs.size(), 4u);
    const auto& r = withIcon.runRects;
    EXPECT_EQ(r[0].x, 64 + 230 - 70);        // the line "rechtsfett" ends at the right edge
    EXPECT_EQ(r[1].x, r[0].x + r[0].width);  // the bold run follows
    EXPECT_EQ(r[1].y + r[1].height, r[0].y + r[0].height);
    EXPECT_EQ(r[2].x, 64 + (230 - 35) / 2);  // centred
    EXPECT_EQ(r[3].x, 64 + (230 - 35) / 2);  // alignment carries on to later runs
    EXPECT_EQ(withIcon.iconRect.width, 32);

    const auto noIcon = LayoutMessage(runs, FixedMeasure, kButtonWidth, kButtonHeight, 2, false);
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(noIcon.runRects[i].x, withIcon.runRects[i].x - 32);
    EXPECT_EQ(noIcon.iconRect.width, 0);

    // Buttons: one centred row, bw + 32 apart, 16 above the bottom.
    ASSERT_EQ(withIcon.buttonRects.size(), 2u);
    EXPECT_EQ(withIcon.buttonRects[0].x, (310 - 182) / 2);
    EXPECT_EQ(withIcon.buttonRects[1].x, withIcon.buttonRects[0].x + kButtonWidth + 32);
    EXPECT_EQ(withIcon.buttonRects[0].y, withIcon.height - kButtonHeight - 16);
}

TEST(MessageLayout, WideLineWidensTheBox)
{
    const auto runs = ParseMarkup("<B>" + std::string(100, 'w'));
    const auto layout = LayoutMessage(runs, FixedMeasure, kButtonWidth, kButtonHeight, 1, true);
    EXPECT_EQ(layout.textWidth, 700);
    EXPECT_EQ(layout.width, 128 + kButtonWidth + (700 - (128 + kButtonWidth - 80)));
    EXPECT_EQ(layout.height, kButtonHeight + 100);  // one line of 16 does not grow the box
}

struct ButtonCase {
    unsigned type;
    std::vector<int> ids;
    int defaultId;
};

class FrameworkButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(FrameworkButtons, SetAndDefault)
{
    const auto buttons = FrameworkBoxButtons(GetParam().type);
    EXPECT_EQ(buttons.ids, GetParam().ids);
    EXPECT_EQ(buttons.defaultId, GetParam().defaultId);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FrameworkButtons,
    ::testing::Values(ButtonCase{0x000, {kIdOk}, kIdOk}, ButtonCase{0x230, {kIdOk}, kIdOk},
                      ButtonCase{0x001, {kIdOk, kIdCancel}, kIdCancel},
                      ButtonCase{0x101, {kIdOk, kIdCancel}, kIdCancel},
                      ButtonCase{0x201, {kIdOk, kIdCancel}, kIdOk},
                      ButtonCase{0x003, {kIdYes, kIdNo, kIdCancel}, kIdCancel},
                      ButtonCase{0x103, {kIdYes, kIdNo, kIdCancel}, kIdYes},
                      ButtonCase{0x203, {kIdYes, kIdNo, kIdCancel}, kIdCancel},
                      ButtonCase{0x004, {kIdYes, kIdNo}, kIdNo},
                      ButtonCase{0x104, {kIdYes, kIdNo}, kIdYes},
                      ButtonCase{0x204, {kIdYes, kIdNo}, kIdNo},
                      ButtonCase{0x007, {kIdYes, kIdNo, kIdOk, kIdCancel}, kIdCancel},
                      ButtonCase{0x107, {kIdYes, kIdNo, kIdOk, kIdCancel}, kIdYes},
                      ButtonCase{0x307, {kIdYes, kIdNo, kIdOk, kIdCancel}, kIdOk},
                      ButtonCase{0x005, {kIdOk}, kIdOk}));

TEST(MessageType, PlatformDefaultsAndIcons)
{
    EXPECT_EQ(PlatformBoxButtons(0x004).defaultId, kIdYes);
    EXPECT_EQ(PlatformBoxButtons(0x104).defaultId, kIdNo);
    EXPECT_EQ(PlatformBoxButtons(0x303).defaultId, kIdCancel);  // beyond the set: the last one
    EXPECT_EQ(PlatformBoxButtons(0x002).ids, (std::vector<int>{kIdAbort, kIdRetry, kIdIgnore}));
    EXPECT_EQ(MessageIconId(0x10), 18201);
    EXPECT_EQ(MessageIconId(0x24), 18202);
    EXPECT_EQ(MessageIconId(0x30), 18203);
    EXPECT_EQ(MessageIconId(0x41), 18204);
    EXPECT_EQ(MessageIconId(0x04), 0);
    EXPECT_EQ(MessageIconId(0x50), 0);
}

}  // namespace
}  // namespace kivrano
