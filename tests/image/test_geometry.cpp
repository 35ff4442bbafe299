// Quarter turns, resampling windows, doubling and fitting: sizes, exact pixel values on small
// hand-computed fixtures, and refusals that leave the picture untouched.
#include "image/geometry/resample.h"
#include "image/picture.h"
#include "tests/image/picture_test_helpers.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using kivrano::CPicture;
using kivrano::test::Coordinates;
using kivrano::test::Pixels;

namespace {

// red = x * x and green = y * y, so a window's average tells which columns and rows it covered.
CPicture Squares(int width, int height)
{
    // CreateBlank fills with 0 first, then every pixel is overwritten with 0x32 in the high byte,
    // y * y in the middle byte and x * x in the low byte. A square fits in a byte only up to 15,
    // so every fixture built from this stays at most 15 wide and 15 high.
    CPicture picture;
    picture.CreateBlank(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, 0x320000u | static_cast<std::uint32_t>(y * y) << 8 | (x * x));
    return picture;
}

// Truncated integer mean of i * i over the inclusive range, matching the resampler's truncated
// averages. For example, 0 to 2 gives (0 + 1 + 4) / 3 = 1.
int MeanOfSquares(int from, int to)
{
    int sum = 0;
    for (int i = from; i <= to; ++i)
        sum += i * i;
    return sum / (to - from + 1);
}

}  // namespace

// ---- quarter turns ----

struct TurnCase {
    // Clockwise quarter turns to apply. Only 0 to 3 are accepted, as the refusal test below shows.
    int quarterTurns;
    int width, height;  // expected result size of a 5 x 3 source
    // Where the source's top-left (0, 0) and top-right (4, 0) pixels end up.
    int topLeftX, topLeftY, topRightX, topRightY;
};

class RotateQuarterTest : public testing::TestWithParam<TurnCase> {};

// The checks below expect 0x640000 at (0, 0) and 0x640004 at (4, 0) of the 5 x 3 source. Following
// both corners shows where the picture went and whether it was mirrored. After one turn the top
// edge becomes the column x = 2, running from y = 0 down to y = 4.
TEST_P(RotateQuarterTest, MovesCornersClockwise)
{
    const TurnCase& c = GetParam();
    CPicture picture = Coordinates(5, 3);
    // RotateQuarter returns 0 when it turns the picture and 1 when it refuses, as the tests below
    // rely on.
    ASSERT_EQ(picture.RotateQuarter(c.quarterTurns), 0);
    ASSERT_EQ(picture.Width(), c.width);
    ASSERT_EQ(picture.Height(), c.height);
    EXPECT_EQ(picture.GetPixel(c.topLeftX, c.topLeftY), 0x640000u);
    EXPECT_EQ(picture.GetPixel(c.topRightX, c.topRightY), 0x640004u);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, RotateQuarterTest,
    testing::Values(TurnCase{0, 5, 3, 0, 0, 4, 0}, TurnCase{1, 3, 5, 2, 0, 2, 4},
                    TurnCase{2, 5, 3, 4, 2, 0, 2}, TurnCase{3, 3, 5, 0, 4, 0, 0}),
    [](const auto& info) { return "q" + std::to_string(info.param.quarterTurns); });

// Four single turns, a turn plus three, and two single turns against one half turn must all agree
// pixel for pixel. The 7 x 4 size is not square, so a wrong swap of width and height would show.
TEST(RotateQuarter, TurnsComposeToTheWholeTurn)
{
    const CPicture original = Coordinates(7, 4);
    CPicture picture;
    picture.CopyFrom(original);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(picture.RotateQuarter(1), 0);
    EXPECT_EQ(Pixels(picture), Pixels(original));

    // These return values are not checked. After the pair, picture must equal the original again,
    // which the half-turn comparison below starts from.
    picture.RotateQuarter(1);
    picture.RotateQuarter(3);
    EXPECT_EQ(Pixels(picture), Pixels(original));

    CPicture half;
    half.CopyFrom(original);
    half.RotateQuarter(2);
    picture.RotateQuarter(1);
    picture.RotateQuarter(1);
    EXPECT_EQ(Pixels(picture), Pixels(half));
    // Guards against a half turn that leaves the picture unchanged, which would let the previous
    // check pass trivially.
    EXPECT_NE(Pixels(half), Pixels(original));
}

// Out-of-range turn counts are refused by both RotateQuarter and TurnAndResample, and no refusal
// changes the pixels or the size.
TEST(RotateQuarter, RefusesTurnsOutsideTheRangeAndEmptyPictures)
{
    CPicture picture = Coordinates(5, 3);
    const auto before = Pixels(picture);
    EXPECT_EQ(picture.RotateQuarter(4), 1);
    EXPECT_EQ(picture.RotateQuarter(-1), 1);
    EXPECT_EQ(picture.TurnAndResample(5, 10), 1);
    EXPECT_EQ(Pixels(picture), before);
    EXPECT_EQ(picture.Width(), 5);

    // A default-constructed picture is empty. Turning or scaling it returns 1 and leaves it empty.
    CPicture empty;
    EXPECT_EQ(empty.RotateQuarter(1), 1);
    EXPECT_EQ(empty.ScaleLongSide(10), 1);
    EXPECT_TRUE(empty.IsEmpty());
}

// ---- resampling ----

TEST(ScaleLongSide, TheSameLongSideReproducesThePicture)
{
    // A long side equal to the current one (13 of 13, a step of 1) and a long side of 0 both keep
    // every pixel. With a step of 1 each result pixel is its own single sample.
    CPicture picture = Squares(13, 9);
    const auto before = Pixels(picture);
    ASSERT_EQ(picture.ScaleLongSide(13), 0);
    EXPECT_EQ(Pixels(picture), before);
    ASSERT_EQ(picture.ScaleLongSide(0), 0);
    EXPECT_EQ(Pixels(picture), before);
}

struct SizeCase {
    // Source size, turns and requested long side, then the size expected after the turn.
    int width, height, quarterTurns, longSide;
    int expectedWidth, expectedHeight;
};

class ResampleSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ResampleSizeTest, LongSideAndTruncatedShortSide)
{
    const SizeCase& c = GetParam();
    CPicture picture;
    // A uniform fill stays uniform under any averaging, so the far corner of the result must still
    // be 0x808080.
    ASSERT_EQ(picture.CreateBlank(c.width, c.height, 0x808080), 0);
    ASSERT_EQ(picture.TurnAndResample(c.quarterTurns, c.longSide), 0);
    EXPECT_EQ(picture.Width(), c.expectedWidth);
    EXPECT_EQ(picture.Height(), c.expectedHeight);
    EXPECT_EQ(picture.GetPixel(c.expectedWidth - 1, c.expectedHeight - 1), 0x808080u);
}

// The step is the source's long side divided by the requested one. The other side is divided by
// that step, truncated, and kept at least 1; the turn then swaps the sides when it is odd. For 10
// x 4 at 25 the step is 0.4, and 4 / 0.4 = 10.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ResampleSizeTest,
    testing::Values(SizeCase{1000, 500, 0, 100, 100, 50}, SizeCase{1000, 500, 1, 100, 50, 100},
                    SizeCase{500, 1000, 0, 100, 50, 100}, SizeCase{500, 1000, 3, 100, 100, 50},
                    SizeCase{640, 640, 1, 99, 99, 99},
                    SizeCase{300, 200, 0, 7, 7, 4},   // 200 / (300 / 7) = 4.67
                    SizeCase{10, 4, 0, 25, 25, 10},   // enlargement repeats samples
                    SizeCase{1000, 1, 0, 10, 10, 1},  // the short side never drops to 0
                    SizeCase{1, 1000, 1, 10, 10, 1}),
    [](const auto& info) {
        const SizeCase& c = info.param;
        return std::to_string(c.width) + "x" + std::to_string(c.height) + "_q" +
               std::to_string(c.quarterTurns) + "_n" + std::to_string(c.longSide);
    });

// Which source columns and rows a result pixel averages, for each window size.
struct WindowCase {
    int width, height, quarterTurns, longSide;
    int resultX, resultY;
    // Inclusive ranges of columns and rows, in the unturned source, whose squares the result pixel
    // should average.
    int columnsFrom, columnsTo, rowsFrom, rowsTo;
};

class ResampleWindowTest : public testing::TestWithParam<WindowCase> {};

TEST_P(ResampleWindowTest, AveragesTheClippedWindowAroundTheSample)
{
    const WindowCase& c = GetParam();
    // The low byte averages x * x over the window's columns and the middle byte averages y * y
    // over its rows, so each byte checks one axis of the window on its own.
    CPicture picture = Squares(c.width, c.height);
    ASSERT_EQ(picture.TurnAndResample(c.quarterTurns, c.longSide), 0);
    const std::uint32_t pixel = picture.GetPixel(c.resultX, c.resultY);
    EXPECT_EQ(static_cast<int>(pixel & 0xFF), MeanOfSquares(c.columnsFrom, c.columnsTo));
    EXPECT_EQ(static_cast<int>(pixel >> 8 & 0xFF), MeanOfSquares(c.rowsFrom, c.rowsTo));
    // Every source pixel has 0x32 in the high byte, so the average is 0x32 too. Comparing the
    // whole shifted value also shows that nothing spilled above that byte.
    EXPECT_EQ(static_cast<int>(pixel >> 16), 0x32);
}

// For 15 x 15 at 3 the step is 5. Result (1, 2) samples source (5, 10) and takes two samples
// either side, so it covers columns 3 to 7 and rows 8 to 12. At a step of 3.75, result (3, 1)
// samples (11, 3), each coordinate truncated, with one sample either side.
INSTANTIATE_TEST_SUITE_P(
    Windows, ResampleWindowTest,
    testing::Values(
        // step 5: 5 x 5, clipped at the top-left corner and complete inside
        WindowCase{15, 15, 0, 3, 0, 0, 0, 2, 0, 2}, WindowCase{15, 15, 0, 3, 1, 2, 3, 7, 8, 12},
        // step 3.75: 3 x 3
        WindowCase{15, 10, 0, 4, 3, 1, 10, 12, 2, 4},
        // step 3 exactly: 3 x 3, clipped at the right edge after clamping the sample
        WindowCase{15, 6, 0, 5, 4, 0, 11, 13, 0, 1},
        // step 2.5: 2 x 2 to the right and down
        WindowCase{15, 10, 0, 6, 3, 3, 7, 8, 7, 8},
        // step 1.5: the nearest sample alone
        WindowCase{15, 9, 0, 10, 3, 5, 4, 4, 7, 7},
        // one turn: result (x, y) samples grid (y, x) mirrored down the rows, 5 x 5
        WindowCase{15, 15, 1, 3, 0, 1, 3, 7, 12, 14},
        // three turns: mirrored across the columns
        WindowCase{15, 15, 3, 3, 2, 0, 12, 14, 8, 12}),
    [](const auto& info) {
        const WindowCase& c = info.param;
        return std::to_string(c.width) + "x" + std::to_string(c.height) + "_q" +
               std::to_string(c.quarterTurns) + "_n" + std::to_string(c.longSide) + "_at" +
               std::to_string(c.resultX) + "_" + std::to_string(c.resultY);
    });

// The source is given as a brace list of the byte array, 6, a 2 x 1 size and true. With one turn
// and a long side of 0, the two pixels end up stacked, 1 wide and 2 high.
TEST(TurnAndResample, ReadsRedFirstSourcesWithoutAnIntermediatePicture)
{
    // Two red-green-blue pixels side by side, as a RAW file stores them.
    const std::uint8_t rgb[] = {10, 20, 30, 200, 210, 220};
    kivrano::PixelStore out;
    ASSERT_TRUE(kivrano::TurnAndResampleInto({rgb, 6, 2, 1, true}, 1, 0, out));
    ASSERT_EQ(out.width, 1);
    ASSERT_EQ(out.height, 2);
    // Row(0) holds the left source pixel, because a clockwise turn of a one-row strip puts its
    // first pixel on top. Bytes 0 and 2 show the red and blue bytes swapped into the store's
    // order.
    EXPECT_EQ(out.Row(0)[0], 30);  // blue first in the store
    EXPECT_EQ(out.Row(0)[2], 10);
    EXPECT_EQ(out.Row(1)[0], 220);

    // A long side of 300,000,000 is refused. out, which held the 1 x 2 result from above, is then
    // left empty rather than keeping that result.
    EXPECT_FALSE(kivrano::TurnAndResampleInto({rgb, 6, 2, 1, true}, 0, 300'000'000, out));
    EXPECT_TRUE(out.IsEmpty());
}

// ---- doubling ----

TEST(DoubleSize, OnePixelBecomesFourCopies)
{
    // A single pixel has no neighbour to interpolate with, so all four results are copies.
    CPicture picture;
    picture.CreateBlank(1, 1, 0x345678);
    ASSERT_EQ(picture.DoubleSize(), 0);
    ASSERT_EQ(picture.Width(), 2);
    ASSERT_EQ(picture.Height(), 2);
    EXPECT_EQ(Pixels(picture), std::vector<std::uint32_t>(4, 0x345678u));
}

TEST(DoubleSize, HalvesEachByteBeforeAddingAndCopiesTheLastRowAndColumn)
{
    CPicture picture;
    picture.CreateBlank(2, 2, 0);
    picture.SetPixel(0, 0, 0xFFFFFF);
    picture.SetPixel(1, 0, 0xFF0001);
    picture.SetPixel(0, 1, 0x0000FF);
    picture.SetPixel(1, 1, 0x102030);
    ASSERT_EQ(picture.DoubleSize(), 0);
    ASSERT_EQ(picture.Width(), 4);
    ASSERT_EQ(picture.Height(), 4);
    // Even rows and columns keep the source pixels. Between two of them each byte is a / 2 + b /
    // 2, so 255 and 255 give 127 + 127 = 254. Odd rows come from the even rows already filled in:
    // (1, 1) combines 0xFE7F7F and 0x081097 into 0x7F + 0x04 = 0x83, 0x3F + 0x08 = 0x47 and 0x3F +
    // 0x4B = 0x8A.
    const std::vector<std::uint32_t> expected = {
        0xFFFFFF, 0xFE7F7F, 0xFF0001, 0xFF0001,  // 255 and 255 give 254; 255 and 1 give 127
        0x7F7FFE, 0x83478A, 0x871018, 0x871018,  // midpoints of the even rows above and below
        0x0000FF, 0x081097, 0x102030, 0x102030,
        0x0000FF, 0x081097, 0x102030, 0x102030,  // the last row copies the one above
    };
    EXPECT_EQ(Pixels(picture), expected);
}

// ---- fitting ----

struct FitCase {
    const char* name;
    int width, height, boxWidth, boxHeight;
    // cover fills the box instead of fitting inside it, exact makes the result the box size, and
    // force also resizes pictures that already fit inside the box.
    bool cover, exact, force;
    int expectedWidth, expectedHeight;
};

class FitSizeTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitSizeTest, ResultSize)
{
    const FitCase& c = GetParam();
    CPicture picture;
    picture.CreateBlank(c.width, c.height, 0x204060);
    ASSERT_EQ(picture.Fit(c.boxWidth, c.boxHeight, c.cover, c.exact, c.force), 0);
    EXPECT_EQ(picture.Width(), c.expectedWidth);
    EXPECT_EQ(picture.Height(), c.expectedHeight);
}

// ContainTall truncates 300 / 9 = 33.3 to 33, and the forced contain expects 80 * 412 / 100 =
// 329.6 truncated to 329. Cover scales until the shorter side reaches the box: 1000 x 500 needs a
// step of 5 and gives 200 x 100, while 30 x 10 grows tenfold to 300 x 100.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FitSizeTest,
    testing::Values(
        FitCase{"ContainWide", 1000, 500, 100, 100, false, false, false, 100, 50},
        FitCase{"ContainTall", 300, 900, 100, 100, false, false, false, 33, 100},
        FitCase{"ContainDoublesThreeTimes", 100, 80, 412, 400, false, false, true, 412, 329},
        FitCase{"ContainWithoutForceLeavesSmallPictures", 100, 80, 412, 400, false, false, false,
                100, 80},
        FitCase{"CoverWide", 1000, 500, 100, 100, true, false, false, 200, 100},
        FitCase{"CoverDoublesUntilBothSidesReach", 30, 10, 100, 100, true, false, true, 300, 100},
        FitCase{"CoverExact", 1000, 500, 100, 100, true, true, false, 100, 100},
        FitCase{"ContainExactForced", 10, 5, 64, 64, false, true, true, 64, 64}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// 1000 x 500 contained in 100 x 100 gives 100 x 50. The 50 spare rows split evenly into 25 white
// rows above and 25 below, checked at both edge columns.
TEST(Fit, ContainExactPadsWithWhiteRowsAboveAndBelow)
{
    CPicture picture;
    picture.CreateBlank(1000, 500, 0x204060);
    ASSERT_EQ(picture.Fit(100, 100, false, true, false), 0);
    ASSERT_EQ(picture.Width(), 100);
    ASSERT_EQ(picture.Height(), 100);
    for (int y = 0; y < 100; ++y) {
        const std::uint32_t expected = y < 25 || y >= 75 ? 0xFFFFFFu : 0x204060u;
        ASSERT_EQ(picture.GetPixel(0, y), expected) << "row " << y;
        ASSERT_EQ(picture.GetPixel(99, y), expected) << "row " << y;
    }
}

TEST(Fit, ContainExactPadsColumnsOnBothSidesOfATallPicture)
{
    CPicture picture;
    picture.CreateBlank(50, 100, 0x204060);
    // force is needed because 50 x 100 already fits the box. Its height equals the box, and the 31
    // spare columns split with the smaller part on the left, so the picture spans columns 15 to
    // 64.
    ASSERT_EQ(picture.Fit(81, 100, false, true, true), 0);
    // 50 x 100 in an 81-pixel box: 15 white columns left, 16 right.
    EXPECT_EQ(picture.GetPixel(14, 50), 0xFFFFFFu);
    EXPECT_EQ(picture.GetPixel(15, 50), 0x204060u);
    EXPECT_EQ(picture.GetPixel(64, 50), 0x204060u);
    EXPECT_EQ(picture.GetPixel(65, 50), 0xFFFFFFu);
}

TEST(Fit, CoverExactCutsTheCentredColumns)
{
    // Covering 100 x 100 brings 250 x 125 to the same 200 x 100 as ScaleLongSide(200), then keeps
    // the middle 100 columns. Fitted column x must therefore equal scaled column x + 50, checked
    // every 7 columns and 9 rows.
    const CPicture original = Coordinates(250, 125);
    CPicture scaled, fitted;
    scaled.CopyFrom(original);
    fitted.CopyFrom(original);
    ASSERT_EQ(scaled.ScaleLongSide(200), 0);  // 200 x 100
    ASSERT_EQ(fitted.Fit(100, 100, true, true, false), 0);
    ASSERT_EQ(fitted.Width(), 100);
    ASSERT_EQ(fitted.Height(), 100);
    for (int y = 0; y < 100; y += 9)
        for (int x = 0; x < 100; x += 7)
            ASSERT_EQ(fitted.GetPixel(x, y), scaled.GetPixel(x + 50, y)) << x << "," << y;
    // The fitted corner differs from the uncut left edge, showing that the cut does not start at
    // column 0.
    EXPECT_NE(fitted.GetPixel(0, 0), scaled.GetPixel(0, 0));
}

TEST(Fit, FitSquareIsAForcedContain)
{
    // Below the box size FitSquare still enlarges, like Fit with force set. Above it, 240 x 180
    // shrinks to 180 x 135.
    CPicture small = Coordinates(10, 5);
    ASSERT_EQ(small.FitSquare(180), 0);  // doubled to 320 x 160, then 180 x 90
    EXPECT_EQ(small.Width(), 180);
    EXPECT_EQ(small.Height(), 90);

    CPicture large = Coordinates(240, 180);
    ASSERT_EQ(large.FitSquare(180), 0);
    EXPECT_EQ(large.Width(), 180);
    EXPECT_EQ(large.Height(), 135);
}

TEST(Fit, RefusesBoxesWithoutAreaAndResultsAboveTheCap)
{
    // Each refusal below returns 1 and leaves the 10 x 1 strip exactly as it was, width included.
    CPicture picture = Coordinates(10, 1);
    const auto before = Pixels(picture);
    EXPECT_EQ(picture.Fit(0, 100, false, false, true), 1);
    EXPECT_EQ(picture.Fit(100, -5, true, true, true), 1);
    // Covering 100000 x 100000 with a 10 x 1 strip would need billions of pixels.
    EXPECT_EQ(picture.Fit(100000, 100000, true, false, true), 1);
    EXPECT_EQ(picture.Fit(30000, 30000, false, true, true), 1);  // the exact box alone is too big
    EXPECT_EQ(Pixels(picture), before);
    EXPECT_EQ(picture.Width(), 10);

    CPicture empty;
    EXPECT_EQ(empty.FitSquare(180), 1);
    EXPECT_TRUE(empty.IsEmpty());
}

// ---- degenerate pictures and extreme arguments ----

TEST(Geometry, TinyAndStripPicturesGetDefinedResultsFromEveryOperation)
{
    // The sizes are single pixels, one-pixel strips in both directions and a strip 150 times wider
    // than high. Each operation works on a fresh copy from the lambda, so no result carries over
    // into the next check.
    const int sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {2, 3}, {300, 2}};
    for (const auto& size : sizes) {
        const CPicture original = Coordinates(size[0], size[1]);
        auto fresh = [&] {
            CPicture picture;
            picture.CopyFrom(original);
            return picture;
        };
        const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        // For every turn and long side, including long sides beyond the source, the longer result
        // side must equal n and the shorter side must stay at least 1.
        for (int q = 0; q < 4; ++q)
            for (int n : {1, 2, 3, 50}) {
                CPicture picture = fresh();
                ASSERT_EQ(picture.TurnAndResample(q, n), 0) << where;
                EXPECT_EQ(std::max(picture.Width(), picture.Height()), n) << where << " n " << n;
                EXPECT_GE(std::min(picture.Width(), picture.Height()), 1) << where;
            }
        for (int box : {1, 2, 5, 300})
            for (int flags = 0; flags < 8; ++flags) {
                const bool cover = flags & 1, exact = flags & 2;
                CPicture picture = fresh();
                ASSERT_EQ(picture.Fit(box, box + 1, cover, exact, flags & 4), 0) << where;
                // Without force, a picture is resized only if one of its sides exceeds the box;
                // otherwise its size must stay. Exact results take the box size, contained results
                // lie within it, and covered non-exact results only have to succeed.
                const bool fitted = flags & 4 || box < size[0] || box + 1 < size[1];
                if (!fitted) {
                    EXPECT_EQ(picture.Width(), size[0]) << where;
                    EXPECT_EQ(picture.Height(), size[1]) << where;
                } else if (exact) {
                    EXPECT_EQ(picture.Width(), box) << where;
                    EXPECT_EQ(picture.Height(), box + 1) << where;
                } else if (!cover) {
                    EXPECT_LE(picture.Width(), box) << where;
                    EXPECT_LE(picture.Height(), box + 1) << where;
                }
            }
        // Any degree value, including INT32_MIN and INT32_MAX, must succeed and keep the picture's
        // size.
        for (int degrees : {1, 45, 90, -90, 179, -180, INT32_MIN, INT32_MAX}) {
            CPicture picture = fresh();
            ASSERT_EQ(picture.RotateDegrees(degrees), 0) << where;
            EXPECT_EQ(picture.Width(), size[0]);
            EXPECT_EQ(picture.Height(), size[1]);
        }
        for (int box : {1, 2, 9, 1000}) {
            CPicture picture = fresh();
            // After ScaleDisplayCopy, DisplayCopy must be at least 1 wide and at most the larger
            // of 3 and the source height high.
            ASSERT_EQ(picture.ScaleDisplayCopy(box, 3), 0) << where;
            EXPECT_GE(picture.DisplayCopy().width, 1);
            EXPECT_LE(picture.DisplayCopy().height, std::max(3, size[1])) << where;
        }
        CPicture doubled = fresh();
        // Doubling must succeed even on one-pixel sides and exactly doubles the width.
        ASSERT_EQ(doubled.DoubleSize(), 0);
        EXPECT_EQ(doubled.Width(), 2 * size[0]);
    }
}

namespace {

// Turning and resampling written out per result pixel, as the reference for the tiled and
// nearest-sample paths.
CPicture ReferenceTurnAndResample(const CPicture& source, int q, int n)
{
    // e is the source step per result pixel. With n = 0 it stays 1 and the grid keeps the source
    // size, so only the turn applies. For 300 x 200 at 7, e = 42.86 and the grid is 7 x 4.
    const int W = source.Width(), H = source.Height();
    double e = 1;
    int gridWidth = W, gridHeight = H;
    if (n > 0) {
        e = static_cast<double>(W >= H ? W : H) / n;
        gridWidth = W > H ? n : W == H ? n : std::max(1, static_cast<int>(W / e));
        gridHeight = W > H ? std::max(1, static_cast<int>(H / e)) : n;
    }
    const bool odd = q % 2 != 0;
    CPicture result;
    // Odd turns swap the grid's sides to give the result's size.
    result.CreateBlank(odd ? gridHeight : gridWidth, odd ? gridWidth : gridHeight, 0);
    // The window depends on the step. From 5 upward it takes two samples either side, from 3 one
    // either side, and from 2 the sample plus the next one to the right and down. Below 2 it takes
    // the sample alone.
    const int low = e >= 5 ? -2 : e >= 3 ? -1 : 0;
    const int high = e >= 5 ? 2 : e >= 2 ? 1 : 0;
    for (int y = 0; y < result.Height(); ++y)
        for (int x = 0; x < result.Width(); ++x) {
            // For odd turns the result's x runs along the grid's rows, so a and b swap.
            const int a = odd ? y : x, b = odd ? x : y;
            // Sample positions are truncated and clamped to the last column or row. At e = 0.4,
            // for example, result 7 samples source 2.
            const int u = std::min(static_cast<int>(a * e), W - 1);
            const int v = std::min(static_cast<int>(b * e), H - 1);
            // Every window contains (u, v), which is always in range, so count ends at least 1 and
            // the division below is defined.
            unsigned sum[3] = {0, 0, 0}, count = 0;
            for (int dv = low; dv <= high; ++dv)
                for (int du = low; du <= high; ++du) {
                    const int gu = u + du, gv = v + dv;
                    if (gu < 0 || gu >= W || gv < 0 || gv >= H)
                        continue;
                    // Grid cells are in unturned coordinates and are mirrored here. Two and three
                    // turns mirror the columns, and one and two turns mirror the rows; with the
                    // swap above, this gives the clockwise turns.
                    const int sx = q == 2 || q == 3 ? W - 1 - gu : gu;
                    const int sy = q == 1 || q == 2 ? H - 1 - gv : gv;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += source.PixelAddress(sx, sy)[c];
                    ++count;
                }
            for (int c = 0; c < 3; ++c)
                result.PixelAddress(x, y)[c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    return result;
}

}  // namespace

TEST(TurnAndResample, MatchesThePerPixelDefinitionOnRandomPictures)
{
    // The fixed seed keeps all 60 rounds reproducible. Each round uses sides from 1 to 90, random
    // 24-bit colours, any turn, and long sides from 0 to well beyond the source.
    std::mt19937 random(3);
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + static_cast<int>(random() % 90);
        const int height = 1 + static_cast<int>(random() % 90);
        CPicture source;
        source.CreateBlank(width, height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                source.SetPixel(x, y, random() & 0xFFFFFF);
        const int q = static_cast<int>(random() % 4);
        const int sizes[] = {0, 1, 7, 19, 33, 64, 150};
        const int n = sizes[random() % 7];
        CPicture picture;
        picture.CopyFrom(source);
        // The round without a turn or a resize is skipped. Its random values were already drawn,
        // so later rounds still get the same draws.
        if (q == 0 && n == 0)
            continue;
        ASSERT_EQ(picture.TurnAndResample(q, n), 0);
        const CPicture expected = ReferenceTurnAndResample(source, q, n);
        ASSERT_EQ(picture.Width(), expected.Width());
        ASSERT_EQ(picture.Height(), expected.Height());
        // Every pixel is compared, so any difference in window, mirroring or rounding fails here
        // and reports the size, turn and long side.
        ASSERT_EQ(Pixels(picture), Pixels(expected))
            << width << "x" << height << " q " << q << " n " << n;
    }
}
