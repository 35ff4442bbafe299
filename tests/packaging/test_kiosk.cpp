// The kiosk session's supervisor (packaging/kiosk/kiosk-session) with a stand-in station, and the
// argument checks of the kiosk switch (kivrano-kiosk).
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace kivrano {
namespace {

using test::RunCommand;
using test::ShellQuoted;
using test::TempFolder;
namespace fs = std::filesystem;

const std::string kKiosk = std::string(KIVRANO_SOURCE_FOLDER) + "/packaging/kiosk/";

// The supervisor runs as an ordinary user; as root the test runs it as "nobody".
std::string AsOrdinaryUser(const std::string& command)
{
    if (::geteuid() != 0)
        return command;
    return "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
}

// A stand-in station: logs each start with its time and environment. Its first run ends for a
// hand-over: it leaves "update" beside itself and a copy that, a second later, removes "update"
// and holds the program folder for two seconds as the new station. Its third run removes the
// program, which ends the supervisor.
std::string StandInStation(const std::string& folder)
{
    const std::string log = folder + "/log";
    const std::string programs = folder + "/programs";
    const std::string program_folder = folder + "/station";
    return "#!/bin/sh\n"
           "n=$(($(cat " +
           log +
           " 2>/dev/null | grep -c start) + 1))\n"
           "echo \"start $n $(date +%s.%N) $KIVRANO_KIOSK $QT_QPA_PLATFORM\" >>" +
           log +
           "\n"
           "case $n in\n"
           "1) touch " +
           programs +
           "/update\n"
           "   (sleep 1; flock " +
           program_folder + " sh -c 'rm " + programs +
           "/update; sleep 2; echo \"handed-over-end $(date +%s.%N)\" >>" + log +
           "') &\n"
           "   ;;\n"
           "3) rm " +
           programs +
           "/kivrano ;;\n"
           "esac\n";
}

struct LogLine {
    std::string what;
    double time = 0;
    std::string rest;
};

std::vector<LogLine> ReadLog(const std::string& path)
{
    std::vector<LogLine> lines;
    std::istringstream log(test::ReadBytes(path));
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream words(line);
        LogLine entry;
        words >> entry.what;
        if (entry.what == "start") {
            int number = 0;
            words >> number;
        }
        words >> entry.time;
        std::getline(words, entry.rest);
        lines.push_back(entry);
    }
    return lines;
}

TEST(KioskSession, StartsTheStationAgainAfterTheHandOverHasEnded)
{
    if (!test::HaveProgram("flock") || (::geteuid() == 0 && !test::HaveProgram("setpriv")))
        GTEST_SKIP() << "flock or setpriv is missing";
    TempFolder folder;
    fs::permissions(folder.Path(), fs::perms::all);
    fs::create_directory(folder / "programs");
    fs::create_directory(folder / "station");
    fs::permissions(folder / "programs", fs::perms::all);
    fs::permissions(folder / "station", fs::perms::all);
    test::WriteBytes(folder / "programs/kivrano", StandInStation(folder.Path()));
    fs::permissions(folder / "programs/kivrano", fs::perms(0777));

    const auto run = RunCommand("timeout 60 " +
                                AsOrdinaryUser("sh " + ShellQuoted(kKiosk + "kiosk-session") + " " +
                                               ShellQuoted(folder / "programs/kivrano") + " " +
                                               ShellQuoted(folder / "station")) +
                                " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;  // it ended because the program was gone
    EXPECT_NE(run.output.find("fehlt"), std::string::npos) << run.output;

    const std::vector<LogLine> log = ReadLog(folder / "log");
    ASSERT_EQ(log.size(), 4u) << test::ReadBytes(folder / "log");
    EXPECT_EQ(log[0].what, "start");
    EXPECT_EQ(log[0].rest, " 1 wayland");  // the kiosk's environment for the station
    // The second start waited for the handed-over station to end.
    EXPECT_EQ(log[1].what, "handed-over-end");
    EXPECT_EQ(log[2].what, "start");
    EXPECT_GE(log[2].time, log[1].time);
    EXPECT_EQ(log[3].what, "start");
}

TEST(KioskSession, RefusesToRunAsRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs only as root";
    TempFolder folder;
    const auto run = RunCommand("sh " + ShellQuoted(kKiosk + "kiosk-session") + " " +
                                ShellQuoted(folder / "kivrano") + " 2>&1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("root"), std::string::npos) << run.output;
}

struct SwitchCase {
    const char* name;
    const char* arguments;
    int exit_code;
};

class KioskSwitch : public testing::TestWithParam<SwitchCase> {};

// Refused before anything is changed on the system.
TEST_P(KioskSwitch, RefusesBadArguments)
{
    const auto run = RunCommand("sh " + ShellQuoted(kKiosk + "kivrano-kiosk") + " " +
                                GetParam().arguments + " 2>&1");
    const bool root = ::geteuid() == 0;
    // Without root every change is refused with 1 once the arguments are right.
    const int expected = (!root && GetParam().exit_code == 1) ? 1 : GetParam().exit_code;
    EXPECT_EQ(run.exitCode, expected) << run.output;
    EXPECT_NE(run.output, "");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, KioskSwitch,
    testing::Values(SwitchCase{"none", "", 2}, SwitchCase{"unknown", "start", 2},
                    SwitchCase{"enable_without_user", "enable", 2},
                    SwitchCase{"enable_two_users", "enable a b", 2},
                    SwitchCase{"user_with_blank", "enable 'a b'", 2},
                    SwitchCase{"user_like_option", "enable -x", 2},
                    SwitchCase{"user_with_slash", "enable ../x", 2},
                    SwitchCase{"unknown_user", "enable kivrano-no-such-user", 1},
                    SwitchCase{"root", "enable root", 1},
                    SwitchCase{"disable_with_user", "disable a", 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivrano
