// One station per program folder (the lock on the folder), and the probe that tells a writable
// program folder from a missing, read-only or full one.
#include "system/process_start.h"
#include "system/program_folder_guard.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace kivrano {
namespace {

using test::RunCommand;
using test::ShellQuoted;
using test::TempFolder;
namespace fs = std::filesystem;

// Whether another process can take the folder's lock at this moment (flock(1) locks a folder
// as the station does).
bool OtherProcessCanLock(const std::string& folder)
{
    return RunCommand("flock -n " + ShellQuoted(folder) + " true").exitCode == 0;
}

TEST(ProgramFolderLock, HeldFolderIsRefusedToEveryOtherHolderUntilReleased)
{
    TempFolder folder;
    ProgramFolderLock first;
    ASSERT_EQ(first.Acquire(folder.Path()), ProgramFolderLock::kHeld);
    EXPECT_TRUE(first.Held());

    ProgramFolderLock second;
    EXPECT_EQ(second.Acquire(folder.Path()), ProgramFolderLock::kInUse);
    EXPECT_FALSE(second.Held());
    EXPECT_FALSE(OtherProcessCanLock(folder.Path()));

    first.Release();
    EXPECT_FALSE(first.Held());
    EXPECT_TRUE(OtherProcessCanLock(folder.Path()));
    EXPECT_EQ(second.Acquire(folder.Path()), ProgramFolderLock::kHeld);
}

TEST(ProgramFolderLock, AnotherFolderIsNotHeld)
{
    TempFolder one;
    TempFolder other;
    ProgramFolderLock first;
    ASSERT_EQ(first.Acquire(one.Path()), ProgramFolderLock::kHeld);
    ProgramFolderLock second;
    EXPECT_EQ(second.Acquire(other.Path()), ProgramFolderLock::kHeld);
}

TEST(ProgramFolderLock, AMissingFolderOrAFileCannotBeOpened)
{
    TempFolder folder;
    test::WriteBytes(folder / "file", "x");
    ProgramFolderLock lock;
    EXPECT_EQ(lock.Acquire(folder / "missing"), ProgramFolderLock::kCannotOpen);
    EXPECT_EQ(lock.Acquire(folder / "file"), ProgramFolderLock::kCannotOpen);
    EXPECT_FALSE(lock.Held());
}

TEST(ProgramFolderLock, AProgramTheStationStartsDoesNotKeepTheFolder)
{
    TempFolder folder;
    auto lock = std::make_unique<ProgramFolderLock>();
    ASSERT_EQ(lock->Acquire(folder.Path()), ProgramFolderLock::kHeld);
    // A program started while the folder is held (the hand-over copy) runs on after the station
    // ends; it must not hold the folder against the new station.
    const std::string marker = folder / "started";
    ASSERT_TRUE(StartProgram("/bin/sh", {"-c", "touch " + ShellQuoted(marker) + "; sleep 3"}));
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(marker));
    lock.reset();
    EXPECT_TRUE(OtherProcessCanLock(folder.Path()));
}

TEST(ProbeFolderWriting, AWritableFolderIsLeftAsItWas)
{
    TempFolder folder;
    EXPECT_EQ(ProbeFolderWriting(folder.Path()), FolderWriting::kWritable);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(ProbeFolderWriting, AMissingFolderIsMissing)
{
    TempFolder folder;
    EXPECT_EQ(ProbeFolderWriting(folder / "missing"), FolderWriting::kMissing);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST(ProbeFolderWriting, AFolderTheUserMayNotWriteIsNoPermission)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    TempFolder folder;
    fs::permissions(folder.Path(), fs::perms(0555));
    EXPECT_EQ(ProbeFolderWriting(folder.Path()), FolderWriting::kNoPermission);
    fs::permissions(folder.Path(), fs::perms(0755));
}

// A small tmpfs mounted on a temporary folder for one test (root only), unmounted at the end.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : folder_(folder)
    {
        mounted_ = ::mount("kivrano-test", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly()
    {
        return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

TEST(ProbeFolderWriting, AReadOnlyDiskIsReadOnlyAndAFullDiskIsFull)
{
    TempFolder base;
    const std::string folder = base / "disk";
    fs::create_directory(folder);
    SmallDisk disk(folder);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    EXPECT_EQ(ProbeFolderWriting(folder), FolderWriting::kWritable);

    // Filled up to less than the probe's 64 KiB: full, and the filling file is still whole.
    const std::string filling(256 * 1024 - 16 * 1024, 'x');
    test::WriteBytes(folder + "/filling", filling);
    const auto filled = fs::file_size(folder + "/filling");
    ASSERT_GT(filled, 0u);
    EXPECT_EQ(ProbeFolderWriting(folder), FolderWriting::kFull);
    EXPECT_EQ(fs::file_size(folder + "/filling"), filled);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    fs::remove(folder + "/filling");
    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_EQ(ProbeFolderWriting(folder), FolderWriting::kReadOnly);
}

}  // namespace
}  // namespace kivrano
