// The barcode and svg commands of kivrano-tool, run as a user would run them.
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace kivrano {
namespace {

#ifdef KIVRANO_TOOL

// One row of the table: name becomes the test's name suffix, status is the exit status the tool
// must return, and writesOutput says whether any entry named out… may exist in the folder
// afterwards.
struct CommandCase {
    const char* name;
    std::string arguments;  // OUT stands for a file in the test's folder
    int status;
    bool writesOutput;
};

class ToolCommand : public testing::TestWithParam<CommandCase> {};

// Fills in the placeholders and runs the tool with its output and errors thrown away. It then
// judges the run only by its exit status and by whether anything starting with "out" appeared in
// the folder.
TEST_P(ToolCommand, ExitsWithItsStatusAndWritesOnlyOnSuccess)
{
    test::TempFolder folder;
    test::WriteBytes((folder / "in.svg"),
                     "<svg width=\"100\" height=\"50\">"
                     "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"red\"/></svg>");
    // OUT.png becomes <folder>/out.png and IN.svg becomes <folder>/in.svg; OUT_missing.svg names a
    // file that is never created, so it stays an absent input.
    std::string arguments = GetParam().arguments;
    for (std::size_t at; (at = arguments.find("OUT")) != std::string::npos;)
        arguments.replace(at, 3, (folder / "out"));
    for (std::size_t at; (at = arguments.find("IN")) != std::string::npos;)
        arguments.replace(at, 2, (folder / "in"));
    const int status = test::RunCommand(test::ToolCommand(arguments) + " >/dev/null 2>&1").exitCode;
    EXPECT_EQ(status, GetParam().status);
    bool anyOutput = false;
    // in.svg does not start with "out", so only files the tool wrote, such as out.png or out.svg,
    // can set this.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        anyOutput |= entry.path().filename().string().starts_with("out");
    EXPECT_EQ(anyOutput, GetParam().writesOutput);
}

// The expected statuses are 0 on success and 1 where the input itself is refused (letters, 17
// digits, a missing SVG). They are 2 where the command line is wrong (zero size, unknown kind,
// missing file name, oversized render).
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolCommand,
    testing::Values(
        CommandCase{"Ean", "barcode ean13 400638133393 OUT.png", 0, true},
        CommandCase{"ItfTurnedKept", "barcode itf 12345678 OUT.png --size 100,300 --keep --turned",
                    0, true},
        CommandCase{"EanLetters", "barcode ean13 12A OUT.png", 1, false},
        CommandCase{"ItfTooLong", "barcode itf 12345678901234567 OUT.png", 1, false},
        CommandCase{"BarcodeBadSize", "barcode ean13 123 OUT.png --size 0,5", 2, false},
        CommandCase{"BarcodeUnknownKind", "barcode qr 123 OUT.png", 2, false},
        CommandCase{"BarcodeMissingOut", "barcode ean13 123", 2, false},
        CommandCase{"SvgWriteAndRender",
                    "svg IN.svg --write OUT.svg --render OUT.png --size 300,200", 0, true},
        CommandCase{"SvgTrimAndWrite", "svg IN.svg --trim --write OUT.svg", 0, true},
        CommandCase{"SvgMissing", "svg OUT_missing.svg --render OUT.png", 1, false},
        CommandCase{"SvgRenderWithoutFile", "svg IN.svg --render", 2, false},
        CommandCase{"SvgHugeSize", "svg IN.svg --render OUT.png --size 100000,100000", 2, false}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST(ToolCommand, RenderedBarcodeAndDrawingHoldWhatWasAsked)
{
    test::TempFolder folder;
    test::WriteBytes((folder / "in.svg"),
                     "<svg width=\"100\" height=\"50\">"
                     "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"red\"/></svg>");
    test::CommandRun run = test::RunCommand(
        test::ToolCommand("barcode ean13 123 " + (folder / "code.png") + " --keep"));
    ASSERT_EQ(run.exitCode, 0);
    // A reference into run, not a copy: once run is reassigned by the svg command below, output
    // holds that command's standard output, which the "elements 1" check reads.
    const std::string& output = run.output;
    EXPECT_EQ(output, "ean13 0000000001236 102x66 " + (folder / "code.png") + "\n");
    const QImage code(QString::fromStdString(folder / "code.png"));
    EXPECT_EQ(code.size(), QSize(102, 66));  // default 306,200: bars 2/3 of 102

    run = test::RunCommand(test::ToolCommand("svg " + (folder / "in.svg") + " --trim --write " +
                                             (folder / "trimmed.svg") + " --render " +
                                             (folder / "drawing.png") + " 2>/dev/null"));
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(output.find("elements 1"), std::string::npos) << output;
    const std::string trimmed = test::ReadBytes(folder / "trimmed.svg");
    // Enlarged four times on reading (100 x 50 to 401 x 201), then moved to the corner.
    EXPECT_NE(trimmed.find("<rect width=\"80\" height=\"80\" x=\"0\" y=\"0\" fill=\"#FF0000\" />"),
              std::string::npos)
        << trimmed;
    EXPECT_NE(trimmed.find("viewBox=\"0 0 81 81\">"), std::string::npos) << trimmed;
    const QImage drawing(QString::fromStdString(folder / "drawing.png"));
    ASSERT_FALSE(drawing.isNull());
    // Red at the centre shows the rendering holds the trimmed drawing: in the untrimmed 100 by 50
    // drawing the rectangle spans 10 to 30 across, so the centre at 50, 25 would be white. Masking
    // drops the alpha byte.
    EXPECT_EQ(drawing.pixel(drawing.width() / 2, drawing.height() / 2) & 0xFFFFFF, 0xFF0000u);
}

#endif

}  // namespace
}  // namespace kivrano
