// Page arithmetic and the default crops of the photo list.
#include "app/core/photo_list.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

// A 3000 x 2000 photo with its 180 x 120 thumbnail.
PhotoEntry LandscapePhoto()
{
    // The thumbnail keeps the photo's 3:2 shape at 120 / 2000 = 0.06 of its size, so the thumbnail
    // crops in these tests are the photo crops scaled down, up to rounding.
    PhotoEntry entry;
    entry.photo_width = 3000;
    entry.photo_height = 2000;
    entry.thumb_width = 180;
    entry.thumb_height = 120;
    return entry;
}

// One ResetCrop case: rotation takes the values 0 to 3, and expected is the full-size crop as
// left, top, right and bottom in the photo as it is turned.
struct ResetCropCase {
    const char* name;
    FormatMode mode;
    int photo_width, photo_height, rotation;
    CropRect expected;
};

class ResetCropTest : public ::testing::TestWithParam<ResetCropCase> {};

// Passport upright: the crop is 1555 x 2000, and left = (3000 - 1555) / 2 = 722. Turned by 1, the
// photo is 2000 x 3000, so the crop is 2000 x 2571 with top = (3000 - 2571) / 2 = 214. Portrait
// upright: the crop is 1100 x 1628 with top = (2200 - 1628) / 2 = 286.
TEST_P(ResetCropTest, LargestCentredRectangleOfTheFormat)
{
    const ResetCropCase& c = GetParam();
    AppState state;
    state.mode = c.mode;
    PhotoEntry entry;
    entry.photo_width = c.photo_width;
    entry.photo_height = c.photo_height;
    entry.thumb_width = 180;
    entry.thumb_height = 120;
    entry.rotation = c.rotation;
    ResetCrop(state, entry);
    EXPECT_EQ(entry.full_crop, c.expected);
    EXPECT_FALSE(entry.thumb_crop.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ResetCropTest,
    ::testing::Values(
        ResetCropCase{
            "passport_upright", FormatMode::EuPassport, 3000, 2000, 0, {722, 0, 2277, 2000}},
        ResetCropCase{
            "passport_turned", FormatMode::EuPassport, 3000, 2000, 1, {0, 214, 2000, 2785}},
        ResetCropCase{
            "portrait_turned_ccw", FormatMode::Portrait, 1100, 2200, 3, {728, 0, 1471, 1100}},
        ResetCropCase{
            "portrait_upright", FormatMode::Portrait, 1100, 2200, 0, {0, 286, 1100, 1914}}),
    [](const auto& info) { return std::string(info.param.name); });

// The thumbnail crop is worked out on the 180 x 120 thumbnail itself, not scaled from the full
// crop: its width of 93 is centred at (180 - 93) / 2 = 43.
TEST(ResetCropTest, ThumbnailCropComesFromTheThumbnailSize)
{
    AppState state;
    PhotoEntry entry = LandscapePhoto();
    ResetCrop(state, entry);
    EXPECT_EQ(entry.thumb_crop, (CropRect{43, 0, 136, 120}));
}

// Six entries make a page, and an empty list has no page at all. On page 1 of a 10-entry list,
// slot s shows entry 6 + s, so slot 4 (entry 10) and slot 6 (past the page) give -1.
TEST(PageArithmeticTest, PagesOfSixAndVisibleSlots)
{
    EXPECT_EQ(PageCount(0), 0);
    EXPECT_EQ(PageCount(1), 1);
    EXPECT_EQ(PageCount(6), 1);
    EXPECT_EQ(PageCount(7), 2);
    EXPECT_EQ(PageCount(300), 50);
    AppState state;
    state.list.count = 10;
    state.list.current_page = 1;
    EXPECT_EQ(EntryOfSlot(state, 0), 6);
    EXPECT_EQ(EntryOfSlot(state, 3), 9);
    EXPECT_EQ(EntryOfSlot(state, 4), -1);
    EXPECT_EQ(EntryOfSlot(state, 6), -1);
}

TEST(FitCropTest, FillAndFitInAFormatOfOtherOrientation)
{
    AppState state;
    state.mode = FormatMode::SpecialFormat;
    state.selected_special_format = 0;
    state.settings.special_formats[0] = {"10x15", 1205, 1795, 1, false};
    PhotoEntry entry = LandscapePhoto();
    // The crop height is 2000 and its width is 2000 * 1205 / 1795 = 1342, so left = (3000 - 1342)
    // / 2 = 829. On the thumbnail, 120 * 1205 / 1795 gives a width of 81 at left 49.
    FitCrop(state, entry);  // fill: 3000 * 1795 / 1205 > 2000, so the height limits
    EXPECT_EQ(entry.full_crop, (CropRect{829, 0, 2171, 2000}));
    EXPECT_EQ(entry.thumb_crop, (CropRect{49, 0, 130, 120}));
    entry.fit = true;  // fit: the format is laid across the landscape photo
    FitCrop(state, entry);
    // 2979 = 2000 * 1795 / 1205, rounded down.
    EXPECT_EQ(entry.full_crop, (CropRect{0, 0, 2000, 2979}));  // white margins beside the photo
}

// The crop lies in the photo as it is turned: a 3000 x 2000 photo turned by the upright format
// is 2000 wide, and no crop may reach past that.
TEST(FitCropTest, WorksOnThePhotoAsItIsTurned)
{
    // For a quarter turn the turned photo is 2000 x 3000. Fill then gives a 2000 x 2979 crop at
    // top (3000 - 2979) / 2 = 10. Fit puts the same height at top 0, and on the 120 x 180
    // thumbnail it gives 178 rows where fill gives 179.
    struct Case {
        int rotation;
        bool fit;
        CropRect full;
        CropRect thumb;
    } cases[] = {
        {1, false, {0, 10, 2000, 2989}, {0, 0, 120, 179}},
        {3, false, {0, 10, 2000, 2989}, {0, 0, 120, 179}},
        {1, true, {0, 0, 2000, 2979}, {0, 0, 120, 178}},
        {2, false, {829, 0, 2171, 2000}, {49, 0, 130, 120}},  // half a turn keeps the sides
    };
    AppState state;
    state.mode = FormatMode::SpecialFormat;
    state.selected_special_format = 0;
    state.settings.special_formats[0] = {"10x15", 1205, 1795, 1, false};
    for (const Case& c : cases) {
        PhotoEntry entry = LandscapePhoto();
        entry.rotation = c.rotation;
        entry.fit = c.fit;
        // Set beforehand so that the check below proves FitCrop clears it.
        entry.crop_set = true;
        FitCrop(state, entry);
        EXPECT_EQ(entry.full_crop, c.full) << c.rotation << c.fit;
        EXPECT_EQ(entry.thumb_crop, c.thumb) << c.rotation << c.fit;
        // With a quarter turn the photo is 2000 wide; with half a turn it stays 3000 wide.
        EXPECT_LE(entry.full_crop.right, 2000 + (c.rotation == 2 ? 1000 : 0));
        EXPECT_FALSE(entry.crop_set);  // a computed crop is not the operator's
    }
}

// A 0 x 0 format takes its shape from free_width and free_height. The 1:1 shape here gives a 2000
// x 2000 crop at left (3000 - 2000) / 2 = 500.
TEST(FitCropTest, FreeSizeWhenTheFormatHasNone)
{
    AppState state;
    state.mode = FormatMode::SpecialFormat;
    state.selected_special_format = 0;
    state.settings.special_formats[0] = {"frei", 0, 0, 1, false};
    state.list.free_width = 1000;
    state.list.free_height = 1000;
    PhotoEntry entry = LandscapePhoto();
    FitCrop(state, entry);
    EXPECT_EQ(entry.full_crop, (CropRect{500, 0, 2500, 2000}));
}

}  // namespace
}  // namespace kivrano
