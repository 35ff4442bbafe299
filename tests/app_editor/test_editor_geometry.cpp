// The editor's geometry: the maximised frame, the display scale, the crops stored from a cut
// frame, the head-position guide and the editor's format.
#include "app/editor/editor_geometry.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

TEST(MaximisedFrame, PassportFrameOnATallPicture)
{
    // A 1100 x 2200 photo is shown 275 x 550 at (140, 3).
    EXPECT_EQ(MaximisedFrame({140, 3, 415, 553}, kPassportWidth, kPassportHeight),
              (CropRect{140, 101, 415, 454}));
}

TEST(MaximisedFrame, WidePictureAndFormatWithoutSize)
{
    // 550 x 275 at (3, 140): the frame takes the full height, 213 wide, centred.
    EXPECT_EQ(MaximisedFrame({3, 140, 553, 415}, kPassportWidth, kPassportHeight),
              (CropRect{171, 140, 384, 415}));
    EXPECT_EQ(MaximisedFrame({3, 140, 553, 415}, 0, 0), (CropRect{3, 140, 553, 415}));
}

TEST(DisplayScale, WidthOverPhotoWidthTurnedOrPadded)
{
    EXPECT_DOUBLE_EQ(DisplayScale(275, 550, 0, 1100, 2200, false), 0.25);
    EXPECT_DOUBLE_EQ(DisplayScale(550, 275, 1, 1100, 2200, false), 0.25);
    // Padded: 1000 x 800 landscape padded to portrait is shown 428 x 550; the padded picture is
    // printed at the photo's longer side 1000.
    EXPECT_DOUBLE_EQ(DisplayScale(428, 550, 0, 1000, 800, true), 0.55);
    EXPECT_EQ(DisplayScale(275, 550, 0, 0, 0, false), 0);
}

TEST(StoredCrop, FrameBackToPhotoPixelsTruncated)
{
    EXPECT_EQ(FrameToFullCrop({140, 101, 415, 454}, 140, 3, 0.25), (CropRect{0, 392, 1100, 1804}));
    // (10 - 3) / 0.3 = 23.3 and (17 - 3) / 0.3 = 46.7: truncated, not rounded.
    EXPECT_EQ(FrameToFullCrop({10, 10, 17, 20}, 3, 3, 0.3), (CropRect{23, 23, 46, 56}));
    EXPECT_TRUE(FrameToFullCrop({140, 101, 415, 454}, 140, 3, 0).IsEmpty());
    EXPECT_EQ(FullToThumbCrop({0, 392, 1100, 1804}, 90, 1100), (CropRect{0, 32, 90, 147}));
    EXPECT_TRUE(FullToThumbCrop({0, 392, 1100, 1804}, 90, 0).IsEmpty());
}

// A 4000 x 3000 photo shown 550 x 412 at (3, 3), scale 0.1375; its crop (993, 0, 3006, 3000)
// was placed as the frame (139, 3, 416, 415).
TEST(StoredCrop, EditedCropKeepsThePlacedCropAndItsSize)
{
    const CropRect image{3, 3, 553, 415};
    const PlacedFrame placed{{993, 0, 3006, 3000}, {139, 3, 416, 415}, image};
    struct Case {
        const char* what;
        CropRect frame;
        PlacedFrame placed;
        CropRect crop;
    } cases[] = {
        {"untouched", {139, 3, 416, 415}, placed, {993, 0, 3006, 3000}},
        // 7 / 0.1375 = 50.9 photo pixels, rounded; the size stays.
        {"moved", {146, 3, 423, 415}, placed, {1044, 0, 3057, 3000}},
        {"moved onto the right edge", {276, 3, 553, 415}, placed, {1987, 0, 4000, 3000}},
        {"moved onto the left edge", {3, 3, 280, 415}, placed, {0, 0, 2013, 3000}},
        // Sized: each edge truncated, the bottom edge on the picture's edge is the photo's.
        {"sized", {139, 3, 400, 415}, placed, {989, 0, 2887, 3000}},
        {"placed on another picture",
         {139, 3, 416, 415},
         {placed.crop, placed.frame, {}},
         {989, 0, 3003, 3000}},
        {"nothing placed", {139, 3, 416, 415}, {}, {989, 0, 3003, 3000}},
        {"no frame", {}, placed, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditedCrop(c.frame, image, 0.1375, 4000, 3000, c.placed), c.crop) << c.what;
    EXPECT_TRUE(EditedCrop(placed.frame, image, 0, 4000, 3000, placed).IsEmpty());
}

TEST(GuideShape, PassportFrameAtFullSize)
{
    const GuideShape guide = GuideShapeFor({0, 0, 413, 531});
    EXPECT_EQ(guide.oval, (CropRect{35, 35, 377, 460}));
    EXPECT_EQ(guide.radius, 171);
    EXPECT_EQ(guide.line_left, 159);
    EXPECT_EQ(guide.line_right, 254);
    EXPECT_EQ(guide.centre_y, 265);
}

TEST(GuideShape, ScaledFrameTruncatesEachOffset)
{
    // s = 353 / 531 on the maximised frame of the 1100 x 2200 photo.
    const GuideShape guide = GuideShapeFor({140, 101, 415, 454});
    EXPECT_EQ(guide.oval, (CropRect{140 + 23, 101 + 23, 140 + 250, 101 + 305}));
    EXPECT_EQ(guide.radius, 113);
    EXPECT_EQ(guide.line_left, 140 + 105);
    EXPECT_EQ(guide.line_right, 140 + 168);
    EXPECT_EQ(guide.centre_y, 277);
}

AppState SpecialState(int pixel_x, int pixel_y)
{
    AppState state;
    state.mode = FormatMode::SpecialFormat;
    state.settings.special_formats[0] = {"Test", pixel_x, pixel_y, 0, false};
    state.settings.special_format_count = 1;
    state.selected_special_format = 0;
    return state;
}

TEST(EditorFormat, ModesLandscapeAndFreeSize)
{
    int width = 0, height = 0;
    AppState state;
    EditorFormatSize(state, true, width, height);
    EXPECT_EQ(width, kPassportWidth);
    EXPECT_EQ(height, kPassportHeight);

    state = SpecialState(600, 900);
    EditorFormatSize(state, true, width, height);
    EXPECT_EQ(width, 600) << "landscape turns the format only in fixed-format mode";
    state.fixed_format_mode = true;
    EditorFormatSize(state, true, width, height);
    EXPECT_EQ(width, 900);
    EXPECT_EQ(height, 600);

    state = SpecialState(0, 0);
    EditorFormatSize(state, false, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    state.list.free_width = 413;
    state.list.free_height = 531;
    EditorFormatSize(state, false, width, height);
    EXPECT_EQ(width, 413);
    EXPECT_EQ(height, 531);
}

}  // namespace
}  // namespace kivrano
