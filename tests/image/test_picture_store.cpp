// The pixel store and the small pixel edits: layout, clipping of Paste and CropInto, fills.
#include "image/picture.h"

#include <gtest/gtest.h>

using kivrano::CPicture;

namespace {

// A picture whose pixel (x, y) has the colour 0x00BBGGRR with red = x, green = y, blue = 7.
CPicture Gradient(int width, int height)
{
    CPicture picture;
    picture.CreateBlank(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, 0x070000u | (y << 8) | x);
    return picture;
}

}  // namespace

TEST(PictureStore, RowsArePaddedToFourBytesAndStoredTopDown)
{
    CPicture picture;
    ASSERT_EQ(picture.CreateBlank(5, 3, 0x0000FF), 0);
    EXPECT_EQ(picture.Stride(), 16u);
    EXPECT_EQ(picture.PixelAddress(0, 1) - picture.PixelAddress(0, 0), 16);
    // Red in the lowest byte of the colour value is the third byte of the pixel.
    EXPECT_EQ(picture.PixelAddress(4, 2)[2], 0xFF);
    EXPECT_EQ(picture.PixelAddress(4, 2)[0], 0x00);
    EXPECT_EQ(picture.GetPixel(4, 2), 0x0000FFu);
}

TEST(PictureStore, CreateBlankRefusesEmptyAndHugeSizes)
{
    CPicture picture;
    EXPECT_EQ(picture.CreateBlank(0, 10), 1);
    EXPECT_EQ(picture.CreateBlank(20000, 20000), 1);  // 400 megapixels: above the cap
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.Width(), 0);
}

TEST(PictureStore, PasteWithNegativeXCopiesOnlyTheOverlap)
{
    CPicture target;
    target.CreateBlank(8, 4, 0xFFFFFF);
    const CPicture source = Gradient(12, 2);
    target.Paste(source, -10, 1);
    EXPECT_EQ(target.GetPixel(0, 1), source.GetPixel(10, 0));
    EXPECT_EQ(target.GetPixel(1, 2), source.GetPixel(11, 1));
    EXPECT_EQ(target.GetPixel(2, 1), 0xFFFFFFu);
    EXPECT_EQ(target.GetPixel(0, 0), 0xFFFFFFu);

    CPicture untouched;
    untouched.CreateBlank(8, 4, 0xFFFFFF);
    untouched.Paste(source, 8, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(untouched.GetPixel(x, y), 0xFFFFFFu);
}

TEST(PictureStore, CropIntoEmptyTargetPastTheRightEdgeLeavesWhiteColumns)
{
    const CPicture source = Gradient(10, 10);
    CPicture target;
    source.CropInto(target, 7, 2, 5, 3);
    ASSERT_EQ(target.Width(), 5);
    ASSERT_EQ(target.Height(), 3);
    EXPECT_EQ(target.GetPixel(0, 0), source.GetPixel(7, 2));
    EXPECT_EQ(target.GetPixel(2, 2), source.GetPixel(9, 4));
    EXPECT_EQ(target.GetPixel(3, 0), 0xFFFFFFu);
    EXPECT_EQ(target.GetPixel(4, 2), 0xFFFFFFu);
}

TEST(PictureStore, ReplaceColourChangesExactMatchesOnly)
{
    CPicture picture = Gradient(4, 4);
    const auto hit = picture.GetPixel(2, 3);
    picture.ReplaceColour(hit, 0x123456);
    EXPECT_EQ(picture.GetPixel(2, 3), 0x123456u);
    EXPECT_EQ(picture.GetPixel(3, 2), 0x070203u);
}
