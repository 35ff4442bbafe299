// The exif, probe and thumbs commands of kivrano-tool, run as a user runs them.
#include "picture_fixtures.h"
#include "tests/support/run_command.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>

using namespace kivrano::test;

namespace {

using ToolRun = kivrano::test::CommandRun;

ToolRun Tool(const std::string& arguments)
{
#ifdef KIVRANO_TOOL
    return RunCommand(ToolCommand(arguments) + " 2>/dev/null");
#else
    return {};
#endif
}

class ToolCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef KIVRANO_TOOL
        GTEST_SKIP() << "kivrano-tool is not part of this build";
#endif
    }
    TempFolder folder;
};

TEST_F(ToolCommands, ExifPrintsEveryFieldThenResultAndError)
{
    const std::string path = folder / "photo.jpg";
    ASSERT_EQ(HalvesPicture(40, 20).Save(path), 0);
    ASSERT_TRUE(RunQuietly(
        "exiftool -q -overwrite_original -n -Make=Canon -Orientation=6 -ISO=2 '" + path + "'"));
    const ToolRun run = Tool("exif '" + path + "'");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* line : {"camera make: Canon\n", "orientation: 6\n", "width: 40\n",
                             "height: 20\n", "is colour: 1\n", "ISO equivalent: 400\n",
                             "is EXIF: 1\n", "result: 1\n", "last error: \n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "in:\n" << run.output;
    EXPECT_EQ(run.output.rfind("last error: "),
              run.output.size() - std::string("last error: \n").size());

    const ToolRun notJpeg = Tool("exif '" + (folder / "x") + "'");
    EXPECT_EQ(notJpeg.exitCode, 1);
    EXPECT_EQ(Tool("exif").exitCode, 2);
}

TEST_F(ToolCommands, ProbePrintsTheSize)
{
    ASSERT_EQ(HalvesPicture(7, 5).Save(folder / "a.bmp"), 0);
    ToolRun run = Tool("probe '" + (folder / "a.bmp") + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "width: 7\nheight: 5\n");
    run = Tool("probe '" + (folder / "missing.gif") + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "width: 0\nheight: 0\n");
}

TEST_F(ToolCommands, ThumbsMakesUprightFittedJpegsAndReportsPhotoSizes)
{
    const std::string turned = (folder / "turned.jpg"), wide = (folder / "wide.bmp"),
                      broken = folder / "broken.jpg";
    ASSERT_EQ(HalvesPicture(800, 600).Save(turned), 0);
    ASSERT_TRUE(RunQuietly("exiftool -q -overwrite_original -n -Orientation=6 '" + turned + "'"));
    ASSERT_EQ(HalvesPicture(360, 90).Save(wide), 0);
    WriteBytes(broken, {0xFF, 0xD8, 0xFF, 0xE0, 0, 16});
    const std::string out = folder / "thumbs";
    const ToolRun run =
        Tool("thumbs '" + out + "' '" + turned + "' '" + broken + "' '" + wide + "'");
    EXPECT_EQ(run.exitCode, 1);  // one photo could not be read
    EXPECT_EQ(run.output,
              turned + ": 600 x 800\n" + broken + ": cannot be read\n" + wide + ": 360 x 90\n");

    kivrano::CPicture thumb;
    ASSERT_EQ(thumb.Load(out + "/thumb_000.jpg"), 0);
    EXPECT_EQ(thumb.Width(), 135);
    EXPECT_EQ(thumb.Height(), 180);
    EXPECT_TRUE(IsReddish(thumb.GetPixel(67, 5)));  // upright: the red half on top
    EXPECT_TRUE(IsBluish(thumb.GetPixel(67, 175)));
    EXPECT_FALSE(std::filesystem::exists(out + "/thumb_001.jpg"));
    ASSERT_EQ(thumb.Load(out + "/thumb_002.jpg"), 0);
    EXPECT_EQ(thumb.Width(), 180);
    EXPECT_EQ(thumb.Height(), 45);
}

}  // namespace
