// Folder listings: extension matching, filter bits, the five sort orders, start indexes and the
// folder walk; the shared file table and folder names; SortNames.
#include "system/directory_list.h"
#include "system/file_table.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivrano {
namespace {

using test::TempFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

void WriteFile(const TempFolder& folder, const std::string& name, std::size_t size, long long mtime)
{
    WriteBytes(folder / name, std::string(size, 'x'));
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0);
}

std::vector<std::string> Names(const DirectoryList& list, std::size_t from = 0)
{
    std::vector<std::string> names;
    for (std::size_t i = from; i < list.entries.size(); ++i)
        names.push_back(list.entries[i].name);
    return names;
}

using Strings = std::vector<std::string>;

// Five photos whose names, extensions, times and sizes each give a different order.
class PhotoFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(folder_, "b.jpg", 300, 1300000000);
        WriteFile(folder_, "a.JPG", 100, 1300000200);
        WriteFile(folder_, "\u00e4rger.jpg", 200, 1300000100);  // sorts as ÄRGER, after A..Z
        WriteFile(folder_, "c.jpg", 0, 1300000300);
        WriteFile(folder_, ".d.jpg", 50, 1300000050);
        WriteFile(folder_, "notes.txt", 10, 1300000000);
        fs::create_directory(folder_ / "dir.jpg");  // a folder matching the pattern
    }
    TempFolder folder_;
};

struct OrderCase {
    int order;
    Strings names;
};

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << "order" << c.order;
}

class ListFilesOrders : public PhotoFolder, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ListFilesOrders, SortsByTheKeyOfTheOrder)
{
    DirectoryList list;
    list.sort_order = GetParam().order;
    ASSERT_EQ(ListFiles(list, folder_.Path(), 0, "jpg", 7), 5);
    EXPECT_EQ(Names(list), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ListFilesOrders,
    ::testing::Values(OrderCase{kByName, {".d.jpg", "a.JPG", "b.jpg", "c.jpg", "\u00e4rger.jpg"}},
                      OrderCase{kByTime, {"b.jpg", ".d.jpg", "\u00e4rger.jpg", "a.JPG", "c.jpg"}},
                      OrderCase{kBySize, {"c.jpg", ".d.jpg", "a.JPG", "\u00e4rger.jpg", "b.jpg"}}));

TEST_F(PhotoFolder, EntriesCarryFolderPathSizeTagAndTime)
{
    DirectoryList list;
    ASSERT_EQ(ListFiles(list, folder_.Path(), 0, "jpg", 7), 5);
    const DirectoryEntry& b = list.entries[2];
    EXPECT_EQ(b.name, "b.jpg");
    EXPECT_EQ(b.folder, folder_.Path());
    EXPECT_EQ(b.path, folder_ / "b.jpg");
    EXPECT_EQ(b.size, 300u);
    EXPECT_EQ(b.tag, 7);
    EXPECT_EQ(b.modified, LocalDateTime(1300000000));
    EXPECT_DOUBLE_EQ(list.total_size, 650.0);
}

TEST_F(PhotoFolder, ByExtensionThenName)
{
    DirectoryList list;
    list.sort_order = kByExtension;
    ASSERT_EQ(ListFiles(list, folder_.Path(), 0, "*", 0), 6);
    EXPECT_EQ(Names(list),
              (Strings{".d.jpg", "a.JPG", "b.jpg", "c.jpg", "\u00e4rger.jpg", "notes.txt"}));
    list.sort_order = kUnsorted;
    EXPECT_EQ(ListFiles(list, folder_.Path(), 0, "*", 0), 6);
}

TEST_F(PhotoFolder, FilterBitsLeaveOutHiddenAndEmptyFiles)
{
    DirectoryList list;
    list.filter = kSkipEmptyFiles | kSkipDotNames;
    EXPECT_EQ(ListFiles(list, folder_.Path(), 0, "jpg", 0), 3);
    EXPECT_EQ(Names(list), (Strings{"a.JPG", "b.jpg", "\u00e4rger.jpg"}));
    list.filter = kSkipHidden;
    EXPECT_EQ(ListFiles(list, folder_.Path(), 0, "jpg", 0), 4);
}

TEST_F(PhotoFolder, StartIndexAppendsAndKeepsTheTotalGoing)
{
    DirectoryList list;
    ASSERT_EQ(ListFiles(list, folder_.Path(), 0, "txt", 1), 1);
    ASSERT_EQ(ListFiles(list, folder_.Path(), 1, "jpg", 2), 5);
    ASSERT_EQ(list.entries.size(), 6u);
    EXPECT_EQ(list.entries[0].name, "notes.txt");
    EXPECT_EQ(list.entries[0].tag, 1);
    EXPECT_EQ(list.entries[1].tag, 2);
    EXPECT_DOUBLE_EQ(list.total_size, 660.0);
    // A start beyond the end appends; start 0 starts over.
    EXPECT_EQ(ListFiles(list, folder_.Path(), 100, "txt", 3), 1);
    EXPECT_EQ(list.entries.size(), 7u);
    EXPECT_EQ(ListFiles(list, folder_.Path(), 0, "txt", 3), 1);
    EXPECT_EQ(list.entries.size(), 1u);
    EXPECT_DOUBLE_EQ(list.total_size, 10.0);
}

TEST_F(PhotoFolder, MissingFolderGivesNothing)
{
    DirectoryList list;
    list.capacity_hint = 10;
    EXPECT_EQ(ListFiles(list, folder_ / "none", 0, "jpg", 0), 0);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(ListFiles(list, folder_ / "b.jpg", 0, "jpg", 0), 0);
}

TEST(ListFiles, NamesDifferingOnlyInCaseAreBothKept)
{
    TempFolder folder;
    WriteFile(folder, "photo.jpg", 1, 1300000000);
    WriteFile(folder, "PHOTO.jpg", 1, 1300000000);
    WriteFile(folder, "noextension", 1, 1300000000);
    DirectoryList list;
    for (int order : {kByName, kByExtension, kByTime, kBySize}) {
        list.sort_order = order;
        ASSERT_EQ(ListFiles(list, folder.Path(), 0, "JPG", 0), 2) << order;
        EXPECT_EQ(Names(list), (Strings{"PHOTO.jpg", "photo.jpg"})) << order;
    }
    EXPECT_EQ(ListFiles(list, folder.Path(), 0, "", 0), 1);
    EXPECT_EQ(list.entries[0].name, "noextension");
}

TEST(ListFiles, SystemBitLeavesOutSocketsAndPipes)
{
    TempFolder folder;
    WriteFile(folder, "real.dat", 1, 1300000000);
    ASSERT_EQ(::mkfifo((folder / "pipe.dat").c_str(), 0600), 0);
    DirectoryList list;
    EXPECT_EQ(ListFiles(list, folder.Path(), 0, "dat", 0), 2);
    list.filter = kSkipSystem;
    EXPECT_EQ(ListFiles(list, folder.Path(), 0, "dat", 0), 1);
    EXPECT_EQ(list.entries[0].name, "real.dat");
}

class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [name, mtime] : {std::pair{"beta", 1300000000},
                                          {"Alpha", 1300000300},
                                          {"gamma", 1300000100},
                                          {".hid", 1300000200}}) {
            fs::create_directory(folder_ / name);
            struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
            ::utimensat(AT_FDCWD, (folder_ / name).c_str(), times, 0);
        }
        WriteBytes(folder_ / "file.txt", "x");
    }
    TempFolder folder_;
};

TEST_F(FolderTree, ListFoldersByNameTimeAndUnsorted)
{
    DirectoryList list;
    list.sort_order = kBySize;  // any order but 2 and 4 sorts by name
    ASSERT_EQ(ListFolders(list, folder_.Path(), 0), 4);
    EXPECT_EQ(Names(list), (Strings{".hid", "Alpha", "beta", "gamma"}));
    EXPECT_EQ(list.entries[1].size, 0u);
    EXPECT_EQ(list.sort_order, kBySize);
    list.sort_order = kByTime;
    list.filter = kSkipHidden;
    ASSERT_EQ(ListFolders(list, folder_.Path(), 0), 3);
    EXPECT_EQ(Names(list), (Strings{"beta", "gamma", "Alpha"}));
    list.sort_order = kUnsorted;
    EXPECT_EQ(ListFolders(list, folder_.Path(), 0), 3);
}

TEST_F(FolderTree, WalkOneByOneAndCount)
{
    DirectoryList list;
    list.filter = kSkipHidden;
    Strings walked;
    for (const DirectoryEntry* entry = FirstFolder(list, folder_.Path()); entry != nullptr;
         entry = NextFolder(list))
        walked.push_back(entry->name);
    CloseFolders(list);
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(walked, (Strings{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(NextFolder(list), nullptr);  // after closing
    EXPECT_EQ(CountFolders(list, folder_.Path()), 3);
    EXPECT_EQ(FirstFolder(list, folder_ / "none"), nullptr);
    EXPECT_EQ(CountFolders(list, folder_ / "none"), 0);
}

TEST_F(FolderTree, FolderNamesSortIgnoringCase)
{
    EXPECT_EQ(ListFolderNames(folder_.Path()), 4);
    EXPECT_EQ(FolderNames(), (Strings{".hid", "Alpha", "beta", "gamma"}));
    EXPECT_EQ(ListFolderNames(folder_ / "none"), 0);
    EXPECT_TRUE(FolderNames().empty());
}

TEST(FolderNames, LongNamesAreCut)
{
    TempFolder folder;
    fs::create_directory(folder / std::string(60, 'n'));
    ASSERT_EQ(ListFolderNames(folder.Path()), 1);
    EXPECT_EQ(FolderNames()[0], std::string(49, 'n'));
}

TEST(FileTable, ThreeLetterExtensionsSortedAndTotalled)
{
    TempFolder folder;
    WriteFile(folder, "b.JPG", 10, 1300000000);
    WriteFile(folder, "a.bmp", 20, 1300000000);
    WriteFile(folder, "c.jpeg", 40, 1300000000);
    WriteFile(folder, "d.txt", 80, 1300000000);
    fs::create_directory(folder / "e.jpg");
    EXPECT_EQ(ListFilesByExtensions(folder.Path(), "jpgbmp", 0), 2);
    const SharedFileTable& table = FileTable();
    ASSERT_EQ(table.files.size(), 2u);
    EXPECT_EQ(table.files[0].name, "a.bmp");
    EXPECT_EQ(table.files[1].name, "b.JPG");
    EXPECT_EQ(table.files[1].size, 10u);
    EXPECT_DOUBLE_EQ(table.total_size, 30.0);
    EXPECT_FALSE(table.overflow);
    EXPECT_EQ(ListFilesByExtensions(folder.Path(), "TXT", 2), 3);
    EXPECT_EQ(table.files[2].name, "d.txt");
    EXPECT_DOUBLE_EQ(table.total_size, 110.0);
    EXPECT_EQ(ListFilesByExtensions(folder.Path(), "", 0), 4);
    EXPECT_EQ(ListFilesByExtensions(folder / "none", "", 0), 0);
}

TEST(FileTable, StopsAtItsCapacityAndSaysSo)
{
    TempFolder folder;
    for (int i = 0; i < kFileTableCapacity + 5; ++i)
        WriteBytes(folder / ("f" + std::to_string(i) + ".dat"), "");
    EXPECT_EQ(ListFilesByExtensions(folder.Path(), "dat", 0), kFileTableCapacity);
    EXPECT_TRUE(FileTable().overflow);
    EXPECT_EQ(ListFilesByExtensions(folder.Path(), "xyz", 0), 0);
    EXPECT_FALSE(FileTable().overflow);
}

TEST(SortNames, FixedWidthTextsIgnoringCase)
{
    char names[4][6] = {"delta", "Alpha", "charl", "bravo"};
    SortNames(&names[0][0], 4, 6);
    EXPECT_STREQ(names[0], "Alpha");
    EXPECT_STREQ(names[1], "bravo");
    EXPECT_STREQ(names[2], "charl");
    EXPECT_STREQ(names[3], "delta");
    // Texts filling their whole width (no NUL) are read up to the width only.
    char full[2][3] = {{'z', 'z', 'z'}, {'a', 'a', 'a'}};
    SortNames(&full[0][0], 2, 3);
    EXPECT_EQ(std::string(full[0], 3), "aaa");
    EXPECT_EQ(std::string(full[1], 3), "zzz");
    SortNames(nullptr, 3, 3);  // nothing to do, nothing touched
}

}  // namespace
}  // namespace kivrano
