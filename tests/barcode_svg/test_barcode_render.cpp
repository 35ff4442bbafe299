// RenderBarcode: image sizes, bar lengths and placement, fitting, refusals, and a round trip
// through a real barcode reader (zbarimg) for EAN-13 and interleaved 2 of 5, turned and not.
#include "image/barcode/barcode.h"
#include "image/picture.h"
#include "picture_images.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// Length of the dark run starting at (x, y) going in direction (dx, dy).
int DarkRun(const CPicture& picture, int x, int y, int dx, int dy)
{
    int length = 0;
    while (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() &&
           picture.GetPixel(x, y) == kBlack) {
        ++length;
        x += dx;
        y += dy;
    }
    return length;
}

TEST(RenderBarcode, EanKeptIsExactly102ModulesWithGuardsLongerThanBars)
{
    CPicture picture;
    ASSERT_TRUE(RenderBarcode(picture, "400638133393", 204, 160, true, false, true));
    const int length = 102 * 160 / 204;  // trunc(102 x 0.784...) = 80
    ASSERT_EQ(picture.Width(), 102);
    ASSERT_EQ(picture.Height(), length);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(DarkRun(picture, x, 0, 0, 1), 0) << "quiet zone at " << x;
    EXPECT_EQ(DarkRun(picture, 7, 0, 0, 1), length * 7 / 8);  // start guard
    EXPECT_EQ(DarkRun(picture, 8, 0, 0, 1), 0);
    EXPECT_EQ(DarkRun(picture, 53, 0, 0, 1), length * 7 / 8);   // centre guard
    EXPECT_EQ(DarkRun(picture, 101, 0, 0, 1), length * 7 / 8);  // end guard at the right edge
    // First left digit 0 of 4-006381-333931 is an L code after parity "001101" → L(0) 0001101.
    EXPECT_EQ(DarkRun(picture, 10, 0, 0, 1), 0);
    EXPECT_EQ(DarkRun(picture, 13, 0, 0, 1), length * 6 / 8);
    EXPECT_EQ(picture.GetPixel(13, length * 6 / 8), kWhite);  // room below for the digits
}

TEST(RenderBarcode, EanTurnedHangsBarsFromTheRightEdge)
{
    CPicture picture;
    ASSERT_TRUE(RenderBarcode(picture, "400638133393", 204, 160, true, true, true));
    const int length = static_cast<int>(102 / (160.0 / 204));  // 130
    ASSERT_EQ(picture.Width(), length);
    ASSERT_EQ(picture.Height(), 102);
    EXPECT_EQ(DarkRun(picture, length - 1, 6, -1, 0), 0);
    EXPECT_EQ(DarkRun(picture, length - 1, 7, -1, 0), length * 7 / 8);
    EXPECT_EQ(DarkRun(picture, length - 1, 13, -1, 0), length * 6 / 8);
    EXPECT_EQ(picture.GetPixel(0, 7), kWhite);
}

TEST(RenderBarcode, InterleavedKeptUsesFullLengthBarsWithoutQuietZone)
{
    CPicture upright, turned;
    ASSERT_TRUE(RenderBarcode(upright, "123", 100, 50, true, false, false));
    EXPECT_EQ(upright.Width(), 81);
    EXPECT_EQ(upright.Height(), 40);  // trunc(81 x 0.5)
    EXPECT_EQ(DarkRun(upright, 0, 0, 0, 1), 40);
    EXPECT_EQ(DarkRun(upright, 2, 0, 0, 1), 0);
    EXPECT_EQ(DarkRun(upright, 80, 0, 0, 1), 40);

    ASSERT_TRUE(RenderBarcode(turned, "123", 100, 50, true, true, false));
    EXPECT_EQ(turned.Width(), 162);  // trunc(81 / 0.5)
    EXPECT_EQ(turned.Height(), 81);
    EXPECT_EQ(DarkRun(turned, 0, 0, 1, 0), 162);
    EXPECT_EQ(DarkRun(turned, 0, 2, 1, 0), 0);
}

TEST(RenderBarcode, FittedFillsTheBoxCentredOnWhite)
{
    CPicture picture;
    ASSERT_TRUE(RenderBarcode(picture, "400638133393", 408, 400, false, false, true));
    EXPECT_EQ(picture.Width(), 408);
    EXPECT_EQ(picture.Height(), 400);
    // 102 x 100 scaled by 4 is 408 x 400: every module four pixels wide.
    EXPECT_EQ(picture.GetPixel(27, 0), kWhite);
    EXPECT_EQ(picture.GetPixel(28, 0), kBlack);
    EXPECT_EQ(picture.GetPixel(31, 0), kBlack);
    EXPECT_EQ(picture.GetPixel(32, 0), kWhite);
    // Scaling keeps every module solid: no grey anywhere, so bar widths stay exact in print.
    int grey = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            grey += picture.GetPixel(x, y) != kBlack && picture.GetPixel(x, y) != kWhite;
    EXPECT_EQ(grey, 0);

    // The bar length follows the box's aspect, so an interleaved code fills its box: start bar
    // at the left edge, stop bar at the right edge, scaled by 400 / 145.
    ASSERT_TRUE(RenderBarcode(picture, "12345678", 400, 50, false, false, false));
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_EQ(picture.Height(), 50);
    EXPECT_EQ(DarkRun(picture, 0, 25, 1, 0), 6);  // 2 modules x 2.76, sampled
    EXPECT_EQ(picture.GetPixel(399, 25), kBlack);
    EXPECT_EQ(picture.GetPixel(6, 25), kWhite);
}

TEST(RenderBarcode, RefusesWhatGivesNoImage)
{
    const struct {
        const char* text;
        int a, b;
        bool ean;
    } cases[] = {
        {"", 100, 50, false},      // no modules
        {"12x4", 100, 50, false},  // a letter
        {"12345678901234567", 100, 50, false},
        {"12A", 100, 50, true},  // EAN with a letter
        {"123", 0, 50, true},    // empty box
        {"123", 100, -5, false},
        {"123", 100000000, 1, true},  // bars shorter than one pixel
        {"123", 1, 100000000, true},  // far beyond the picture size limit
    };
    for (const auto& c : cases) {
        CPicture picture;
        picture.CreateBlank(3, 3);
        EXPECT_FALSE(RenderBarcode(picture, c.text, c.a, c.b, true, false, c.ean)) << c.text;
        EXPECT_TRUE(picture.IsEmpty()) << c.text;
    }
}

struct ReaderCase {
    bool ean;
    std::string digits;
    bool turned;
    std::string decoded;  // what the reader must report
};

class BarcodeReaderRoundTrip : public testing::TestWithParam<ReaderCase> {};

TEST_P(BarcodeReaderRoundTrip, ZbarimgReadsTheRenderedCode)
{
    if (!test::HaveProgram("zbarimg"))
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const ReaderCase& c = GetParam();
    CPicture picture;
    // Three pixels per module for EAN; interleaved codes are already two modules per element.
    const int along = c.ean ? 306 : 500;
    const int across = 150;
    ASSERT_TRUE(RenderBarcode(picture, c.digits, c.turned ? across : along,
                              c.turned ? along : across, false, c.turned, c.ean));
    test::TempFolder folder;
    const std::string file = folder / "code.png";
    // The reader needs a quiet zone on both sides; the interleaved code and the end of an EAN
    // code have none of their own.
    ASSERT_TRUE(test::WithMargin(picture, 40).save(QString::fromStdString(file)));
    const test::CommandRun run = test::RunCommand("zbarimg --quiet --raw -Si25.enable " +
                                                  test::ShellQuoted(file) + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, c.decoded + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, BarcodeReaderRoundTrip,
                         testing::Values(ReaderCase{true, "400638133393", false, "4006381333931"},
                                         ReaderCase{true, "400638133393", true, "4006381333931"},
                                         ReaderCase{true, "590123412345", false, "5901234123457"},
                                         ReaderCase{true, "978030640615", true, "9780306406157"},
                                         ReaderCase{true, "123", false, "0000000001236"},
                                         ReaderCase{true, "123456789012", true, "1234567890128"},
                                         ReaderCase{false, "12345678", false, "12345678"},
                                         ReaderCase{false, "12345678", true, "12345678"},
                                         ReaderCase{false, "1234567", false, "01234567"},
                                         ReaderCase{false, "0987654321", true, "0987654321"},
                                         ReaderCase{false, "1234567890123456", false,
                                                    "1234567890123456"},
                                         ReaderCase{false, "555555", true, "555555"}),
                         [](const testing::TestParamInfo<ReaderCase>& info) {
                             return std::string(info.param.ean ? "Ean_" : "Itf_") +
                                    info.param.digits + (info.param.turned ? "_turned" : "");
                         });

}  // namespace
}  // namespace kivrano
