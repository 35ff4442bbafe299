// The installation of a program: portable without programmordner.ini, installed with it, and
// what a bad programmordner.ini gives; new files shared with the station's group.
#include "system/files.h"
#include "system/installation.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kivrano {
namespace {

using test::TempFolder;
using test::WriteBytes;

TEST(Installation, WithoutProgramFolderFileTheProgramsFolderIsTheProgramFolder)
{
    TempFolder program;
    const Installation found = FindInstallation(program.Path());
    EXPECT_FALSE(found.packaged);
    EXPECT_EQ(found.program_files, program.Path());
    EXPECT_EQ(found.program_folder, program.Path());
}

TEST(Installation, AnUnknownProgramFolderIsPortableWithoutFolder)
{
    const Installation found = FindInstallation("");
    EXPECT_FALSE(found.packaged);
    EXPECT_EQ(found.program_folder, "");
}

struct FolderFileCase {
    const char* name;
    std::string content;
    std::string folder;  // the program folder it names; empty: none
};

class ProgramFolderFile : public testing::TestWithParam<FolderFileCase> {};

TEST_P(ProgramFolderFile, NamesTheProgramFolderOrNone)
{
    TempFolder program;
    WriteBytes(program / "programmordner.ini", GetParam().content);
    const Installation found = FindInstallation(program.Path());
    EXPECT_TRUE(found.packaged);
    EXPECT_EQ(found.program_files, program.Path());
    EXPECT_EQ(found.program_folder, GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramFolderFile,
    testing::Values(FolderFileCase{"plain", "/var/lib/kivrano\n", "/var/lib/kivrano"},
                    FolderFileCase{"crlf_and_blanks", "  /var/lib/kivrano \r\nsecond line\r\n",
                                   "/var/lib/kivrano"},
                    FolderFileCase{"comment", "/srv/station ; the shop's folder\n", "/srv/station"},
                    FolderFileCase{"backslashes", "\\srv\\station\n", "/srv/station"},
                    FolderFileCase{"no_line_end", "/srv/station", "/srv/station"},
                    FolderFileCase{"empty_file", "", ""},
                    FolderFileCase{"empty_line", "\n/srv\n", ""},
                    FolderFileCase{"relative", "var/lib/kivrano\n", ""},
                    FolderFileCase{"too_long", "/" + std::string(199, 'a') + "\n", ""},
                    FolderFileCase{"longest", "/" + std::string(198, 'a') + "\n",
                                   "/" + std::string(198, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Installation, AFolderInPlaceOfTheFileIsNoProgramFolderFile)
{
    TempFolder program;
    ASSERT_EQ(MakeFolder(program / "programmordner.ini"), 0);
    const Installation found = FindInstallation(program.Path());
    EXPECT_FALSE(found.packaged);
    EXPECT_EQ(found.program_folder, program.Path());
}

// Restores the permissions new files get, whatever a test set.
class NewFilePermissionsTest : public testing::Test {
protected:
    void TearDown() override { SetNewFilePermissions(0644); }
};

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

TEST_F(NewFilePermissionsTest, ANewFileGetsThemAndAReplacedFileKeepsItsOwn)
{
    TempFolder folder;
    EXPECT_EQ(NewFilePermissions(), 0644u);
    ASSERT_EQ(WriteFileAtomically(folder / "portable.txt", "a"), 0);
    EXPECT_EQ(ModeOf(folder / "portable.txt"), 0644u);

    SetNewFilePermissions(0664);
    ASSERT_EQ(WriteFileAtomically(folder / "shared.txt", "a"), 0);
    EXPECT_EQ(ModeOf(folder / "shared.txt"), 0664u);
    ASSERT_EQ(WriteFileAtomically(folder / "portable.txt", "b"), 0);
    EXPECT_EQ(ModeOf(folder / "portable.txt"), 0644u);
}

TEST_F(NewFilePermissionsTest, OnlyThePermissionBitsAreTaken)
{
    SetNewFilePermissions(04777);
    EXPECT_EQ(NewFilePermissions(), 0777u);
}

}  // namespace
}  // namespace kivrano
