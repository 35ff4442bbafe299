// The FTP operations against a real FTP server on 127.0.0.1, in passive and active mode.
#include "system/file_table.h"
#include "test_servers.h"
#include "tests/support/temp_folder.h"
#include "update/transfer/ftp_connection.h"
#include "update/transfer/internet_session.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kivrano {
namespace {

using test::FtpServer;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

std::vector<std::string> TableNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(FileTable().files[static_cast<std::size_t>(i)].name);
    return names;
}

void SetModified(const std::string& path, std::time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class FtpTransfers : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(root_ / "upd/sub b");
        std::filesystem::create_directories(root_ / "upd/Alpha");
        WriteBytes(root_ / "upd/b.jpg", "bbb");
        WriteBytes(root_ / "upd/ä.BMP", "umlaut");
        WriteBytes(root_ / "upd/a.jpg", "a");
        WriteBytes(root_ / "upd/z.jpgx", "no");
        WriteBytes(root_ / "upd/c.txt", "text");
        WriteBytes(root_ / "upd/sub b/inner.dat", "inner");
        ASSERT_GT(server_.Port(), 0) << "FTP server did not start";
        ASSERT_TRUE(FtpConnect(server_.Host(), "kivrano", "geheim", GetParam()));
    }
    void TearDown() override { CloseInternet(); }

    TempFolder root_;
    TempFolder local_;
    FtpServer server_{root_.Path(), {"--flaky"}};
};

TEST_P(FtpTransfers, ListsFilesByExtensionsSortedWithUmlauts)
{
    // Backslashes in the remote path reach the server as slashes.
    ASSERT_EQ(FtpListFiles("upd\\", "jpgbmp", 0), 3);
    EXPECT_EQ(TableNames(3), (std::vector<std::string>{"a.jpg", "b.jpg", "ä.BMP"}));
    EXPECT_EQ(FileTable().files[1].size, 3u);

    ASSERT_EQ(FtpListFiles("upd", "", 0), 5);
    EXPECT_EQ(TableNames(5),
              (std::vector<std::string>{"a.jpg", "b.jpg", "c.txt", "z.jpgx", "ä.BMP"}));

    // From a start index on, and never beyond 2000 entries in all.
    ASSERT_EQ(FtpListFiles("upd", "txt", 2), 1);
    EXPECT_EQ(FileTable().files[2].name, "c.txt");
    EXPECT_EQ(FtpListFiles("upd", "", 1999), 1);
    EXPECT_EQ(FtpListFiles("upd", "", 2000), 0);
    EXPECT_EQ(FtpListFiles("missing", "", 0), 0);
}

TEST_P(FtpTransfers, ListsFoldersOnly)
{
    ASSERT_EQ(FtpListFolders("upd"), 2);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"Alpha", "sub b"}));
    EXPECT_EQ(FtpListFolders("upd/sub b"), 0);
}

TEST_P(FtpTransfers, FileInfoGivesSizeAndTheServersTimeInUtcAndLocal)
{
    const std::time_t stamp = 1700000000;  // 2023-11-14 22:13:20 UTC
    SetModified(root_ / "upd/c.txt", stamp);
    FileInfoRecord info;
    ASSERT_TRUE(FtpFileInfo("upd\\c.txt", info));
    EXPECT_EQ(info.name, "c.txt");
    EXPECT_EQ(info.size, 4u);
    EXPECT_EQ(info.modified, (DateTime{2023, 11, 14, 22, 13, 20}));
    // The local time of that moment, with the offset that held then.
    std::tm local{};
    ::localtime_r(&stamp, &local);
    EXPECT_EQ(SecondsBetween(info.modified, info.written), local.tm_gmtoff);

    EXPECT_FALSE(FtpFileInfo("upd/missing.txt", info));
    EXPECT_EQ(info.size, 0u);
    EXPECT_EQ(info.name, "");
}

TEST_P(FtpTransfers, DownloadCopiesTheFileAndItsTime)
{
    const std::time_t stamp = 1600000000;
    SetModified(root_ / "upd/sub b/inner.dat", stamp);
    ASSERT_TRUE(FtpDownload(true, "upd\\sub b\\inner.dat", local_ / "inner.dat"));
    EXPECT_EQ(ReadBytes(local_ / "inner.dat"), "inner");
    struct stat status {};
    ASSERT_EQ(::stat((local_ / "inner.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtime, stamp);

    ASSERT_TRUE(FtpDownload(false, "upd/b.jpg", local_ / "inner.dat"));
    EXPECT_EQ(ReadBytes(local_ / "inner.dat"), "bbb");
}

TEST_P(FtpTransfers, AFailedDownloadLeavesNoNewFileAndKeepsAnOldOne)
{
    EXPECT_FALSE(FtpDownload(false, "upd/missing.dat", local_ / "new.dat"));
    EXPECT_FALSE(FtpDownload(true, "upd/missing.dat", local_ / "new.dat"));
    EXPECT_FALSE(std::filesystem::exists(local_ / "new.dat"));
    EXPECT_TRUE(std::filesystem::is_empty(local_.Path()));

    WriteBytes(local_ / "old.dat", "old content");
    EXPECT_FALSE(FtpDownload(false, "upd/missing.dat", local_ / "old.dat"));
    EXPECT_EQ(ReadBytes(local_ / "old.dat"), "old content");
    // The connection is still usable after the three attempts.
    EXPECT_TRUE(FtpDownload(false, "upd/a.jpg", local_ / "a.jpg"));
}

TEST_P(FtpTransfers, DownloadTriesThreeTimes)
{
    // "flaky-N" files are refused N times before the server sends them.
    WriteBytes(root_ / "upd/flaky-2.dat", "second try");
    WriteBytes(root_ / "upd/flaky-3.dat", "fourth try");
    EXPECT_TRUE(FtpDownload(false, "upd/flaky-2.dat", local_ / "two.dat"));
    EXPECT_EQ(ReadBytes(local_ / "two.dat"), "second try");
    EXPECT_FALSE(FtpDownload(true, "upd/flaky-3.dat", local_ / "three.dat"));
    EXPECT_FALSE(std::filesystem::exists(local_ / "three.dat"));
    // Exactly three were used up: the next download is the server's fourth answer.
    EXPECT_TRUE(FtpDownload(true, "upd/flaky-3.dat", local_ / "three.dat"));
    EXPECT_EQ(ReadBytes(local_ / "three.dat"), "fourth try");
}

TEST_P(FtpTransfers, RemoteFileReadsInBlocks)
{
    std::string content(300000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 % 251);
    WriteBytes(root_ / "upd/big.bin", content);
    std::unique_ptr<FtpRemoteFile> file = FtpOpenFile("upd\\big.bin");
    ASSERT_NE(file, nullptr);
    std::string read;
    char block[10000];
    long count = 0;
    while ((count = file->Read(block, sizeof block)) > 0) {
        EXPECT_LE(count, 10000);
        read.append(block, static_cast<std::size_t>(count));
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(read, content);

    std::unique_ptr<FtpRemoteFile> missing = FtpOpenFile("upd/missing.bin");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Read(block, sizeof block), -1);
}

INSTANTIATE_TEST_SUITE_P(Modes, FtpTransfers, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Passive" : "Active";
                         });

TEST(FtpConnection, WithoutAConnectionEverythingFails)
{
    CloseInternet();
    TempFolder local;
    FileInfoRecord info;
    info.size = 5;
    EXPECT_FALSE(FtpReconnect());
    EXPECT_EQ(FtpListFiles("upd", "", 0), 0);
    EXPECT_EQ(FtpListFolders("upd"), 0);
    EXPECT_FALSE(FtpFileInfo("upd/a", info));
    EXPECT_EQ(info.size, 0u);
    EXPECT_FALSE(FtpDownload(false, "upd/a", local / "a"));
    EXPECT_EQ(FtpOpenFile("upd/a"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(local / "a"));
}

TEST(FtpConnection, RefusedLoginsAndDeadHostsGiveFalseAndKeepNothing)
{
    TempFolder root;
    FtpServer server(root.Path());
    ASSERT_GT(server.Port(), 0);
    EXPECT_FALSE(FtpConnect(server.Host(), "kivrano", "falsch", true));
    EXPECT_FALSE(FtpConnected());
    EXPECT_FALSE(FtpConnect("", "kivrano", "geheim", true));
    ASSERT_TRUE(FtpConnect(server.Host(), "kivrano", "geheim", true));
    EXPECT_TRUE(FtpReconnect());
    FtpDisconnect();
    EXPECT_FALSE(FtpConnected());
    EXPECT_FALSE(FtpReconnect());
    CloseInternet();
}

}  // namespace
}  // namespace kivrano
