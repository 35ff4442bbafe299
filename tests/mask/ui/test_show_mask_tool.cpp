// kivrano-tool show-mask: screenshots of masks from the string table and from files, and its
// answers to masks that cannot be read or built.
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <QImage>

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kivrano::test {
namespace {

// Runs the show-mask command; the output holds what it printed on both channels.
CommandRun RunTool(const std::vector<std::string>& arguments)
{
    std::string command = "show-mask";
    for (const std::string& argument : arguments)
        command += " " + ShellQuoted(argument);
    return RunCommand(ToolCommand(command) + " 2>&1");
}

TEST(ShowMaskTool, ScreenshotOfTheApplicationsMainMasks)
{
    TempFolder dir;
    const std::string png = dir / "main.png";
    CommandRun run = RunTool({"30501", "30601", "--screenshot", png, "--size", "1024x768"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    QImage shot(QString::fromStdString(png));
    ASSERT_EQ(shot.size(), QSize(1024, 768));
    // The document area's background (191, 227, 223) surrounds the masks, and the left panel's
    // buttons put their own colours into the picture.
    int background = 0, panelBlue = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            background += c == QColor(191, 227, 223);
            panelBlue += x < 260 && c == QColor(70, 130, 200);
        }
    }
    EXPECT_GT(background, shot.width() * shot.height() / 4 / 4);
    EXPECT_GT(panelBlue, 500);
}

TEST(ShowMaskTool, BadMasksAreReportedAndAFailedGridLeavesAnEmptyFrame)
{
    TempFolder dir;
    const std::string collision = dir / "collision.msk";
    std::ofstream(collision) << "MASK\n TITLE 'Kollision'\nELEMENT EDITTEXT\nELEMENT EDITTEXT\n"
                                "ENDMASK\n";
    const std::string notAMask = dir / "text.msk";
    std::ofstream(notAMask) << "Kein Maskentext\n";
    const std::string png = dir / "collision.png";

    CommandRun run = RunTool({collision, "--screenshot", png});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("double Raster: x=0, y=0"), std::string::npos) << run.output;
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());  // the empty frame was shown

    run = RunTool({notAMask, "--screenshot", dir / "x.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("the first line is not MASK"), std::string::npos) << run.output;

    run = RunTool({"12345", "--screenshot", dir / "y.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("no mask text"), std::string::npos) << run.output;

    EXPECT_EQ(RunTool({}).exitCode, 2);
    EXPECT_EQ(RunTool({"30501", "--size", "10x10"}).exitCode, 2);
}

}  // namespace
}  // namespace kivrano::test
