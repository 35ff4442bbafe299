// ProcessRunning against real processes: a copy of sleep under a name of its own.
#include "system/process_running.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kivrano {
namespace {

using test::TempFolder;

// A running copy of /bin/sleep named KivSleeper<pid>, so no other process shares the name.
class NamedSleeper {
public:
    explicit NamedSleeper(const TempFolder& folder)
        : name_("KivSleeper" + std::to_string(::getpid()))
    {
        const std::string path = folder / name_;
        std::filesystem::copy_file("/bin/sleep", path);
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"), nullptr};
        if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0)
            pid_ = -1;
    }
    ~NamedSleeper() { Stop(true); }
    // Ends the process; without reaping it stays a zombie until the destructor.
    void Stop(bool reap)
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        if (reap) {
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        } else {
            siginfo_t info{};
            ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
        }
    }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    pid_t pid_ = -1;
};

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(ProcessRunning, FindsAProgramByItsFileNameInAnyCase)
{
    TempFolder folder;
    NamedSleeper sleeper(folder);
    const std::string name = sleeper.Name();
    EXPECT_TRUE(ProcessRunning(name));
    EXPECT_TRUE(ProcessRunning(Upper(name)));
    EXPECT_TRUE(ProcessRunning("kivsleeper" + name.substr(10)));
    // Only file names are compared: with a folder, or a part of the name, nothing matches.
    EXPECT_FALSE(ProcessRunning(folder / name));
    EXPECT_FALSE(ProcessRunning("./" + name));
    EXPECT_FALSE(ProcessRunning(name.substr(0, name.size() - 1)));
    EXPECT_FALSE(ProcessRunning(""));
}

TEST(ProcessRunning, AnEndedProgramIsNotRunningEvenBeforeItIsReaped)
{
    TempFolder folder;
    NamedSleeper sleeper(folder);
    ASSERT_TRUE(ProcessRunning(sleeper.Name()));
    sleeper.Stop(false);
    EXPECT_FALSE(ProcessRunning(sleeper.Name()));
    sleeper.Stop(true);
    EXPECT_FALSE(ProcessRunning(sleeper.Name()));
}

TEST(ProcessRunning, ReadsTheOwnProcess)
{
    EXPECT_EQ(ProcessFileName("/proc/self"), "update_tests");
    EXPECT_TRUE(ProcessRunning("UPDATE_TESTS"));
    EXPECT_EQ(ProcessFileName("/proc/no-such-process"), "");
}

}  // namespace
}  // namespace kivrano
