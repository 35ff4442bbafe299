// kivrano-tool image: the operations run in the order given and give the same pixels as the
// members called directly; malformed commands (status 2) and failures (status 1) write no file.
#include "image/picture.h"
#include "tests/image/picture_test_helpers.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

using kivrano::CPicture;
using kivrano::test::Pixels;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary folder holding in.bmp, a 64 x 48 picture. Every file a test
// writes or reads lives in that folder, so cases cannot see each other's output.
class ImageCommandTest : public testing::Test {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running, so builds without the tool skip every
    // test here, including the error cases.
    void SetUp() override
    {
#ifndef KIVRANO_TOOL
        GTEST_SKIP() << "kivrano-tool is not part of this build";
#endif
        // The fixed seed gives the same pixels on every run. The random part keeps only six bits
        // per channel (0..63) and 3x adds at most 189 at x = 63, so each channel stays at most 252
        // and never carries into the next.
        std::mt19937 random(5);
        source_.CreateBlank(64, 48, 0);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                source_.SetPixel(
                    x, y, (random() & 0x3F3F3F) + static_cast<std::uint32_t>(x * 3) * 0x010101u);
        // A fatal failure here stops SetUp, and the test body does not run.
        ASSERT_EQ(source_.Save(Path("in.bmp")), 0);
    }

    std::string Path(const std::string& name) const
    {
        return folder_ / name;
    }

    // Runs the tool with `arguments` and returns its exit status.
    int Run(const std::string& arguments) const
    {
#ifdef KIVRANO_TOOL
        // Both streams go to files in the folder: Output reads stdout.txt, and the error cases
        // check that stderr.txt is not empty. The value returned is the exit status of the whole
        // shell command.
        return kivrano::test::RunCommand(kivrano::test::ToolCommand("image " + arguments) + " > " +
                                         Path("stdout.txt") + " 2> " + Path("stderr.txt"))
            .exitCode;
#else
        // Never reached in practice, because SetUp has already skipped the test.
        return -1;
#endif
    }

    // Only the first line of stdout is returned, e.g. "40 x 16". If the file is missing or empty,
    // the result is empty.
    std::string Output() const
    {
        std::ifstream in(Path("stdout.txt"));
        std::string line;
        std::getline(in, line);
        return line;
    }

    kivrano::test::TempFolder folder_;
    CPicture source_;
};

}  // namespace

// The command-line flags map onto the member arguments: fit=30,30,cover,exact becomes Fit(30, 30,
// true, true, false) and autosharpen=1,1 becomes CorrectAutoSharpen(1, true). Because
// display=25,25 comes last, the file written is the display copy of the cropped picture, not the
// cropped picture itself.
TEST_F(ImageCommandTest, RunsTheOperationsInOrderLikeTheMembers)
{
    ASSERT_EQ(Run(Path("in.bmp") + " " + Path("out.bmp") +
                  " turn=1 turnscale=2,40 fit=30,30,cover,exact rotate=-7"
                  " tone=2,-1,0,3,4,-2,1,5 autosharpen=1,1 double crop=-3,4,50,40"
                  " replace=0xFFFFFF,0x0000FF display=25,25"),
              0);
    CPicture expected;
    expected.CopyFrom(source_);
    expected.RotateQuarter(1);
    expected.TurnAndResample(2, 40);
    expected.Fit(30, 30, true, true, false);
    expected.RotateDegrees(-7);
    expected.CorrectTone(2, -1, 0, 3, 4, -2, 1, 5);
    expected.CorrectAutoSharpen(1, true);
    expected.DoubleSize();
    CPicture cropped;
    // CropInto writes into a second picture, so the operations after the crop apply to cropped.
    expected.CropInto(cropped, -3, 4, 50, 40);
    cropped.ReplaceColour(0xFFFFFF, 0x0000FF);
    ASSERT_EQ(cropped.ScaleDisplayCopy(25, 25), 0);

    CPicture result;
    ASSERT_EQ(result.Load(Path("out.bmp")), 0);
    ASSERT_EQ(result.Width(), cropped.DisplayCopy().width);
    ASSERT_EQ(result.Height(), cropped.DisplayCopy().height);
    CPicture display;
    // The display copy is wrapped in a CPicture so that Pixels can compare it with the loaded
    // file.
    display.Store() = cropped.DisplayCopy();
    EXPECT_EQ(Pixels(result), Pixels(display));
}

TEST_F(ImageCommandTest, LoadOptionsPasteAndOval)
{
    ASSERT_EQ(Run("--turns 3 --scaled 32 " + Path("in.bmp") + " " + Path("out.bmp") +
                  " paste=" + Path("in.bmp") + ",20,-40 oval"),
              0);
    CPicture result;
    ASSERT_EQ(result.Load(Path("out.bmp")), 0);
    ASSERT_EQ(result.Width(), 24);  // 48 x 64 turned, long side 32
    ASSERT_EQ(result.Height(), 32);
    EXPECT_EQ(result.GetPixel(0, 0), 0xFFFFFFu);  // outside the ellipse
    // Pasted at (20, -40): source (0, 46) lands on (20, 6), just inside the ellipse
    // (100 < 256 * (144 - 64) / 144), so it is drawn; (22, 6) is pasted too but lies outside.
    EXPECT_EQ(result.GetPixel(20, 6), source_.GetPixel(0, 46));
    EXPECT_EQ(result.GetPixel(22, 6), 0xFFFFFFu);
    // This proves the white at (22, 6) comes from the oval and not from a white source pixel
    // pasted there.
    EXPECT_NE(source_.GetPixel(2, 46), 0xFFFFFFu);
}

// name becomes the test name. operations is placed after the input and output paths. status is the
// exit code expected from the tool.
struct BadCommand {
    const char* name;
    const char* operations;
    int status;
};

// The error cases inherit the fixture, so each one starts with in.bmp and has the same skip.
class ImageCommandErrorTest : public ImageCommandTest,
                              public testing::WithParamInterface<BadCommand> {};

TEST_P(ImageCommandErrorTest, WritesNoOutputFile)
{
    const BadCommand& c = GetParam();
    EXPECT_EQ(Run(Path("in.bmp") + " " + Path("out.jpg") + " " + c.operations), c.status);
    EXPECT_FALSE(fs::exists(Path("out.jpg")));
    // A failing command must still write a message to stderr.
    EXPECT_GT(fs::file_size(Path("stderr.txt")), 0u);
}

// BadOperationAfterAGoodOne shows that a valid turn=1 placed before a bad operation still leads to
// no file. turn=4 is an operation that fails with status 1, while --turns 4 as an option is a
// usage error with status 2.
INSTANTIATE_TEST_SUITE_P(
    Commands, ImageCommandErrorTest,
    testing::Values(BadCommand{"UnknownOperation", "blur=3", 2},
                    BadCommand{"TooFewValues", "crop=1,2,3", 2},
                    BadCommand{"NotANumber", "scale=12x", 2},
                    BadCommand{"UnknownFitFlag", "fit=10,10,cover,bogus", 2},
                    BadCommand{"AutoNotABit", "autosharpen=1,2", 2},
                    BadCommand{"ColourTooLarge", "replace=0x1000000,0", 2},
                    BadCommand{"BadOperationAfterAGoodOne", "turn=1 double=2", 2},
                    BadCommand{"TurnOutOfRange", "turn=4", 1},
                    BadCommand{"ResultAboveTheCap", "turnscale=0,300000000", 1},
                    BadCommand{"BoxWithoutArea", "fit=0,10", 1},
                    BadCommand{"MissingPasteFile", "paste=/nonexistent/x.bmp,0,0", 1},
                    BadCommand{"OperationWithoutItsValues", "turn", 2},
                    BadCommand{"ValuesOnAnOperationWithout", "oval=1", 2},
                    BadCommand{"NumberBeyondAnInt", "rotate=99999999999", 2},
                    BadCommand{"OneValueTooMany", "display=10,10,10", 2},
                    BadCommand{"NegativeColour", "replace=-1,0", 2},
                    BadCommand{"EmptyValue", "crop=1,,3,4", 2}),
    [](const testing::TestParamInfo<BadCommand>& info) { return info.param.name; });

// Each run leaves no output file. A missing input file or a .png output gives 1, while too few
// paths, an out-of-range --turns value or an option placed after the paths gives 2.
TEST_F(ImageCommandTest, UnreadableInputAndUnknownExtensionFail)
{
    EXPECT_EQ(Run(Path("missing.bmp") + " " + Path("out.bmp")), 1);
    EXPECT_FALSE(fs::exists(Path("out.bmp")));
    EXPECT_EQ(Run(Path("in.bmp") + " " + Path("out.png")), 1);
    EXPECT_FALSE(fs::exists(Path("out.png")));
    EXPECT_EQ(Run(Path("in.bmp")), 2);
    EXPECT_EQ(Run("--turns 4 " + Path("in.bmp") + " " + Path("out.bmp")), 2);
    EXPECT_EQ(Run(Path("in.bmp") + " " + Path("out.bmp") + " --scaled"), 2);
    EXPECT_FALSE(fs::exists(Path("out.bmp")));
}

TEST_F(ImageCommandTest, ExifFlagTurnsAJpegWithOrientationSix)
{
    // This test needs exiftool to write the Orientation tag, so it skips without it.
    if (!kivrano::test::HaveProgram("exiftool"))
        GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
    CPicture landscape;
    landscape.CreateBlank(40, 16, 0x336699);
    // The upper-case .JPEG name checks that the EXIF turn is also taken from that extension.
    ASSERT_EQ(landscape.Save(Path("photo.JPEG")), 0);
    ASSERT_EQ(kivrano::test::RunCommand("exiftool -q -overwrite_original -Orientation#=6 " +
                                        Path("photo.JPEG"))
                  .exitCode,
              0);

    ASSERT_EQ(Run(Path("photo.JPEG") + " " + Path("plain.jpg")), 0);
    EXPECT_EQ(Output(), "40 x 16");
    ASSERT_EQ(Run("--exif " + Path("photo.JPEG") + " " + Path("upright.jpg")), 0);
    EXPECT_EQ(Output(), "16 x 40");
    ASSERT_EQ(Run("--exif --scaled 20 --turns 1 " + Path("photo.JPEG") + " " + Path("both.bmp")),
              0);
    EXPECT_EQ(Output(), "20 x 8");  // the EXIF turn and one more: upside down, long side 20
}
