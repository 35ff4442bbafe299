// kivrano-tool mask: the layout report of a mask from the string table or a .msk file, and the
// exit codes of bad calls.
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ToolRun = kivrano::test::CommandRun;

// The tool's stderr is redirected into its stdout, so diagnostics and error texts land in
// run.output alongside the report, and every test searches that one string.
ToolRun RunTool(const std::string& arguments)
{
    return kivrano::test::RunCommand(kivrano::test::ToolCommand("mask " + arguments) + " 2>&1");
}

TEST(MaskCommand, ReportsTheLayoutOfAStringTableMask)
{
    // These are the same area and decoration that the ArrangeMask test feeds to
    // RecordingMaskWindows, so the frame and cells below match that test's numbers.
    ToolRun run = RunTool("31301 --area 0,0,1024,700 --decoration 4,26");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each expected line is looked for as a substring anywhere in the output, so the order of the
    // lines is not checked. The trailing newline keeps a line from matching only a prefix of a
    // longer one.
    for (const char* line :
         {"frame 358,263,666,437\n",
          "element 0 STATICTEXT cell 22,17,82,31 tab -1 neighbours -1 -1 -1 -1\n",
          "element 1 EDITDEC cell 94,12,144,36 tab 0 neighbours -1 3 -1 4\n",
          "element 6 PUSHBUTTON cell 156,108,278,132 tab 4 neighbours -1 -1 5 -1\n",
          "static 0 GROUPBOX 12,40,288,96\n", "default 6\n", "focus 1\n"}) {
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
    }
}

TEST(MaskCommand, ReadsMskFilesAndReportsGridDiagnostics)
{
    const kivrano::test::TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    // The std::ofstream temporaries are destroyed at the end of each statement, which flushes and
    // closes the files before the tool reads them.
    std::ofstream(folder / "good.msk")
        << "MASK\n CXMIN 10 ; small\nELEMENT PUSHBUTTON\n XPOS 1\nENDMASK\n";
    std::ofstream(folder / "double.msk") << "MASK\nELEMENT EDITTEXT\nELEMENT EDITINT\n";
    std::ofstream(folder / "empty.msk") << "MASK\n";
    std::ofstream(folder / "notmask.msk") << "ELEMENT EDITTEXT\n";
    std::ofstream(folder / "unknown.msk") << "MASK\nELEMENT BUTTON\n";

    // file is the name inside the temporary folder, exitCode is what the tool must return, and
    // text is a substring its output must contain.
    struct Case {
        std::string file;
        int exitCode;
        const char* text;
    } cases[] = {
        {"good.msk", 0, "element 0 PUSHBUTTON cell 12,12,87,36 tab 0 neighbours -1 -1 -1 -1\n"},
        {"double.msk", 1, "diagnostic pass 0: double Raster: x=0, y=0\n"},
        {"empty.msk", 1, "diagnostic pass 0: m_iElements = 0\n"},
        {"notmask.msk", 1, "the first line is not MASK (2)"},
        {"unknown.msk", 1, "unknown element or column kind (3)"},
        {"absent.msk", 1, "no mask text (1)"},
    };
    // absent.msk is never written, so the tool must report the missing text with exit code 1
    // instead of failing in some other way.
    for (const auto& c : cases) {
        ToolRun run = RunTool((folder / c.file).string() + " --area 0,0,200,100");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file << ": " << run.output;
        EXPECT_NE(run.output.find(c.text), std::string::npos) << c.file << ": " << run.output;
    }
}

// Malformed or extra arguments and out-of-range numbers must give exit code 2. The last two cases
// are well formed and fail only at the mask itself, giving 1.
TEST(MaskCommand, RefusesBadArguments)
{
    struct Case {
        const char* arguments;
        int exitCode;
    } cases[] = {
        {"", 2},
        {"31301", 2},
        {"31301 --area 0,0,100", 2},
        {"31301 --area 0,0,100,100,5", 2},
        {"31301 --area a,b,c,d", 2},
        {"31301 --area 0,0,100,99999999", 2},
        {"31301 --area 0,,100,100", 2},
        {"31301 --area 0,0,100,100,", 2},
        {"31301 --area +1,0,100,100", 2},
        {"31301 --area 0x10,0,100,100", 2},
        {"31301 --area 0,0,100,100 --decoration -1,0", 2},
        {"31301 --area 0,0,100,100 extra", 2},
        {"12x --area 0,0,100,100", 1},
        {"99999 --area 0,0,100,100", 1},
    };
    for (const auto& c : cases) {
        ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << ": " << run.output;
        // No bad call may print any part of a layout report.
        EXPECT_EQ(run.output.find("element 0 "), std::string::npos) << c.arguments;
    }
}

}  // namespace
