// kivrano-tool sheet: the composed sheet of one photo with a program folder's settings, and its
// argument and input errors.
#include "image/picture.h"
#include "tests/app_sheets/sheet_fixtures.h"
#include "tests/support/run_command.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

using test::kPhotoColour;
using test::kWhite;
using test::NearColour;
using test::TempFolder;

test::CommandRun RunTool(const std::string& arguments)
{
    return test::RunCommand(std::string(KIVRANO_TOOL) + " sheet " + arguments + " 2>&1");
}

class ToolSheet : public ::testing::Test {
protected:
    ToolSheet()
    {
        std::filesystem::create_directories(base / "ini");
        test::WriteBytes(base / "ini/format.txt",
                         "Blatt,1818,1228,1,0;\r\nFoto 6x4,600,400,1,1;\r\nFrei,0,0,1,0;\r\n");
        CPicture photo;
        photo.CreateBlank(826, 1062, kPhotoColour);
        photo.Save(base / "photo.bmp");
    }

    std::string Base() const { return "--base '" + base.Path() + "' "; }

    TempFolder base;
};

TEST_F(ToolSheet, ComposesTheEuSheetAsPrintingDoes)
{
    const auto run = RunTool(Base() + "--mode eu --date 07.03.2007 '" + (base / "photo.bmp") +
                             "' '" + (base / "sheet.bmp") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("sheet 1818 x 1228\n"), std::string::npos) << run.output;
    CPicture sheet;
    ASSERT_EQ(sheet.Load(base / "sheet.bmp"), 0);
    EXPECT_TRUE(NearColour(sheet.GetPixel(702, 63), kPhotoColour));
    EXPECT_TRUE(NearColour(sheet.GetPixel(701, 63), kWhite));
}

TEST_F(ToolSheet, SpecialFormatWithBorderCropAndTurns)
{
    const std::string photo = "'" + (base / "photo.bmp") + "' ";
    auto run = RunTool(Base() + "--mode special:Blatt --border 2 --crop 0,0,826,558 " + photo +
                       "'" + (base / "blatt.bmp") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    CPicture sheet;
    ASSERT_EQ(sheet.Load(base / "blatt.bmp"), 0);
    EXPECT_EQ(sheet.Width(), 1818);
    EXPECT_TRUE(NearColour(sheet.GetPixel(22, 600), kWhite));
    EXPECT_TRUE(NearColour(sheet.GetPixel(23, 600), kPhotoColour));

    // A landscape format is turned; saving's composition has no border.
    run = RunTool(Base() + "--mode 'special:Foto 6x4' --turns 1 --border 5 --save-layout " + photo +
                  "'" + (base / "foto.jpg") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("sheet 400 x 600\n"), std::string::npos) << run.output;
    ASSERT_EQ(sheet.Load(base / "foto.jpg"), 0);
    EXPECT_TRUE(NearColour(sheet.GetPixel(0, 0), kPhotoColour, 24));
}

// A special format of free size (0 x 0) has no size of its own: the crop is printed at its own
// size, inside its white border; saving writes the crop as it is.
TEST_F(ToolSheet, FreeSizeFormatPrintsTheCropAtItsSizeInsideItsBorder)
{
    const std::string photo = "'" + (base / "photo.bmp") + "' ";
    auto run = RunTool(Base() + "--mode special:Frei --crop 20,30,300,330 --border 1 " + photo +
                       "'" + (base / "frei.bmp") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("sheet 280 x 300\n"), std::string::npos) << run.output;
    CPicture sheet;
    ASSERT_EQ(sheet.Load(base / "frei.bmp"), 0);
    // 1 mm is 11 pixels of white on every side.
    for (const auto& [x, y] : {std::pair{0, 150}, {10, 150}, {140, 10}, {269, 150}, {140, 289}})
        EXPECT_TRUE(NearColour(sheet.GetPixel(x, y), kWhite)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{12, 150}, {140, 12}, {140, 150}, {267, 150}, {140, 287}})
        EXPECT_TRUE(NearColour(sheet.GetPixel(x, y), kPhotoColour)) << x << "," << y;

    run = RunTool(Base() + "--mode special:Frei --crop 20,30,300,330 --save-layout " + photo + "'" +
                  (base / "frei-gespeichert.bmp") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("sheet 280 x 300\n"), std::string::npos) << run.output;
}

TEST_F(ToolSheet, BadArgumentsGiveUsage)
{
    const std::string files = "'" + (base / "photo.bmp") + "' '" + (base / "out.bmp") + "'";
    const std::vector<std::string> cases = {
        "",
        Base() + files,                                       // no mode
        "--mode eu " + files,                                 // no base
        Base() + "--mode eu '" + (base / "photo.bmp") + "'",  // no output
        Base() + "--mode passbild " + files,
        Base() + "--mode special:blatt " + files,  // names compare with their capitals
        Base() + "--mode eu --date 7.3.2007 " + files,
        Base() + "--mode eu --date 32.01.2007 " + files,
        Base() + "--mode eu --crop 10,10,5,20 " + files,  // empty crop
        Base() + "--mode eu --crop 1,2,3 " + files,
        Base() + "--mode eu --turns 4 " + files,
        Base() + "--mode eu --border -1 " + files,
        Base() + "--mode eu --border x " + files,
        Base() + "--mode eu --colour red " + files,
        Base() + files + " --mode",
    };
    for (const std::string& arguments : cases) {
        const auto run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: kivrano-tool sheet"), std::string::npos) << arguments;
        EXPECT_FALSE(std::filesystem::exists(base / "out.bmp")) << arguments;
    }
}

TEST_F(ToolSheet, PhotoThatDoesNotLoadWritesNothing)
{
    test::WriteBytes(base / "kaputt.jpg", std::string("\xFF\xD8\xFF\xE0 truncated", 14));
    for (const std::string& photo : {base / "kaputt.jpg", base / "fehlt.jpg"}) {
        const auto run = RunTool(Base() + "--mode eu '" + photo + "' '" + (base / "out.jpg") + "'");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("cannot load the photo"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(base / "out.jpg"));
    }
    const auto run =
        RunTool(Base() + "--mode eu '" + (base / "photo.bmp") + "' '" + (base / "out.gif") + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(base / "out.gif"));
}

}  // namespace
}  // namespace kivrano
