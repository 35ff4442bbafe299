// kivrano-tool show-mask: screenshots of masks from the string table and from files, and its
// answers to masks that cannot be read or built.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun RunTool(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(KIVRANO_TOOL, QStringList{"show-mask"} + arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            (process.readAllStandardOutput() + process.readAllStandardError()).toStdString()};
}

TEST(ShowMaskTool, ScreenshotOfTheApplicationsMainMasks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("main.png");
    ToolRun run = RunTool({"30501", "30601", "--screenshot", png, "--size", "1024x768"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    QImage shot(png);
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
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string collision = dir.filePath("collision.msk").toStdString();
    std::ofstream(collision) << "MASK\n TITLE 'Kollision'\nELEMENT EDITTEXT\nELEMENT EDITTEXT\n"
                                "ENDMASK\n";
    const std::string notAMask = dir.filePath("text.msk").toStdString();
    std::ofstream(notAMask) << "Kein Maskentext\n";
    const QString png = dir.filePath("collision.png");

    ToolRun run = RunTool({QString::fromStdString(collision), "--screenshot", png});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("double Raster: x=0, y=0"), std::string::npos) << run.output;
    EXPECT_FALSE(QImage(png).isNull());  // the empty frame was shown

    run = RunTool({QString::fromStdString(notAMask), "--screenshot", dir.filePath("x.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("the first line is not MASK"), std::string::npos) << run.output;

    run = RunTool({"12345", "--screenshot", dir.filePath("y.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("no mask text"), std::string::npos) << run.output;

    EXPECT_EQ(RunTool({}).exitCode, 2);
    EXPECT_EQ(RunTool({"30501", "--size", "10x10"}).exitCode, 2);
}

}  // namespace
