// The whole update with real processes: a copy of the driver in a temporary program folder runs
// its daily check, installs the update, hands over to "update" and is started again as the new
// program; the hand-over alone with the program of KIVRANO_HAND_OVER_PROGRAM; and downloads
// killed in the middle, which must leave every file whole.
#include "system/date_time.h"
#include "update_site.h"

#include <chrono>
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::UpdateSite;
using test::WriteBytes;
using namespace std::chrono_literals;

constexpr std::time_t kLongAgo = 1000000000;
constexpr std::time_t kLater = 1600000000;

// Starts a program, with one argument or none.
pid_t StartDriver(const std::string& program, const char* argument)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    return pid;
}

// Waits for the process to end; its exit code, or -1 when it did not end in time (it is then
// killed) or did not exit normally.
int WaitForExit(pid_t pid, std::chrono::seconds limit)
{
    const auto give_up = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(50ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit)
{
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Ends every process that runs the program file at path (the new program the hand-over
// started, which the test does not own), and tells whether there was one.
bool KillProgramsOf(const std::string& path)
{
    bool found = false;
    DIR* proc = ::opendir("/proc");
    while (proc != nullptr) {
        const dirent* entry = ::readdir(proc);
        if (entry == nullptr)
            break;
        char target[4096] = {};
        const std::string link = std::string("/proc/") + entry->d_name + "/exe";
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == path) {
            ::kill(std::atoi(entry->d_name), SIGKILL);
            found = true;
        }
    }
    if (proc != nullptr)
        ::closedir(proc);
    return found;
}

void ForgetLastCheck(const UpdateSite& site)
{
    std::filesystem::remove(site.Program() + "/ini/lastupdate.txt");
}

class HandOver : public ::testing::TestWithParam<UpdateSourceKind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site_.Started()) << "test servers did not start";
        old_program_ = ReadBytes(KIVRANO_UPDATE_DRIVER);
        ASSERT_FALSE(old_program_.empty());
        // The new version: the same program with bytes after its end, so it runs and tells
        // itself apart by its size.
        new_program_ = old_program_ + "\nnew version of the program\n";
        site_.AddProgramFile("kivrano", old_program_, kLongAgo);
        std::filesystem::permissions(Program(), std::filesystem::perms(0755));
    }
    std::string Program() const { return site_.Program() + "/kivrano"; }

    UpdateSite site_{GetParam()};
    std::string old_program_;
    std::string new_program_;
};

TEST_P(HandOver, TheNewProgramTakesThePlaceOfTheOldOne)
{
    site_.SetVersion("V9.9");
    site_.AddSourceFile("kivrano", new_program_, kLater);
    site_.AddSourceFile("daten.txt", "new data", kLater);
    ASSERT_EQ(WaitForExit(StartDriver(Program(), "check"), 60s), 0);

    // The old program started once, the new one once, and the hand-over copy was gone then.
    const std::string expected_log =
        std::to_string(old_program_.size()) + "\n" + std::to_string(new_program_.size()) + "\n";
    EXPECT_TRUE(
        WaitUntil([&] { return ReadBytes(site_.Program() + "/started.log") == expected_log; }, 60s))
        << ReadBytes(site_.Program() + "/started.log");
    EXPECT_EQ(ReadBytes(Program()), new_program_);
    EXPECT_FALSE(site_.ProgramHas("update"));
    EXPECT_EQ(site_.ProgramFile("daten.txt"), "new data");
    EXPECT_TRUE((std::filesystem::status(Program()).permissions() &
                 std::filesystem::perms::owner_exec) != std::filesystem::perms::none);
}

TEST_P(HandOver, KillsAtAnyMomentLeaveEveryFileWhole)
{
    // Enough files that the copying and the installing each take a while; every file of the
    // program folder must at every moment be either all old or all new.
    constexpr int kFiles = 60;
    auto old_content = [](int i) {
        return std::string(20000 + i, static_cast<char>('a' + i % 26));
    };
    auto new_content = [](int i) {
        return std::string(30000 + i, static_cast<char>('A' + i % 26));
    };
    site_.SetVersion("V9.9");
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "data" + std::to_string(100 + i) + ".bin";
        site_.AddProgramFile(name, old_content(i), kLongAgo);
        site_.AddSourceFile(name, new_content(i), kLater);
    }
    auto check_whole = [&](int round) {
        int installed = 0;
        for (int i = 0; i < kFiles; ++i) {
            const std::string content =
                site_.ProgramFile("data" + std::to_string(100 + i) + ".bin");
            EXPECT_TRUE(content == old_content(i) || content == new_content(i))
                << "file " << i << " half-written in round " << round << ": " << content.size()
                << " bytes";
            installed += content == new_content(i);
        }
        return installed;
    };

    for (int round = 1; round <= 8; ++round) {
        ForgetLastCheck(site_);
        const pid_t driver = StartDriver(Program(), "check");
        std::this_thread::sleep_for(std::chrono::milliseconds(120 * round));
        ::kill(driver, SIGKILL);
        WaitForExit(driver, 10s);
        std::printf("round %d: %d of %d files installed\n", round, check_whole(round), kFiles);
    }

    // A check that is left to run installs what is still missing.
    ForgetLastCheck(site_);
    ASSERT_EQ(WaitForExit(StartDriver(Program(), "check"), 120s), 0);
    EXPECT_EQ(check_whole(9), kFiles);
    EXPECT_EQ(ReadBytes(Program()), old_program_);
}

INSTANTIATE_TEST_SUITE_P(Sources, HandOver,
                         ::testing::Values(UpdateSourceKind::Folder, UpdateSourceKind::Ftp),
                         test::KindLabel);

}  // namespace
}  // namespace kivrano

namespace kivrano {
namespace {

// A download from a slow FTP server killed after its first file: nothing is installed, and the
// next check starts over and completes.
TEST(KilledDownload, LeavesTheProgramFolderAsItWasAndTheNextCheckStartsOver)
{
    UpdateSite site(UpdateSourceKind::Ftp, {"--throttle", "60000"});
    ASSERT_TRUE(site.Started());
    const std::string program = site.Program() + "/kivrano";
    site.AddProgramFile("kivrano", ReadBytes(KIVRANO_UPDATE_DRIVER), kLongAgo);
    std::filesystem::permissions(program, std::filesystem::perms(0755));
    site.SetVersion("V9.9");
    const std::string first(40000, '1');
    const std::string second(200000, '2');  // over 3 s at the throttled rate: time to kill
    site.AddSourceFile("a.dat", first, kLater);
    site.AddSourceFile("b.dat", second, kLater);
    site.AddProgramFile("a.dat", "old a", kLongAgo);
    site.AddProgramFile("b.dat", "old b", kLongAgo);

    const pid_t driver = StartDriver(program, "check");
    const bool first_copied = WaitUntil(
        [&] { return ReadBytes(site.Program() + "/tmp/a.dat").size() == first.size(); }, 60s);
    ::kill(driver, SIGKILL);
    WaitForExit(driver, 10s);
    ASSERT_TRUE(first_copied);
    EXPECT_EQ(site.ProgramFile("a.dat"), "old a");
    EXPECT_EQ(site.ProgramFile("b.dat"), "old b");

    ForgetLastCheck(site);
    ASSERT_EQ(WaitForExit(StartDriver(program, "check"), 120s), 0);
    EXPECT_EQ(site.ProgramFile("a.dat"), first);
    EXPECT_EQ(site.ProgramFile("b.dat"), second);
    EXPECT_FALSE(site.ProgramHas("tmp/a.dat"));
}

}  // namespace
}  // namespace kivrano

namespace kivrano {
namespace {

// The hand-over alone, with the program of KIVRANO_HAND_OVER_PROGRAM: the old program runs, the
// downloaded copy "update" is started as the download's end starts it, the old program ends,
// "update" copies itself over the main program file and starts it, and the new program deletes
// "update". Works with any program whose entry runs SetStartupFolder and HandOverUpdate.
TEST(HandOverProgram, TheCopyTakesThePlaceOfTheRunningProgram)
{
    test::TempFolder base;
    const std::string folder = base / "prog";
    const std::string main_file = folder + "/kivrano";
    const std::string copy = folder + "/update";
    const std::string old_program = ReadBytes(KIVRANO_HAND_OVER_PROGRAM);
    const std::string new_program = old_program + "\nnew version of the program\n";
    test::WriteFileAt(main_file, old_program);
    // No update check in the programs started here: today is already checked, and the server
    // would be a closed port.
    const auto today = DateRecord(Today());
    test::WriteFileAt(folder + "/ini/lastupdate.txt", std::string(today.begin(), today.end()));
    test::WriteFileAt(folder + "/ini/updateserver.ini", "http://127.0.0.1:1/\r\n");
    std::filesystem::permissions(main_file, std::filesystem::perms(0755));

    const pid_t old_main = StartDriver(main_file, nullptr);
    std::this_thread::sleep_for(1s);
    test::WriteFileAt(copy, new_program);
    std::filesystem::permissions(copy, std::filesystem::perms(0755));
    const pid_t hand_over = StartDriver(copy, nullptr);
    std::this_thread::sleep_for(1s);
    ::kill(old_main, SIGTERM);  // a program that is still running is ended as the operator would
    WaitForExit(old_main, 10s);
    EXPECT_EQ(WaitForExit(hand_over, 30s), 0);

    EXPECT_TRUE(WaitUntil(
        [&] { return ReadBytes(main_file) == new_program && !std::filesystem::exists(copy); },
        30s));
    EXPECT_EQ(ReadBytes(main_file), new_program);
    EXPECT_FALSE(std::filesystem::exists(copy));
    KillProgramsOf(main_file);
}

}  // namespace
}  // namespace kivrano
