// The scaling mask (31301) in the main window: its fields on opening, the adjust buttons, O.K.
// setting the free size and resetting the crops, and Escape.
#include "app/editor/scaling_mask.h"
#include "tests/app_editor/editor_fixture.h"

namespace kivrano::test {
namespace {

// Drives ScalingMask through its mask. Fields 1 and 3 hold width and height in centimetres with a
// comma, and elements 4 and 5 recompute one from the other. Element 6 stores the free size in
// pixels on the list and has the host reset the crops once. The Escape event closes the mask
// without storing.
constexpr int kPressed = 13;
constexpr int kWidthField = 1;
constexpr int kHeightField = 3;

class ScalingMaskTest : public EditorFixture {
protected:
    void Press(int element)
    {
        SendMaskEvent(scaling.Mask(), element, kPressed);
        Settle();
    }
    void Enter(int element, const char* text)
    {
        ElementWindow(scaling.Mask(), element)->SetText(text);
    }
    std::string Text(int element) const { return TextOf(scaling.Mask(), element); }
    bool Enabled(int element) const
    {
        return ElementWindow(scaling.Mask(), element)->Widget()->isEnabled();
    }
    // 1200 x 1600 pixels are 10.16 x 13.55 cm at 300 dpi, shown as 10,2 and 13,5.
    void OnePhoto() { AddEntry(folder / "photo.jpg", 1200, 1600); }

    ScalingMask scaling{host};
};

TEST_F(ScalingMaskTest, OpensWithThePhotoSizeAndAdjustsTheWidth)
{
    OnePhoto();
    ASSERT_TRUE(scaling.Open());
    EXPECT_EQ(Text(kWidthField), "10,2");
    EXPECT_EQ(Text(kHeightField), "13,5");
    EXPECT_TRUE(Enabled(4));
    EXPECT_TRUE(Enabled(5));
    Enter(kHeightField, "10");
    // Element 4 sets the width from the height with the photo's aspect: 10 x 1200 / 1600 = 7.5.
    Press(4);
    EXPECT_EQ(Text(kWidthField), "7,5");
    Enter(kWidthField, "3");
    // Element 5 does the reverse: 3 x 1600 / 1200 = 4.0.
    Press(5);
    EXPECT_EQ(Text(kHeightField), "4,0");
    EXPECT_EQ(host.state.list.free_width, 0) << "nothing is stored before O.K.";
}

TEST_F(ScalingMaskTest, OkStoresTheFreeSizeAndResetsTheCrops)
{
    OnePhoto();
    ASSERT_TRUE(scaling.Open());
    Enter(kWidthField, "3,5");
    // A comma and a point are both read. 3.5 cm and 4.5 cm at 300 dpi are 413.4 and 531.496
    // pixels, stored as 413 and 531.
    Enter(kHeightField, "4.5");
    Press(6);
    EXPECT_EQ(host.state.list.free_width, 413);
    EXPECT_EQ(host.state.list.free_height, 531);
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(scaling.Mask(), nullptr);
}

TEST_F(ScalingMaskTest, UnchangedFieldsKeepTheExactPhotoSize)
{
    // The fields show 10,2 x 13,5, but confirming them stores the photo's own 1200 x 1600.
    OnePhoto();
    ASSERT_TRUE(scaling.Open());
    Press(6);
    EXPECT_EQ(host.state.list.free_width, 1200);
    EXPECT_EQ(host.state.list.free_height, 1600);
}

TEST_F(ScalingMaskTest, OpensWithTheFreeSizeWhenItIsSet)
{
    OnePhoto();
    host.state.list.free_width = 413;
    host.state.list.free_height = 531;
    ASSERT_TRUE(scaling.Open());
    // 413 x 531 pixels are 3.497 x 4.496 cm, shown to one decimal.
    EXPECT_EQ(Text(kWidthField), "3,5");
    EXPECT_EQ(Text(kHeightField), "4,5");
}

TEST_F(ScalingMaskTest, EscapeKeepsTheFreeSize)
{
    OnePhoto();
    host.state.list.free_width = 100;
    host.state.list.free_height = 200;
    ASSERT_TRUE(scaling.Open());
    Enter(kWidthField, "9");
    // An event with no element closes the mask without storing the typed 9 or resetting crops.
    SendMaskEvent(scaling.Mask(), -1, 27);
    Settle();
    EXPECT_EQ(scaling.Mask(), nullptr);
    EXPECT_EQ(host.state.list.free_width, 100);
    EXPECT_EQ(host.state.list.free_height, 200);
    EXPECT_EQ(host.resets, 0);
}

TEST_F(ScalingMaskTest, EmptyListShowsZeroAndNoAdjusting)
{
    ASSERT_TRUE(scaling.Open());
    EXPECT_EQ(Text(kWidthField), "0,0");
    EXPECT_EQ(Text(kHeightField), "0,0");
    // With no photo there is no aspect to adjust by, so elements 4 and 5 are disabled.
    EXPECT_FALSE(Enabled(4));
    EXPECT_FALSE(Enabled(5));
    EXPECT_FALSE(scaling.Open()) << "opened once only";
}

TEST_F(ScalingMaskTest, NonsenseInTheFieldsGivesNoFreeSize)
{
    OnePhoto();
    ASSERT_TRUE(scaling.Open());
    Enter(kWidthField, "breit");
    Enter(kHeightField, "-4");
    Press(6);
    // Text that is not a positive number gives 0 for the free size, but O.K. still resets the
    // crops.
    EXPECT_EQ(host.state.list.free_width, 0);
    EXPECT_EQ(host.state.list.free_height, 0);
    EXPECT_EQ(host.resets, 1);
}

}  // namespace
}  // namespace kivrano::test
