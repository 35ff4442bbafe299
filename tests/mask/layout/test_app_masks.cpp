// The five masks of the application, read from the string table: they load, pass both grid
// checks and number their elements the way the application's event handlers address them.
#include "mask/lang/load_mask.h"
#include "mask/layout/grid_layout.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

struct AppMask {
    int firstStringId;
    std::size_t elements;
    std::size_t statics;
    const char* title;
    int defaultAfterCheck;
    int focusAfterCheck;
};

class ApplicationMask : public ::testing::TestWithParam<AppMask> {};

TEST_P(ApplicationMask, LoadsAndPassesBothGridChecks)
{
    const AppMask& expected = GetParam();
    CMask mask;
    // The path is empty and both numbers are zero, so the mask comes from the string table entry
    // at firstStringId. ASSERT stops the test if the load fails, so no later check reads an unread
    // mask.
    ASSERT_EQ(LoadMask(mask, expected.firstStringId, "", 0, 0), kLoadMaskRead);
    EXPECT_EQ(mask.elements.size(), expected.elements);
    EXPECT_EQ(mask.statics.size(), expected.statics);
    EXPECT_EQ(mask.title, expected.title);
    std::string diagnostic;
    // Pass 0 runs on the mask as loaded. DisableTextOnlyElements runs between the passes, so the
    // tab order and the default and focus elements that pass 1 settles already see the disabled
    // elements. The diagnostic text is streamed into the failure message.
    EXPECT_EQ(CheckGrid(mask, 0, &diagnostic), 0) << diagnostic;
    DisableTextOnlyElements(mask);
    EXPECT_EQ(CheckGrid(mask, 1, &diagnostic), 0) << diagnostic;
    // After pass 1, at least one element must take part in the tab order.
    EXPECT_GT(mask.tabCount, 0);
    EXPECT_EQ(mask.defaultElement, expected.defaultAfterCheck);
    EXPECT_EQ(mask.focusElement, expected.focusAfterCheck);
}

// Each instance is named after its first string id, for example "30801", so a failing mask can be
// recognised in the test output.
INSTANTIATE_TEST_SUITE_P(FiveMasks, ApplicationMask,
                         ::testing::Values(AppMask{30501, 12, 2, "", -1, 0},
                                           AppMask{30601, 43, 0, "", -1, 0},
                                           AppMask{30801, 66, 7, "Einstellungen", 36, 1},
                                           AppMask{31101, 58, 0, "", -1, 0},
                                           AppMask{31301, 7, 1, "", 6, 1}),
                         [](const auto& info) { return std::to_string(info.param.firstStringId); });

// Kind and picture of every element, in element-number order.
struct Numbered {
    ElementKind kind;
    int idNormal;
};

// The size is asserted before the loop so that indexing mask.elements by the expected positions
// cannot run past its end. The kinds are compared through ElementKindWord rather than as enum
// values, and each failure carries the element index.
void ExpectNumbering(int firstStringId, const std::vector<Numbered>& expected)
{
    CMask mask;
    ASSERT_EQ(LoadMask(mask, firstStringId, "", 0, 0), kLoadMaskRead);
    ASSERT_EQ(mask.elements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Element numbers must equal their position in the vector, because the handlers address
        // elements by number.
        EXPECT_EQ(mask.elements[i].number, static_cast<int>(i));
        EXPECT_EQ(ElementKindWord(mask.elements[i].kind), ElementKindWord(expected[i].kind)) << i;
        EXPECT_EQ(mask.elements[i].idNormal, expected[i].idNormal) << i;
    }
}

TEST(ApplicationMasks, ThumbnailPageNumbersItsElementsAsTheApplicationUsesThem)
{
    std::vector<Numbered> expected;
    // Appends count identical entries, so each group of six repeated elements takes one line.
    auto add = [&](int count, ElementKind kind, int id) {
        for (int i = 0; i < count; ++i)
            expected.push_back({kind, id});
    };
    add(6, ElementKind::PictureBox, 0);         // pictures 0-5
    add(6, ElementKind::PictureButton, 30110);  // minus 6-11
    // The turn buttons fill twelve places: 12-17 with picture 30112 and 18-23 with 30113.
    add(6, ElementKind::PictureButton, 30112);  // turn 12-23
    add(6, ElementKind::PictureButton, 30113);
    add(6, ElementKind::StaticText, 0);         // counts 24-29
    add(6, ElementKind::PictureButton, 30111);  // plus 30-35
    add(1, ElementKind::PictureButton, 30106);  // back 36
    add(1, ElementKind::PictureButton, 30107);  // forward 37
    add(1, ElementKind::PictureButton, 30108);  // reset 38
    add(1, ElementKind::PictureButton, 30109);  // all plus one 39
    add(1, ElementKind::StaticText, 0);         // page text 40
    add(1, ElementKind::PictureButton, 30163);  // fill in 41
    add(1, ElementKind::PictureButton, 30164);  // fit in 42
    ExpectNumbering(30601, expected);
}

TEST(ApplicationMasks, ButtonPanelNumbersItsElementsAsTheApplicationUsesThem)
{
    const auto button = ElementKind::PictureButton;
    // Twelve elements: ten picture buttons, a combo text as element 10 and one more button as
    // element 11. This matches the element count given for 30501 in FiveMasks.
    ExpectNumbering(30501, {{button, 30100},
                            {button, 30101},
                            {button, 30102},
                            {button, 30103},
                            {button, 30104},
                            {button, 30105},
                            {button, 30114},
                            {button, 30116},
                            {button, 30118},
                            {button, 30120},
                            {ElementKind::ComboText, 0},
                            {button, 30157}});
}

TEST(ApplicationMasks, TextsSurviveLineByLine)
{
    CMask settings;
    ASSERT_EQ(LoadMask(settings, 30801, "", 0, 0), kLoadMaskRead);
    // The text is given as UTF-8 bytes, so the check is on the bytes the loader keeps, including
    // the space before the colon.
    EXPECT_EQ(settings.elements[2].textValue, "Aufl\xC3\xB6sung :");
    // The two spaces inside the text must survive unchanged, not be collapsed into one.
    EXPECT_EQ(settings.elements[50].textValue, "gegen den  UZS dr.");
    const MaskElement& formats = settings.elements[53];
    // Element 53 is a table with title tabs. Its column 3 has a title and an upper limit of 3, and
    // its column 4 is a check button column.
    EXPECT_EQ(formats.kind, ElementKind::Tabelle);
    EXPECT_TRUE(formats.tabTitles);
    ASSERT_EQ(formats.columns.size(), 5u);
    EXPECT_EQ(formats.columns[3].title, "Drucker Nr.");
    EXPECT_EQ(formats.columns[3].limitMax, 3.0);
    EXPECT_EQ(formats.columns[4].kind, ColumnKind::CheckButton);
    EXPECT_EQ(settings.statics[6].title, "Sonderformate");

    CMask editor;
    ASSERT_EQ(LoadMask(editor, 31101, "", 0, 0), kLoadMaskRead);
    // MakeMaskColor builds the colour from three components, so these checks compare whole colour
    // values.
    EXPECT_EQ(editor.color, MakeMaskColor(191, 227, 223));
    EXPECT_TRUE(editor.noBorder);
    EXPECT_EQ(editor.elements[23].colorForeground, MakeMaskColor(255, 0, 0));
    // The literal is split in two because a hex escape takes every hex digit that follows it:
    // "\xBCck" would read the c as part of the escape.
    EXPECT_EQ(editor.elements[24].textValue,
              "St\xC3\xBC"
              "ck");
    // Element 57 is an integer edit field whose upper limit of 99 must be read as a double.
    EXPECT_EQ(editor.elements[57].kind, ElementKind::EditInt);
    EXPECT_EQ(editor.elements[57].limitMax, 99.0);
}

}  // namespace
}  // namespace kivrano
