// kivrano-tool settings: the printed fields and their order, --write, and argument errors; the
// base folder every command with --base refuses.
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

using ToolResult = test::CommandRun;

ToolResult RunTool(const std::string& arguments)
{
    return test::RunCommand(std::string(KIVRANO_TOOL) + " " + arguments + " 2>&1");
}

TEST(ToolSettings, PrintsEveryFieldInTableOrder)
{
    TempFolder base;
    std::filesystem::create_directory(base / "ini");
    WriteBytes(base / "ini/format.txt",
               "Visum 5x5,591,591,2,1;\r\nGr\xF6\xDF"
               "e,1,2,3,0\r\n");
    WriteBytes(base / "ini/korrektur.txt", "1,2,3,4,5,6,1,7,8,9;\r\n");
    ToolResult result = RunTool("settings --base '" + base.Path() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string& out = result.output;
    std::vector<std::string> in_order = {"printer 1 name: \n",
                                         "printer 1 max width: 0.0\n",
                                         "printer 3 extra length: 0\n",
                                         "print-format pixel X: 1818\n",
                                         "print-format pixel Y: 1228\n",
                                         "excluded USB drive letters: \n",
                                         "logo name: \n",
                                         "certificate name: \n",
                                         "time-stamp offset X: 0\n",
                                         "automatic update: true\n",
                                         "default rotation: 0\n",
                                         "special formats on: false\n",
                                         "special formats: 2\n",
                                         "special format 1 name: Visum 5x5\n",
                                         "special format 1 landscape: true\n",
                                         "special format 2 name: Gr\u00f6\u00dfe\n",
                                         "special format 2 printer number: 3\n",
                                         "fixed-format index: 0\n",
                                         "auto-correction brightness: 1\n",
                                         "auto-correction sharpness: 6\n",
                                         "auto-correction highlights: 7\n",
                                         "auto-correction fine rotation: 0\n",
                                         "auto-correction colour dominance: 9\n",
                                         "auto-correction tone correction: true\n"};
    std::size_t at = 0;
    for (const std::string& line : in_order) {
        std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << out;
        at = found + line.size();
    }
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 18 + 10 + 1 + 11 + 11);
    EXPECT_FALSE(std::filesystem::exists(base / "ini/init.txt"));  // nothing written
}

TEST(ToolSettings, WriteStoresTheFilesAndFailsWhenItCannot)
{
    TempFolder base;
    ToolResult result = RunTool("settings --write --base '" + base.Path() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::string init = ReadBytes(base / "ini/init.txt");
    EXPECT_NE(init.find("1818,1228; Druckformat: Pixel-X, Pixel-Y\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(base / "ini/korrektur.txt"), "0,0,0,0,0,0,0,0,0,0;\r\n");
    EXPECT_FALSE(std::filesystem::exists(base / "ini/format.txt"));

    TempFolder blocked;
    WriteBytes(blocked / "ini", "a file where the folder belongs");
    result = RunTool("settings --write --base '" + blocked.Path() + "'");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("could not write"), std::string::npos);
}

TEST(ToolSettings, BadArgumentsAndHelp)
{
    TempFolder base;
    EXPECT_EQ(RunTool("settings --bogus").exitCode, 2);
    EXPECT_EQ(RunTool("settings --base '" + base.Path() + "/none'").exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(base / "none"));
    ToolResult help = RunTool("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("settings [--base DIR] [--write]"), std::string::npos);
}

// A base folder whose path is too long to be one is refused by every command that takes --base:
// the command would otherwise read and write the current directory's settings in its stead.
TEST(ToolBaseFolder, EveryCommandRefusesAPathTooLongForABaseFolder)
{
    TempFolder work;
    std::string deep = work.Path();
    while (deep.size() <= 200)
        deep += "/ordner-mit-langem-namen";
    std::filesystem::create_directories(deep);
    WriteBytes(work / "script.txt", "wait\n");
    const std::string quoted = test::ShellQuoted(deep);
    const std::string commands[] = {
        "settings --write --base " + quoted,
        "update-source --base " + quoted,
        "sheet --base " + quoted + " --mode eu photo.jpg out.jpg",
        "operate --base " + quoted + " script.txt",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const ToolResult result =
            test::RunCommand("cd " + test::ShellQuoted(work.Path()) + " && " +
                             std::string(KIVRANO_TOOL) + " " + command + " 2>&1");
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find("longer than 199 bytes"), std::string::npos) << result.output;
        EXPECT_FALSE(std::filesystem::exists(work / "ini"));
        EXPECT_FALSE(std::filesystem::exists(deep + "/ini"));
    }
}

}  // namespace
}  // namespace kivrano
