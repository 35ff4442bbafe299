// The corrections: each step's formula on chosen values, the pipeline's order and its
// measurements, and the fused pipeline against the single steps run one after another.
#include "image/picture.h"
#include "tests/image/picture_test_helpers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

using kivrano::CPicture;
using kivrano::test::Grey;
using kivrano::test::Pixels;

namespace {

std::uint32_t Rgb(int red, int green, int blue)
{
    return static_cast<std::uint32_t>(blue) << 16 | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(red);
}

// One row of grey pixels with the given levels.
CPicture GreyRow(const std::vector<int>& levels)
{
    CPicture picture;
    picture.CreateBlank(static_cast<int>(levels.size()), 1, 0);
    for (std::size_t i = 0; i < levels.size(); ++i)
        picture.SetPixel(static_cast<int>(i), 0, Grey(levels[i]));
    return picture;
}

CPicture Noise(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    CPicture picture;
    picture.CreateBlank(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, random() & 0xFFFFFF);
    return picture;
}

}  // namespace

// ---- per-value steps ----

struct LevelCase {
    const char* name;
    std::function<void(CPicture&)> step;
    int before, after;
};

class StepLevelTest : public testing::TestWithParam<LevelCase> {};

TEST_P(StepLevelTest, MapsTheValue)
{
    const LevelCase& c = GetParam();
    CPicture picture = GreyRow({c.before});
    c.step(picture);
    EXPECT_EQ(picture.GetPixel(0, 0), Grey(c.after));
}

const auto brightness = [](int a) { return [a](CPicture& p) { p.Brightness(a); }; };
const auto contrast = [](int a) { return [a](CPicture& p) { p.Contrast(a); }; };
const auto highlights = [](int a) { return [a](CPicture& p) { p.Highlights(a); }; };
const auto shadows = [](int a) { return [a](CPicture& p) { p.Shadows(a); }; };

INSTANTIATE_TEST_SUITE_P(
    Formulas, StepLevelTest,
    testing::Values(
        // brightness 10 (a = 80, s = 60) and -10 (s = -60): largest in the middle, 0 at the ends
        LevelCase{"BrightnessUpMiddle", brightness(80), 128, 204},
        LevelCase{"BrightnessUpBlack", brightness(80), 0, 0},
        LevelCase{"BrightnessUpWhite", brightness(80), 255, 255},
        LevelCase{"BrightnessUpDark", brightness(80), 100, 160},
        LevelCase{"BrightnessDownMiddle", brightness(20), 128, 52},
        LevelCase{"BrightnessBeyondRangeClamps", brightness(500), 100, 255},
        // contrast 10 (c = 20) and -10 (c = -20): the curve jumps at 128
        LevelCase{"ContrastUpHigh", contrast(60), 200, 211},
        LevelCase{"ContrastUpLow", contrast(60), 50, 40},
        LevelCase{"ContrastUpCentre", contrast(60), 128, 128},
        LevelCase{"ContrastUpJustAbove", contrast(60), 129, 154},
        LevelCase{"ContrastDownHigh", contrast(40), 200, 186},
        LevelCase{"ContrastDownLow", contrast(40), 50, 65},
        // highlights 10 (s = 100) adds a third of the distance from 128, -10 removes all of it
        LevelCase{"HighlightsUpWhite", highlights(100), 255, 255},
        LevelCase{"HighlightsUp", highlights(100), 200, 224},
        LevelCase{"HighlightsLeaveShadows", highlights(100), 127, 127},
        LevelCase{"HighlightsDownFull", highlights(0), 200, 128},
        LevelCase{"HighlightsDownPart", highlights(30), 200, 172},
        LevelCase{"HighlightsFarBelowRangeClamps", highlights(-500), 255, 0},
        // shadows mirror highlights, a positive value darkening
        LevelCase{"ShadowsDownLiftsToMiddle", shadows(0), 50, 128},
        LevelCase{"ShadowsDownBlack", shadows(0), 0, 128},
        LevelCase{"ShadowsUp", shadows(100), 50, 24},
        LevelCase{"ShadowsUpBlackStays", shadows(100), 0, 0},
        LevelCase{"ShadowsLeaveHighlights", shadows(100), 128, 128}),
    [](const testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(Brightness, ColourValuesChangeOneChannelOnly)
{
    CPicture picture;
    picture.CreateBlank(2, 1, 0);
    picture.SetPixel(0, 0, Rgb(255, 0, 0));
    picture.SetPixel(1, 0, Rgb(128, 128, 128));
    picture.Correct(0, -10, 0, 0, 0, 0, false, 0, 0, 0);
    EXPECT_EQ(picture.GetPixel(0, 0), Rgb(255, 0, 0));  // pure red: nothing to take at the ends
    EXPECT_EQ(picture.GetPixel(1, 0), Rgb(52, 128, 128));
    picture.Correct(0, 0, 10, 0, 0, 0, false, 0, 0, 0);
    picture.Correct(0, 0, 0, -10, 0, 0, false, 0, 0, 0);
    EXPECT_EQ(picture.GetPixel(1, 0), Rgb(52, 204, 52));
}

// ---- sharpening ----

TEST(Sharpen, FlatAreasAndSmallDifferencesStayUnchanged)
{
    CPicture flat;
    flat.CreateBlank(6, 5, Grey(90));
    flat.CorrectAutoSharpen(5, false);
    EXPECT_EQ(Pixels(flat), std::vector<std::uint32_t>(30, Grey(90)));

    // Diagonals of 102 differ by less than the threshold 3; 97 and 106 both count, but their
    // mean 101 is too close to 100.
    CPicture near;
    near.CreateBlank(3, 3, Grey(102));
    near.SetPixel(1, 1, Grey(100));
    near.SetPixel(1, 0, Grey(50));  // same column: never a neighbour
    near.Sharpen(100, 3);
    EXPECT_EQ(near.GetPixel(1, 1), Grey(100));
    CPicture mixed;
    mixed.CreateBlank(3, 2, Grey(97));
    mixed.SetPixel(1, 0, Grey(100));
    mixed.SetPixel(2, 1, Grey(106));
    mixed.Sharpen(100, 3);
    EXPECT_EQ(mixed.GetPixel(1, 0), Grey(100));
}

TEST(Sharpen, RowsAboveAreReadSharpenedAndRowsBelowUntouched)
{
    CPicture picture;
    picture.CreateBlank(5, 5, Grey(100));
    picture.SetPixel(2, 2, Grey(200));
    picture.CorrectAutoSharpen(1, false);  // amount 0.4
    // Row 1: (1, 1) and (3, 1) see the centre 200 and become 100 - 0.4 * 100 = 60.
    EXPECT_EQ(picture.GetPixel(1, 1), Grey(60));
    // Row 2: the centre sees those sharpened 60s above and the untouched 100s below: mean 80,
    // 200 + 0.4 * 120 = 248 (240 if the rows above were read unsharpened). (4, 2) sees the 60
    // of (3, 1) and becomes 116.
    EXPECT_EQ(picture.GetPixel(2, 2), Grey(248));
    EXPECT_EQ(picture.GetPixel(4, 2), Grey(116));
    // Row 3: (3, 3) counts 248 and 116 (mean 182) and becomes 100 - trunc(0.4 * 82) = 68.
    EXPECT_EQ(picture.GetPixel(3, 3), Grey(68));
    // Same row and column as the centre: not diagonal, unchanged.
    EXPECT_EQ(picture.GetPixel(2, 1), Grey(100));
    EXPECT_EQ(picture.GetPixel(3, 2), Grey(100));
}

TEST(Sharpen, ClampsAndWorksPerChannelOnEdgesOfThePicture)
{
    CPicture picture;
    picture.CreateBlank(2, 2, Rgb(100, 100, 100));
    picture.SetPixel(0, 0, Rgb(250, 100, 10));
    picture.Sharpen(100, 3);  // amount 2
    // The corner has one diagonal neighbour; red and blue move away from it, green is equal.
    EXPECT_EQ(picture.GetPixel(0, 0), Rgb(255, 100, 0));
    // (1, 1) reads the sharpened corner: red 100 - 2 * 155, blue 100 + 2 * 100.
    EXPECT_EQ(picture.GetPixel(1, 1), Rgb(0, 100, 255));
    EXPECT_EQ(picture.GetPixel(1, 0), Rgb(100, 100, 100));  // its diagonal (0, 1) is equal
}

namespace {

// The sharpening formula written out pixel by pixel, in place, as the reference for the
// optimised rows.
void ReferenceSharpen(CPicture& picture, int a, int threshold)
{
    const double amount = 2.0 * a / 100;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                const int v = picture.PixelAddress(x, y)[c];
                int sum = 0, count = 0;
                for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= picture.Width() || ny >= picture.Height())
                        continue;
                    const int n = picture.PixelAddress(nx, ny)[c];
                    if (std::abs(n - v) >= threshold) {
                        sum += n;
                        ++count;
                    }
                }
                if (count == 0 || std::abs(sum / count - v) < threshold)
                    continue;
                const int value = v + static_cast<int>((v - sum / count) * amount);
                picture.PixelAddress(x, y)[c] =
                    static_cast<std::uint8_t>(std::clamp(value, 0, 255));
            }
        }
    }
}

// Mostly small differences around a level with occasional jumps, so that every branch of the
// threshold tests is taken.
CPicture Textured(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    CPicture picture;
    picture.CreateBlank(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                picture.PixelAddress(x, y)[c] = static_cast<std::uint8_t>(
                    random() % 7 == 0 ? random() % 256 : 120 + random() % 9);
    return picture;
}

}  // namespace

TEST(Sharpen, MatchesTheFormulaForEveryStrengthThresholdAndWidth)
{
    // The application's strengths 20..100, strengths whose double product truncates below the
    // exact one (29, 58), negative and very large ones, and thresholds from 0 up.
    const int strengths[] = {20, 40, 60, 80, 100, 29, 58, -20, 300};
    const int thresholds[] = {3, 0, 1, 40};
    const int widths[] = {1, 2, 6, 7, 8, 23, 70};
    for (int a : strengths)
        for (int threshold : thresholds)
            for (int width : widths) {
                CPicture picture = Textured(width, 9, static_cast<unsigned>(a * 1000 + width));
                CPicture expected;
                expected.CopyFrom(picture);
                ReferenceSharpen(expected, a, threshold);
                picture.Sharpen(a, threshold);
                ASSERT_EQ(Pixels(picture), Pixels(expected))
                    << "a " << a << ", threshold " << threshold << ", width " << width;
            }
}

// ---- automatic levels ----

TEST(AutoLevels, StretchesEachChannelBetweenItsLevels)
{
    CPicture picture = GreyRow({50, 100, 150});
    picture.AutoLevels(100, 0);
    // (v - 50) * (255 / 100) in double precision: 100 * 2.55 comes out just below 255.
    EXPECT_EQ(Pixels(picture), (std::vector<std::uint32_t>{Grey(0), Grey(127), Grey(254)}));

    CPicture weakened = GreyRow({50, 100, 150});
    weakened.AutoLevels(25, 0);  // s = -50: span 50, base 50 + trunc(78 * 0.5)
    EXPECT_EQ(Pixels(weakened), (std::vector<std::uint32_t>{Grey(89), Grey(114), Grey(139)}));
}

TEST(AutoLevels, ClipCountIsANumberOfPixelsFromEachEnd)
{
    // From the top, 10 pixels at 250 are not more than 20; with the 15 at 200 they are, so the
    // high level is 200. From the bottom the 30 pixels at 10 make 10 the low level.
    std::vector<int> levels;
    levels.insert(levels.end(), 10, 250);
    levels.insert(levels.end(), 15, 200);
    levels.insert(levels.end(), 30, 10);
    levels.insert(levels.end(), 5, 100);
    CPicture picture = GreyRow(levels);
    picture.CorrectAutoSharpen(0, true);
    EXPECT_EQ(picture.GetPixel(0, 0), Grey(255));   // 240 * 255 / 190, clamped
    EXPECT_EQ(picture.GetPixel(10, 0), Grey(255));  // the high level itself
    EXPECT_EQ(picture.GetPixel(25, 0), Grey(0));
    EXPECT_EQ(picture.GetPixel(55, 0), Grey(120));  // trunc(90 * 255 / 190)
}

TEST(AutoLevels, ChannelsWithoutASpanStayAsTheyAre)
{
    // Red flat, green stretched, blue with too few pixels to clip 20 at each end (40 pixels).
    CPicture picture;
    picture.CreateBlank(40, 1, 0);
    for (int x = 0; x < 40; ++x)
        picture.SetPixel(x, 0, Rgb(77, 60 + x, 60 + x));
    picture.AutoLevels(100, 20);
    EXPECT_EQ(picture.GetPixel(0, 0), Rgb(77, 60, 60));
    EXPECT_EQ(picture.GetPixel(39, 0), Rgb(77, 99, 99));

    picture.AutoLevels(100, 0);
    EXPECT_EQ(picture.GetPixel(0, 0), Rgb(77, 0, 0));
    EXPECT_EQ(picture.GetPixel(39, 0), Rgb(77, 255, 255));
}

// ---- colour dominance ----

TEST(ColourDominance, ChangesOnlyChannelsWhoseAverageExceedsTheThreshold)
{
    CPicture grey;
    grey.CreateBlank(4, 4, Grey(100));
    grey.CorrectTone(0, 0, 0, 0, 0, 0, 0, 10);
    EXPECT_EQ(Pixels(grey), std::vector<std::uint32_t>(16, Grey(100)));

    CPicture reddish;
    reddish.CreateBlank(4, 4, Rgb(200, 60, 60));
    reddish.SetPixel(0, 0, Rgb(100, 60, 60));
    CPicture weakened;
    weakened.CopyFrom(reddish);
    reddish.CorrectTone(0, 0, 0, 0, 0, 0, 0, 10);  // g = 1: v + trunc(w / 1.5)
    EXPECT_EQ(reddish.GetPixel(1, 1), Rgb(237, 60, 60));
    EXPECT_EQ(reddish.GetPixel(0, 0), Rgb(166, 60, 60));
    weakened.CorrectTone(0, 0, 0, 0, 0, 0, 0, -10);
    EXPECT_EQ(weakened.GetPixel(1, 1), Rgb(163, 60, 60));
}

TEST(ColourDominance, AverageTruncatesEachRowMeanBeforeAveragingTheRows)
{
    // Red row means 127.9 and 128.6: truncated per row they average 127, not above 127.
    CPicture picture;
    picture.CreateBlank(10, 2, 0);
    for (int x = 0; x < 10; ++x) {
        picture.SetPixel(x, 0, Rgb(x == 0 ? 127 : 128, 0, 0));
        picture.SetPixel(x, 1, Rgb(x < 6 ? 129 : 128, 0, 0));
    }
    CPicture above;
    above.CopyFrom(picture);
    above.SetPixel(0, 0, Rgb(128, 0, 0));  // row means 128 and 128.6: average 128

    picture.ColourDominance(100, 50);
    EXPECT_EQ(picture.GetPixel(5, 0), Rgb(128, 0, 0));
    above.ColourDominance(100, 50);
    EXPECT_EQ(above.GetPixel(5, 0), Rgb(213, 0, 0));  // 128 + trunc(128 / 1.5)
}

// ---- the pipeline ----

TEST(Correct, AllValuesZeroLeaveThePixelsUnchanged)
{
    CPicture picture = Noise(17, 11, 1);
    const auto before = Pixels(picture);
    picture.Correct(0, 0, 0, 0, 0, 0, false, 0, 0, 0);
    EXPECT_EQ(Pixels(picture), before);
    picture.CorrectTone(0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Pixels(picture), before);
}

TEST(Correct, ContrastRunsBeforeBrightnessAndDominanceSeesTheResult)
{
    // 100: contrast 10 gives 80, brightness 10 then 80 + trunc(80 * 0.6) = 128. The other order
    // would give 179.
    CPicture picture = GreyRow({100});
    picture.CorrectTone(10, 0, 0, 0, 10, 0, 0, 0);
    EXPECT_EQ(picture.GetPixel(0, 0), Grey(128));

    // Red 120 is below the dominance threshold until brightness lifts it to 192.
    CPicture warm;
    warm.CreateBlank(3, 3, Rgb(120, 20, 20));
    warm.CorrectTone(10, 0, 0, 0, 0, 0, 0, 10);
    EXPECT_EQ(warm.GetPixel(2, 2), Rgb(234, 32, 32));
}

struct PipelineCase {
    int brightness, red, green, blue, contrast, sharpness;
    bool automatic;
    int highlights, shadows, dominance;
};

class PipelineTest : public testing::TestWithParam<PipelineCase> {};

TEST_P(PipelineTest, EqualsTheSingleStepsInOrder)
{
    const PipelineCase& c = GetParam();
    CPicture expected = Noise(23, 19, 7);
    // A warm cast so that colour dominance has a channel to act on.
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            expected.PixelAddress(x, y)[2] =
                static_cast<std::uint8_t>(150 + expected.PixelAddress(x, y)[2] % 100);
    CPicture picture;
    picture.CopyFrom(expected);

    if (c.automatic)
        expected.AutoLevels(100, 20);
    if (c.sharpness != 0)
        expected.Sharpen(20 * c.sharpness, 3);
    if (c.contrast != -50)
        expected.Contrast(c.contrast + 50);
    if (c.highlights != 0)
        expected.Highlights(5 * c.highlights + 50);
    if (c.shadows != 0)
        expected.Shadows(5 * c.shadows + 50);
    if (c.brightness != 0)
        expected.Brightness(3 * c.brightness + 50);
    if (c.dominance != 0)
        expected.ColourDominance(5 * c.dominance + 50, 50);
    if (c.red != 0)
        expected.Brightness(3 * c.red + 50, CPicture::kRed);
    if (c.green != 0)
        expected.Brightness(3 * c.green + 50, CPicture::kGreen);
    if (c.blue != 0)
        expected.Brightness(3 * c.blue + 50, CPicture::kBlue);

    picture.Correct(c.brightness, c.red, c.green, c.blue, c.contrast, c.sharpness, c.automatic,
                    c.highlights, c.shadows, c.dominance);
    EXPECT_EQ(Pixels(picture), Pixels(expected));
    CPicture untouched = Noise(23, 19, 7);
    EXPECT_NE(Pixels(picture), Pixels(untouched));
}

INSTANTIATE_TEST_SUITE_P(Values, PipelineTest,
                         testing::Values(PipelineCase{3, -2, 4, -5, 6, 0, false, -3, 2, 7},
                                         PipelineCase{-10, 10, -10, 10, -10, 5, true, 10, -10, -10},
                                         PipelineCase{10, 0, 0, 0, 10, 2, false, 10, 10, 10},
                                         PipelineCase{0, 0, 0, 0, -50, 1, true, 0, 0, 4},
                                         PipelineCase{-4, 0, 3, 0, 0, 0, false, -7, 0, 0}));

TEST(Correct, EmptyPicturesAndExtremeValuesAreSafe)
{
    CPicture empty;
    empty.Correct(10, 10, 10, 10, 10, 5, true, 10, 10, 10);
    EXPECT_TRUE(empty.IsEmpty());

    // Far outside the application's ranges every step saturates instead of overflowing: contrast
    // gives 0, 0, 128, 255, 255; highlights pull 255 to 0; brightness lifts 128 to 255 (the ends
    // have no room); red cannot move 0 or 255. Too few pixels for levels, one row for sharpening.
    CPicture picture = GreyRow({0, 60, 128, 200, 255});
    picture.Correct(2'000'000'000, -2'000'000'000, 0, 0, 2'000'000'000, 2'000'000'000, true,
                    -2'000'000'000, 2'000'000'000, 2'000'000'000);
    EXPECT_EQ(Pixels(picture),
              (std::vector<std::uint32_t>{Grey(0), Grey(0), Grey(255), Grey(0), Grey(0)}));
}
