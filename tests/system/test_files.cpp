// Program folders, file queries and changes, path splitting, and the replace-whole-or-nothing
// writer.
#include "system/files.h"
#include "system/paths.h"
#include "system/program_folders.h"
#include "tests/support/case_label.h"
#include "tests/support/temp_folder.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(ProgramFolders, FolderPathMakesTheFolderBelowTheBase)
{
    TempFolder base;
    SetBaseFolder(base.Path());
    EXPECT_EQ(FolderPath("init.txt", kFolderIni), base.Path() + "/ini/init.txt");
    EXPECT_TRUE(fs::is_directory(base / "ini"));
    EXPECT_EQ(FolderPath("x.jpg", kFolderTemporary), base.Path() + "/tmp/x.jpg");
    EXPECT_EQ(FolderPath("a.msk", 11203), base.Path() + "/msk/a.msk");
    EXPECT_EQ(FolderPath("name", 11207), "name");  // unknown number
    EXPECT_EQ(FolderPath("name", 0), "name");

    SetFolderOverride(kFolderData, base / "elsewhere\\deep");
    EXPECT_EQ(FolderPath("d.txt", kFolderData), base.Path() + "/elsewhere/deep/d.txt");
    EXPECT_TRUE(fs::is_directory(base / "elsewhere/deep"));
    SetFolderOverride(kFolderData, "relative");
    EXPECT_EQ(FolderPath("d.txt", kFolderData), base.Path() + "/relative/d.txt");
    SetFolderOverride(kFolderData, "");
    EXPECT_EQ(FolderPath("d.txt", kFolderData), base.Path() + "/daten/d.txt");
}

TEST(ProgramFolders, ABaseFolderTooLongIsRefusedNeverCut)
{
    // Cut to 199 bytes, the path would name a sibling folder outside the program folder.
    TempFolder base;
    ASSERT_TRUE(SetBaseFolder(base.Path()));
    const std::string fits = "/" + std::string(kMaxBaseFolderBytes - 1, 'a');
    const std::string too_long = fits + "b";
    EXPECT_TRUE(FitsBaseFolder(fits));
    EXPECT_FALSE(FitsBaseFolder(too_long));
    EXPECT_FALSE(SetBaseFolder(too_long));
    EXPECT_EQ(BaseFolder(), base.Path());
    EXPECT_EQ(FolderPath("x.jpg", kFolderTemporary), base.Path() + "/tmp/x.jpg");
    EXPECT_TRUE(SetBaseFolder(fits));
    EXPECT_EQ(BaseFolder(), fits);
    SetBaseFolder(base.Path());
}

TEST(ProgramFolders, UnmakeableFolderStillGivesThePath)
{
    TempFolder base;
    WriteBytes(base / "file", "x");
    SetBaseFolder(base / "file");  // a regular file where the base folder should be
    EXPECT_EQ(FolderPath("init.txt", kFolderIni), base.Path() + "/file/ini/init.txt");
    EXPECT_FALSE(FolderExists(base / "file/ini"));
}

TEST(FileQueries, FilesFoldersSizesAndInfo)
{
    TempFolder folder;
    WriteBytes(folder / "a.txt", "12345");
    fs::create_directory(folder / "sub");
    EXPECT_TRUE(FileExists(folder / "a.txt"));
    EXPECT_TRUE(FileExists(folder.Path() + "\\a.txt"));  // either separator
    EXPECT_FALSE(FileExists(folder / "sub"));
    EXPECT_FALSE(FileExists(folder / "none"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FolderExists(folder / "sub"));
    EXPECT_FALSE(FolderExists(folder / "a.txt"));
    EXPECT_FALSE(FolderExists("."));
    EXPECT_FALSE(FolderExists(".."));
    EXPECT_TRUE(FolderExists("Q:"));  // a drive is taken as there without looking
    EXPECT_TRUE(FolderExists("Q:\\"));
    EXPECT_FALSE(FolderExists("Q:\\x"));
    EXPECT_EQ(FileSize(folder / "a.txt"), 5u);
    EXPECT_EQ(FileSize(folder / "none"), 0u);
    EXPECT_EQ(FileSize(folder / "sub"), 0u);

    FileInfoRecord info;
    ASSERT_TRUE(FileInfo(folder / "a.txt", info));
    EXPECT_EQ(info.name, "a.txt");
    EXPECT_EQ(info.size, 5u);
    EXPECT_TRUE(DateTimeValid(info.modified));
    EXPECT_EQ(info.modified, info.written);
    EXPECT_LE(std::llabs(SecondsBetween(info.modified, Now())), 120);
    EXPECT_FALSE(FileInfo(folder / "none", info));

    EXPECT_EQ(FileAttributes(folder / "none"), kInvalidAttributes);
    EXPECT_TRUE(FileAttributes(folder / "sub") & kAttributeDirectory);
    WriteBytes(folder / ".hidden", "");
    ::chmod((folder / ".hidden").c_str(), 0444);
    std::uint32_t hidden = FileAttributes(folder / ".hidden");
    EXPECT_TRUE(hidden & kAttributeHidden);
    EXPECT_TRUE(hidden & kAttributeReadOnly);
    EXPECT_FALSE(hidden & kAttributeDirectory);
}

TEST(FileQueries, FileOpenRefusesFoldersAndMissingFiles)
{
    TempFolder folder;
    EXPECT_EQ(FileOpen(folder.Path(), "rb"), nullptr);
    EXPECT_EQ(FileOpen(folder / "none", "rb"), nullptr);
    EXPECT_EQ(FileOpen("", "rb"), nullptr);
    EXPECT_NE(FileOpen(folder / "new", "wb"), nullptr);
}

TEST(ReconnectDrive, LinuxHasNoRememberedNetworkDrives)
{
    EXPECT_EQ(ReconnectDrive('Z'), 2);
    EXPECT_EQ(ReconnectDrive('c'), 2);
    EXPECT_EQ(ReconnectDrive('\0'), 3);
    EXPECT_EQ(ReconnectDrive('1'), 3);
}

TEST(CopyOneFile, CopiesWholeBlocksAndTheRest)
{
    TempFolder folder;
    std::string bytes = Pattern(25000);  // two blocks of 10000 and 5000 bytes
    WriteBytes(folder / "src.bin", bytes);
    EXPECT_EQ(CopyOneFile(folder / "src.bin", folder / "dst.bin"), kCopied);
    EXPECT_EQ(ReadBytes(folder / "dst.bin"), bytes);
    EXPECT_EQ(CopyOneFile(folder / "src.bin", folder / "exact.bin", false, false, 25000), kCopied);
    EXPECT_EQ(ReadBytes(folder / "exact.bin"), bytes);
    WriteBytes(folder / "empty.bin", "");
    EXPECT_EQ(CopyOneFile(folder / "empty.bin", folder / "empty2.bin"), kCopied);
    EXPECT_TRUE(FileExists(folder / "empty2.bin"));
}

TEST(CopyOneFile, ResultCodesForMissingWrongSizeAndUnwritable)
{
    TempFolder folder;
    WriteBytes(folder / "src.bin", Pattern(25000));
    EXPECT_EQ(CopyOneFile(folder / "src.bin", folder / "dst.bin", false, false, 24999),
              kCopySizeMismatch);
    EXPECT_FALSE(FileExists(folder / "dst.bin"));
    EXPECT_EQ(CopyOneFile(folder / "none.bin", folder / "dst.bin"), kCopySizeMismatch);
    EXPECT_EQ(CopyOneFile(folder.Path(), folder / "dst.bin"), kCopySizeMismatch);
    EXPECT_EQ(CopyOneFile(folder / "src.bin", folder / "no/such/dst.bin"), kCopyFailed);
    fs::create_directory(folder / "target_is_folder");
    EXPECT_EQ(CopyOneFile(folder / "src.bin", folder / "target_is_folder"), kCopyFailed);
}

TEST(CopyOneFile, OntoItselfFailsAndKeepsTheFile)
{
    TempFolder folder;
    std::string bytes = Pattern(3000);
    WriteBytes(folder / "src.bin", bytes);
    EXPECT_EQ(CopyOneFile(folder / "src.bin", folder / "src.bin"), kCopyFailed);
    EXPECT_EQ(CopyOneFile(folder / "src.bin", folder / "./src.bin"), kCopyFailed);
    EXPECT_EQ(ReadBytes(folder / "src.bin"), bytes);
}

TEST(CopyOneFile, KeepsTimesAndPermissionsWhenAsked)
{
    TempFolder folder;
    WriteBytes(folder / "src.bin", "abc");
    struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "src.bin").c_str(), times, 0), 0);
    ::chmod((folder / "src.bin").c_str(), 0640);
    ASSERT_EQ(CopyOneFile(folder / "src.bin", folder / "kept.bin", true, true), kCopied);
    struct stat kept {};
    ASSERT_EQ(::stat((folder / "kept.bin").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(kept.st_mode & 07777, 0640u);
    ASSERT_EQ(CopyOneFile(folder / "src.bin", folder / "plain.bin"), kCopied);
    struct stat plain {};
    ASSERT_EQ(::stat((folder / "plain.bin").c_str(), &plain), 0);
    EXPECT_NE(plain.st_mtim.tv_sec, 1234567890);
}

TEST(FileChanges, RemoveFileAndMakeFolder)
{
    TempFolder folder;
    WriteBytes(folder / "ro.txt", "x");
    ::chmod((folder / "ro.txt").c_str(), 0444);
    EXPECT_TRUE(RemoveFile(folder / "ro.txt"));
    EXPECT_FALSE(FileExists(folder / "ro.txt"));
    EXPECT_TRUE(RemoveFile(folder / "never.txt"));
    fs::create_directory(folder / "dir");
    EXPECT_FALSE(RemoveFile(folder / "dir"));
    EXPECT_TRUE(FolderExists(folder / "dir"));

    EXPECT_EQ(MakeFolder(folder / "a\\b/c/"), 0);
    EXPECT_TRUE(FolderExists(folder / "a/b/c"));
    EXPECT_EQ(MakeFolder(folder / "a/b/c"), 0);
    WriteBytes(folder / "file", "x");
    EXPECT_EQ(MakeFolder(folder / "file"), 1);
    EXPECT_EQ(MakeFolder(folder / "file/sub/deeper"), 1);
    EXPECT_EQ(MakeFolder(""), 1);
}

struct SplitCase {
    const char* path;
    const char* folder;
    const char* base;
    const char* extension;
    const char* file_name;
};

void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << test::CaseLabel(c.path);
}

class SplitPathTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTable, GivesThreeParts)
{
    const SplitCase& c = GetParam();
    PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.base_name, c.base) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
    EXPECT_EQ(FolderOf(c.path), c.folder);
    EXPECT_EQ(BaseNameOf(c.path), c.base);
    EXPECT_EQ(ExtensionOf(c.path), c.extension);
    EXPECT_EQ(FileNameOf(c.path), c.file_name);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplitPathTable,
    ::testing::Values(SplitCase{"C:\\a.b\\c", "C:\\a.b", "c", "", "c"},
                      SplitCase{"/home/x/photo.jpg", "/home/x", "photo", "jpg", "photo.jpg"},
                      SplitCase{"dir/name.", "dir", "name", "", "name"},
                      SplitCase{"a.tar.gz", "", "a.tar", "gz", "a.tar.gz"},
                      SplitCase{"mixed\\sep/file.TXT", "mixed\\sep", "file", "TXT", "file.TXT"},
                      SplitCase{"folder/", "folder", "", "", ""}, SplitCase{"", "", "", "", ""}));

TEST(Paths, JoinNormaliseAndNative)
{
    EXPECT_EQ(JoinPath("/x/y/photo.jpg"), "/x/y/photo");
    EXPECT_EQ(JoinPath("C:\\a\\photo.jpg"), "C:\\a/photo");
    EXPECT_EQ(JoinPath("photo.jpg"), "photo");  // stays relative
    EXPECT_EQ(NormaliseFolder("D:"), "D:/");
    EXPECT_EQ(NormaliseFolder("C:\\\\Pass"), "C:\\Pass");
    EXPECT_EQ(NormaliseFolder("/home/x"), "/home/x");
    EXPECT_EQ(NativePath("C:\\Pass\\ini"), "C:/Pass/ini");
}

TEST(WriteFileAtomically, ReplacesTheFileWhole)
{
    TempFolder folder;
    WriteBytes(folder / "f.txt", "old");
    ::chmod((folder / "f.txt").c_str(), 0600);
    ASSERT_EQ(WriteFileAtomically(folder / "f.txt", "new contents"), 0);
    EXPECT_EQ(ReadBytes(folder / "f.txt"), "new contents");
    struct stat status {};
    ASSERT_EQ(::stat((folder / "f.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);  // permissions of the replaced file kept
    ASSERT_EQ(WriteFileAtomically(folder / "fresh.txt", ""), 0);
    EXPECT_TRUE(FileExists(folder / "fresh.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST(WriteFileAtomically, UnwritablePlacesFailWithoutLeftovers)
{
    TempFolder folder;
    // Tests run as root, where a read-only folder still takes files; a regular file in place of
    // the folder makes the failure real for everyone.
    WriteBytes(folder / "notafolder", "keep");
    EXPECT_EQ(WriteFileAtomically(folder / "notafolder/f.txt", "x"), 1);
    EXPECT_EQ(ReadBytes(folder / "notafolder"), "keep");
    EXPECT_EQ(WriteFileAtomically(folder / "missing/f.txt", "x"), 1);
    // A folder in place of the file: the rename fails and the folder stays.
    fs::create_directory(folder / "isdir");
    WriteBytes(folder / "isdir/inner", "inner");
    EXPECT_EQ(WriteFileAtomically(folder / "isdir", "x"), 1);
    EXPECT_EQ(ReadBytes(folder / "isdir/inner"), "inner");
    EXPECT_EQ(WriteFileAtomically("", "x"), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST(WriteFileAtomically, FullDiskKeepsTheOldFile)
{
    TempFolder folder;
    WriteBytes(folder / "f.txt", "old contents");
    // A child process with a file-size limit of 100 bytes: the write of 1000 bytes fails the way
    // it fails on a full disk (EFBIG instead of ENOSPC).
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
            100, 100
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(WriteFileAtomically(folder / "f.txt", std::string(1000, 'n')));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadBytes(folder / "f.txt"), "old contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// Two writers of one file at the same time: every write succeeds, a reader in between only
// ever sees one of the whole contents, and no temporary file stays behind.
TEST(WriteFileAtomically, TwoWritersAtOnceNeverMix)
{
    TempFolder folder;
    const std::string path = folder / "shared.txt";
    const std::string contents[2] = {std::string(70000, 'a'), std::string(50000, 'b')};
    WriteBytes(path, contents[0]);
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    auto writer = [&](int which) {
        for (int i = 0; i < 40; ++i)
            failures += WriteFileAtomically(path, contents[which]) != 0;
    };
    std::thread first(writer, 0), second(writer, 1);
    std::thread reader([&] {
        while (!done) {
            const std::string seen = ReadBytes(path);
            if (seen != contents[0] && seen != contents[1])
                ++failures;
        }
    });
    first.join();
    second.join();
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// A writer that fails (here: it reports a failed encoding after writing half) keeps the old file
// and its permissions, and leaves nothing behind; the result says which step failed.
TEST(WriteFileAtomically, FailingWriterKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = folder / "f.bin";
    WriteBytes(path, "old contents");
    ::chmod(path.c_str(), 0640);
    auto half_then_fail = [](std::FILE* stream) {
        std::fputs("half", stream);
        return false;
    };
    EXPECT_EQ(WriteFileAtomically(path, half_then_fail), kAtomicWriteFailed);
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_EQ(WriteFileAtomically(folder / "missing/f.bin", half_then_fail), kAtomicCannotCreate);
    auto whole = [](std::FILE* stream) { return std::fputs("new", stream) >= 0; };
    EXPECT_EQ(WriteFileAtomically(path, whole), kAtomicWritten);
    EXPECT_EQ(ReadBytes(path), "new");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kivrano
