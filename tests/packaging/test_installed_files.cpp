// The files of an installed station: the list the package carries, the menu entry, the AppStream
// entry and the kiosk unit validated by their own tools, and the installed kivrano-tool working
// on the program folder its programmordner.ini names.
#include "tests/packaging/staged_install.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace kivrano {
namespace {

using test::RunCommand;
using test::ShellQuoted;
using test::Staged;
using test::StagedInstall;
namespace fs = std::filesystem;

const std::string kSource = KIVRANO_SOURCE_FOLDER;

class InstalledFiles : public testing::Test {
protected:
    void SetUp() override
    {
        std::string problem;
        if (StagedInstall(&problem).empty())
            FAIL() << problem;
    }
};

// Every file and link below the staging folder, as "/usr/..." paths.
std::set<std::string> StagedPaths()
{
    std::set<std::string> paths;
    const std::string root = StagedInstall();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_symlink() || !entry.is_directory())
            paths.insert(entry.path().string().substr(root.size()));
    }
    return paths;
}

// The lines of packaging/installed-files.txt without comments and empty lines.
std::set<std::string> DocumentedPaths()
{
    std::set<std::string> paths;
    std::ifstream list(kSource + "/packaging/installed-files.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line[0] != '#')
            paths.insert(line);
    }
    return paths;
}

std::string Difference(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::string text;
    for (const std::string& path : a)
        if (!b.contains(path))
            text += "  " + path + "\n";
    return text;
}

TEST_F(InstalledFiles, AreTheDocumentedList)
{
    const std::set<std::string> staged = StagedPaths();
    const std::set<std::string> documented = DocumentedPaths();
    ASSERT_FALSE(documented.empty());
    EXPECT_EQ(staged, documented) << "installed but not in packaging/installed-files.txt:\n"
                                  << Difference(staged, documented)
                                  << "in the list but not installed:\n"
                                  << Difference(documented, staged);
}

TEST_F(InstalledFiles, ProgramsOnThePathLeadToTheProgramFolderFiles)
{
    for (const char* program : {"kivrano", "kivrano-tool"}) {
        const std::string link = Staged(std::string("/usr/bin/") + program);
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link), fs::path(std::string("../lib/kivrano/") + program));
        EXPECT_TRUE(fs::exists(link));  // the link resolves inside the staging folder
    }
    EXPECT_EQ(test::ReadBytes(Staged("/usr/lib/kivrano/programmordner.ini")), "/var/lib/kivrano\n");
}

TEST_F(InstalledFiles, MenuEntryAndAppStreamEntryValidate)
{
    const auto desktop = RunCommand(
        "desktop-file-validate " +
        ShellQuoted(Staged("/usr/share/applications/de.kivrano.Kivrano.desktop")) + " 2>&1");
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    const auto metainfo = RunCommand(
        "appstreamcli validate --no-net " +
        ShellQuoted(Staged("/usr/share/metainfo/de.kivrano.Kivrano.metainfo.xml")) + " 2>&1");
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output;
}

TEST_F(InstalledFiles, AppStreamReleaseIsThePackagesVersion)
{
    const auto version = RunCommand(ShellQuoted(kSource + "/tools/debian-version"));
    ASSERT_EQ(version.exitCode, 0);
    const std::string metainfo =
        test::ReadBytes(Staged("/usr/share/metainfo/de.kivrano.Kivrano.metainfo.xml"));
    const std::string number = version.output.substr(0, version.output.find('\n'));
    const std::string release = "<release version=\"" + number + "\"";
    EXPECT_NE(metainfo.find(release), std::string::npos) << "no " << release;
}

TEST_F(InstalledFiles, KioskUnitVerifies)
{
    const std::string unit = Staged("/lib/systemd/system/kivrano-kiosk.service");
    const auto verify = RunCommand("systemd-analyze verify " + ShellQuoted(unit) + " 2>&1");
    EXPECT_EQ(verify.exitCode, 0) << verify.output;
    EXPECT_EQ(verify.output, "");
}

TEST_F(InstalledFiles, KioskScriptsAreShellScriptsThatParse)
{
    for (const char* script : {"/usr/lib/kivrano/kiosk-session", "/usr/sbin/kivrano-kiosk"}) {
        const auto parse = RunCommand("sh -n " + ShellQuoted(Staged(script)) + " 2>&1");
        EXPECT_EQ(parse.exitCode, 0) << script << ": " << parse.output;
        EXPECT_EQ(fs::status(Staged(script)).permissions() & fs::perms::owner_exec,
                  fs::perms::owner_exec);
    }
}

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

TEST_F(InstalledFiles, InstalledToolWorksOnTheNamedProgramFolder)
{
    const std::string tool = ShellQuoted(Staged("/usr/lib/kivrano/kivrano-tool"));
    const auto shipped = RunCommand(tool + " folder");
    EXPECT_EQ(shipped.exitCode, 0);
    EXPECT_EQ(shipped.output, "/var/lib/kivrano\n");

    // The same programs with programmordner.ini naming a folder of the test's own.
    test::TempFolder copy;
    fs::copy(Staged("/usr/lib/kivrano"), copy / "lib", fs::copy_options::recursive);
    const std::string station = copy / "station";
    fs::create_directory(station);
    test::WriteBytes(copy / "lib/programmordner.ini", station + "\n");
    const std::string copied_tool =
        "QT_QPA_PLATFORM=offscreen " + ShellQuoted(copy / "lib/kivrano-tool");
    const auto named = RunCommand(copied_tool + " folder");
    EXPECT_EQ(named.output, station + "\n");
    const auto settings = RunCommand(copied_tool + " settings --write 2>&1");
    ASSERT_EQ(settings.exitCode, 0) << settings.output;
    // Written there, and writable for the station's group.
    for (const char* file : {"ini/init.txt", "ini/korrektur.txt"}) {
        EXPECT_TRUE(fs::exists(station + "/" + file)) << file;
        EXPECT_EQ(ModeOf(station + "/" + file), 0664u) << file;
    }
    EXPECT_EQ(ModeOf(station + "/ini") & 0777, 0775u);

    const auto missing = RunCommand("cd / && " + copied_tool + " operate /nonexistent-script 2>&1");
    EXPECT_EQ(missing.exitCode, 2);  // the script is missing, not --base
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
}

TEST(PortableTool, NamesNoInstalledProgramFolder)
{
    const auto folder = RunCommand(test::ToolCommand("folder") + " 2>&1");
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.output.find("--base"), std::string::npos) << folder.output;
    const auto operate = RunCommand(test::ToolCommand("operate /nonexistent-script") + " 2>&1");
    EXPECT_EQ(operate.exitCode, 2);
    EXPECT_NE(operate.output.find("usage"), std::string::npos) << operate.output;
}

}  // namespace
}  // namespace kivrano
