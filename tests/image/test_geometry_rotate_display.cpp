// Rotation by degrees with hole filling, and the display copy: fitted sizes, reduction windows,
// the last-row fallback of height-limited fits, and interpolated enlargement.
#include "image/picture.h"
#include "tests/image/picture_test_helpers.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using kivrano::CPicture;
using kivrano::test::Coordinates;
using kivrano::test::Grey;
using kivrano::test::Pixels;

namespace {

// The value (0..255) of a channel of the display copy; all tests use grey pictures.
int DisplayLevel(const CPicture& picture, int x, int y)
{
    return picture.DisplayCopy().Row(y)[3 * x];
}

}  // namespace

// ---- rotation by degrees ----

TEST(RotateDegrees, WholeTurnsAndZeroChangeNothing)
{
    for (int degrees : {0, 360, -360, 720}) {
        CPicture picture = Coordinates(6, 4);
        const auto before = Pixels(picture);
        ASSERT_EQ(picture.RotateDegrees(degrees), 0);
        EXPECT_EQ(Pixels(picture), before) << degrees;
    }
}

TEST(RotateDegrees, HalfTurnEitherWayOnOddSidesIsTheQuarterTurnsPair)
{
    CPicture expected = Coordinates(7, 5);
    expected.RotateQuarter(2);
    for (int degrees : {180, -180, 540}) {
        CPicture picture = Coordinates(7, 5);
        ASSERT_EQ(picture.RotateDegrees(degrees), 0);
        EXPECT_EQ(Pixels(picture), Pixels(expected)) << degrees;
    }
}

TEST(RotateDegrees, HalfTurnOnEvenSidesFillsTheUncoveredColumnFromItsNeighbours)
{
    // Centre (2, 1): source column 0 lands at 4, outside, and nothing lands on column 0, which
    // takes the average of its neighbours as the pass fills them.
    CPicture picture;
    picture.CreateBlank(4, 3, Grey(40));
    ASSERT_EQ(picture.RotateDegrees(180), 0);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(picture.GetPixel(1, y), Grey(40));
    // (0, 0): grey (1, 0) and (1, 1), white (0, 1) not yet reached: 335 / 3 = 111. The next
    // two count the values filled before them: (111 + 40 + 40 + 255 + 40) / 5 = 97, then
    // (97 + 40 + 40) / 3 = 59.
    EXPECT_EQ(picture.GetPixel(0, 0), Grey(111));
    EXPECT_EQ(picture.GetPixel(0, 1), Grey(97));
    EXPECT_EQ(picture.GetPixel(0, 2), Grey(59));
}

TEST(RotateDegrees, QuarterTurnKeepsTheSizeWithWhiteCornersAndASoftEdge)
{
    CPicture picture;
    picture.CreateBlank(9, 3, 0x000000);
    ASSERT_EQ(picture.RotateDegrees(90), 0);
    ASSERT_EQ(picture.Width(), 9);
    ASSERT_EQ(picture.Height(), 3);
    // Only the centre 3 x 3 is covered; the parts turned outside are lost.
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x <= 5; ++x)
            EXPECT_EQ(picture.GetPixel(x, y), 0x000000u) << x << "," << y;
    EXPECT_EQ(picture.GetPixel(0, 0), 0xFFFFFFu);
    // Filled values carry the edge along the pass: (6, 0) = 153, (7, 0) = 234, (8, 0) = 248.
    EXPECT_EQ(picture.GetPixel(8, 0), Grey(248));
    // (2, 0): white (1, 0), (1, 1), (2, 1) and black (3, 0), (3, 1): 765 / 5 = 153.
    EXPECT_EQ(picture.GetPixel(2, 0), Grey(153));
    // (1, 1) was filled before (2, 1) with (7 * 255 + 153) / 8 = 242, and (2, 1) counts it:
    // (255 + 153 + 0 + 242 + 0 + 255 + 255 + 0) / 8 = 145.
    EXPECT_EQ(picture.GetPixel(1, 1), Grey(242));
    EXPECT_EQ(picture.GetPixel(2, 1), Grey(145));
}

TEST(RotateDegrees, PositiveAnglesTurnClockwiseOnTheScreen)
{
    CPicture picture;
    picture.CreateBlank(11, 11, Grey(128));
    picture.SetPixel(8, 5, 0x0000FF);  // right of the centre (5, 5)
    ASSERT_EQ(picture.RotateDegrees(90), 0);
    EXPECT_EQ(picture.GetPixel(5, 8), 0x0000FFu);  // now below it
    ASSERT_EQ(picture.RotateDegrees(-45), 0);
    // Back 45 degrees: (0, 3) turns to (round(2.12), round(2.12)) = (2, 2) from the centre.
    EXPECT_EQ(picture.GetPixel(7, 7), 0x0000FFu);
}

TEST(RotateDegrees, EmptyPictureFailsAndTheDisplayCopyIsDiscarded)
{
    CPicture empty;
    EXPECT_EQ(empty.RotateDegrees(10), 1);

    CPicture picture = Coordinates(20, 10);
    ASSERT_EQ(picture.ScaleDisplayCopy(10, 10), 0);
    ASSERT_FALSE(picture.DisplayCopy().IsEmpty());
    ASSERT_EQ(picture.RotateDegrees(3), 0);
    EXPECT_TRUE(picture.DisplayCopy().IsEmpty());
}

// ---- display copy ----

struct DisplaySizeCase {
    int width, height, boxWidth, boxHeight;
    int expectedWidth, expectedHeight;
};

class DisplaySizeTest : public testing::TestWithParam<DisplaySizeCase> {};

TEST_P(DisplaySizeTest, FitsTheBox)
{
    const DisplaySizeCase& c = GetParam();
    CPicture picture;
    picture.CreateBlank(c.width, c.height, Grey(90));
    ASSERT_EQ(picture.ScaleDisplayCopy(c.boxWidth, c.boxHeight), 0);
    EXPECT_EQ(picture.DisplayCopy().width, c.expectedWidth);
    EXPECT_EQ(picture.DisplayCopy().height, c.expectedHeight);
    EXPECT_EQ(DisplayLevel(picture, c.expectedWidth - 1, c.expectedHeight - 1), 90);
    EXPECT_EQ(picture.Width(), c.width);  // the picture itself is untouched
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, DisplaySizeTest,
    testing::Values(DisplaySizeCase{100, 100, 300, 200, 200, 200},  // enlarged
                    DisplaySizeCase{1000, 500, 300, 200, 300, 150},
                    DisplaySizeCase{500, 1000, 300, 200, 100, 200},
                    DisplaySizeCase{640, 480, 640, 900, 640, 480},  // same width: a plain copy
                    DisplaySizeCase{2, 4, 2, 3, 1, 3},
                    DisplaySizeCase{1000, 1, 100, 100, 100, 1},  // never a side of 0
                    DisplaySizeCase{1, 1000, 100, 10, 1, 10}),   // and never past the box
    [](const auto& info) {
        const DisplaySizeCase& c = info.param;
        return std::to_string(c.width) + "x" + std::to_string(c.height) + "_in_" +
               std::to_string(c.boxWidth) + "x" + std::to_string(c.boxHeight);
    });

TEST(DisplayCopy, ReductionCountsTheSampleTwiceIncludingTheFirstRowAndColumn)
{
    // Level 10x + 40y; factor 2, so each copy pixel averages a 2 x 2 block, its top-left twice.
    CPicture picture;
    picture.CreateBlank(4, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.SetPixel(x, y, Grey(10 * x + 40 * y));
    ASSERT_EQ(picture.ScaleDisplayCopy(2, 2), 0);
    EXPECT_EQ(DisplayLevel(picture, 0, 0), (0 + 0 + 10 + 40 + 50) / 5);
    EXPECT_EQ(DisplayLevel(picture, 1, 0), (20 + 20 + 30 + 60 + 70) / 5);
    EXPECT_EQ(DisplayLevel(picture, 1, 1), (200 + 110 + 140 + 150) / 5);
}

TEST(DisplayCopy, HeightLimitedFitTakesTheLastRowWhenTheWindowFallsBelowThePicture)
{
    // 2 x 4 into 2 x 3: the copy is 1 x 3 and its rows are sampled with the horizontal factor 2,
    // so copy row 2 would average source rows 4 and 5, neither of which exists.
    CPicture picture;
    picture.CreateBlank(2, 4, 0);
    const int levels[4][2] = {{0, 6}, {12, 18}, {24, 30}, {30, 90}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            picture.SetPixel(x, y, Grey(levels[y][x]));
    ASSERT_EQ(picture.ScaleDisplayCopy(2, 3), 0);
    ASSERT_EQ(picture.DisplayCopy().height, 3);
    EXPECT_EQ(DisplayLevel(picture, 0, 1), (2 * 24 + 30 + 30 + 90) / 5);
    EXPECT_EQ(DisplayLevel(picture, 0, 2), (2 * 30 + 90) / 3);
}

namespace {
std::vector<bool> busyCalls;
void RecordBusy(bool busy)
{
    busyCalls.push_back(busy);
}
}  // namespace

TEST(DisplayCopy, EnlargementInterpolatesAlongRowsThenBetweenRowsUnderTheBusyCallback)
{
    // 2 x 2 into 8 x 8: factor 4, source pixels land on rows and columns 0 and 4.
    CPicture picture;
    picture.CreateBlank(2, 2, Grey(200));
    picture.SetPixel(0, 0, Grey(0));
    busyCalls.clear();
    ASSERT_EQ(picture.ScaleDisplayCopy(8, 8, RecordBusy), 0);
    EXPECT_EQ(busyCalls, (std::vector<bool>{true, false}));
    // Along row 0 each filled pixel is the left neighbour of the next: 50, (2 * 50 + 200) / 3,
    // (100 + 200) / 2, then copies of the last received pixel.
    const int row0[8] = {0, 50, 100, 150, 200, 200, 200, 200};
    // Down column 0 the empty rows blend rows 0 and 4 by distance; below row 4 they copy it.
    const int column0[8] = {0, 50, 100, 150, 200, 200, 200, 200};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(DisplayLevel(picture, i, 0), row0[i]) << "column " << i;
        EXPECT_EQ(DisplayLevel(picture, 0, i), column0[i]) << "row " << i;
    }
    EXPECT_EQ(DisplayLevel(picture, 2, 2), (100 * 2 + 200 * 2) / 4);

    busyCalls.clear();
    ASSERT_EQ(picture.ScaleDisplayCopy(1, 1, RecordBusy), 0);  // reductions are quick
    EXPECT_TRUE(busyCalls.empty());
}

TEST(DisplayCopy, IsReusedWhileItsSizeFitsAndDroppedForEmptyBoxes)
{
    CPicture picture;
    picture.CreateBlank(100, 50, Grey(10));
    ASSERT_EQ(picture.ScaleDisplayCopy(50, 50), 0);
    picture.Fill(Grey(250));
    ASSERT_EQ(picture.ScaleDisplayCopy(50, 40), 0);  // still 50 x 25: the old copy is kept
    EXPECT_EQ(DisplayLevel(picture, 0, 0), 10);
    ASSERT_EQ(picture.ScaleDisplayCopy(40, 40), 0);  // 40 x 20: made again
    EXPECT_EQ(DisplayLevel(picture, 0, 0), 250);

    EXPECT_EQ(picture.ScaleDisplayCopy(0, 40), 1);
    EXPECT_TRUE(picture.DisplayCopy().IsEmpty());
    CPicture empty;
    EXPECT_EQ(empty.ScaleDisplayCopy(40, 40), 1);
}
