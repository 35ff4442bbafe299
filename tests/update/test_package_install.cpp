// The daily update of a station installed by the package: its program comes from the package
// manager, so a source offering another version gets no question and no download; only the
// program folder's subfolders are brought in line. The driver runs as the installed program: in
// a folder of its own beside a programmordner.ini that names the site's program folder.
#include "tests/support/run_command.h"
#include "update_site.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::UpdateSite;
using test::WriteBytes;
namespace fs = std::filesystem;

constexpr std::time_t kLater = 1600000000;

class PackageInstall : public ::testing::TestWithParam<UpdateSourceKind> {};

TEST_P(PackageInstall, TheUpdateOnlyBringsTheDataFoldersInLine)
{
    UpdateSite site(GetParam());
    ASSERT_TRUE(site.Started()) << "test servers did not start";
    const std::string program_files = site.Base() + "/lib";
    const std::string program = program_files + "/kivrano";
    const std::string driver = ReadBytes(KIVRANO_UPDATE_DRIVER);
    fs::create_directories(program_files);
    WriteBytes(program, driver);
    fs::permissions(program, fs::perms(0755));
    WriteBytes(program_files + "/programmordner.ini", site.Program() + "\n");

    site.SetVersion("V9.9");
    site.AddSourceFile("kivrano", driver + "\nnew version of the program\n", kLater);
    site.AddSourceFile("daten.txt", "new data", kLater);
    site.AddSourceFile("msk/neu.msk", "new mask", kLater);

    // The driver answers a question with Yes: a download would install and hand over.
    const auto run = test::RunCommand("QT_QPA_PLATFORM=offscreen timeout 120 " +
                                      test::ShellQuoted(program) + " check 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;

    EXPECT_EQ(ReadBytes(program), driver);
    EXPECT_FALSE(fs::exists(program_files + "/update"));
    EXPECT_FALSE(site.ProgramHas("update"));
    EXPECT_FALSE(site.ProgramHas("kivrano"));
    EXPECT_FALSE(site.ProgramHas("daten.txt"));  // top-level files come with the program
    EXPECT_EQ(site.ProgramFile("msk/neu.msk"), "new mask");
    // It started once, in the named program folder, and was not handed over.
    EXPECT_EQ(site.ProgramFile("started.log"), std::to_string(driver.size()) + "\n");
    EXPECT_TRUE(site.ProgramHas("ini/lastupdate.txt"));
}

INSTANTIATE_TEST_SUITE_P(Sources, PackageInstall,
                         ::testing::Values(UpdateSourceKind::Folder, UpdateSourceKind::Ftp),
                         test::KindLabel);

}  // namespace
}  // namespace kivrano
