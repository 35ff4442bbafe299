// kivrano-tool update-source and process-running, run as a user runs them.
#include "tests/support/run_command.h"
#include "update_site.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

using test::RunCommand;
using test::UpdateSite;

TEST(ToolUpdateSource, ShowsTheSourceAndItsVersion)
{
    UpdateSite web(UpdateSourceKind::Ftp);
    ASSERT_TRUE(web.Started());
    web.SetVersion("V3.0");
    test::CommandRun run =
        RunCommand(std::string(KIVRANO_TOOL) + " update-source --base " + web.Program());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("version: V3.0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("dizuradadad_getversion.php?id=20221%A7kivrano%A7"),
              std::string::npos);

    UpdateSite folder(UpdateSourceKind::Folder);
    run = RunCommand(std::string(KIVRANO_TOOL) + " update-source --base " + folder.Program());
    EXPECT_EQ(run.exitCode, 1);  // no version.ini yet
    EXPECT_NE(run.output.find("source: update folder " + folder.SourceFolder()), std::string::npos)
        << run.output;
    folder.SetVersion("V2.4");
    run = RunCommand(std::string(KIVRANO_TOOL) + " update-source --base " + folder.Program());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("version: V2.4\n"), std::string::npos) << run.output;

    EXPECT_EQ(
        RunCommand(std::string(KIVRANO_TOOL) + " update-source --base /no/such/folder 2>/dev/null")
            .exitCode,
        2);
}

TEST(ToolProcessRunning, AnswersByExitCode)
{
    EXPECT_EQ(RunCommand(std::string(KIVRANO_TOOL) + " process-running UPDATE_TESTS").exitCode, 0);
    EXPECT_EQ(
        RunCommand(std::string(KIVRANO_TOOL) + " process-running no-such-program-here").exitCode,
        1);
    EXPECT_EQ(RunCommand(std::string(KIVRANO_TOOL) + " process-running 2>/dev/null").exitCode, 2);
}

}  // namespace
}  // namespace kivrano
