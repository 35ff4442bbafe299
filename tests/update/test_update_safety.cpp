// What a shop meets with real sources: file times across summer and winter time, pipes and
// devices in the update folder, files longer than announced, a new program that cannot be
// started, a program folder with a path too long to hold.
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "resources/resources.h"
#include "system/program_folders.h"
#include "update/transfer/internet_session.h"
#include "update/transfer/update_source.h"
#include "update/update.h"
#include "update_site.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace kivrano {
namespace {

using test::UpdateSite;

constexpr std::time_t kJanuary = 1705320000;  // 2024-01-15 12:00 UTC
constexpr std::time_t kJuly = 1721044800;     // 2024-07-15 12:00 UTC

// Sets the process's time zone (TZ) for one test and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

std::time_t ModifiedTime(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
}

class UpdateSafety : public test::UpdateSiteTest {
protected:
    using UpdateSiteTest::UpdateSiteTest;
    bool TemporaryFolderEmpty() const
    {
        const std::string tmp = site_.Program() + "/tmp";
        return !std::filesystem::exists(tmp) || std::filesystem::is_empty(tmp);
    }
};

// A source file last changed in winter (or summer), synchronised under a time zone whose clock
// now shows the other season in one hemisphere or the other: the second run copies nothing.
struct SeasonCase {
    const char* zone;
    std::time_t file_time;
    const char* label;
};

class SeasonsSync : public UpdateSafety,
                    public ::testing::WithParamInterface<std::tuple<UpdateSourceKind, SeasonCase>> {
protected:
    SeasonsSync() : UpdateSafety(std::get<0>(GetParam())) {}
};

TEST_P(SeasonsSync, ASecondSyncOfTheSameFilesCopiesNothing)
{
    const SeasonCase& season = std::get<1>(GetParam());
    ScopedTimeZone zone(season.zone);
    site_.SetVersion("V2.4");
    site_.AddSourceFile("msk/zeit.msk", "from source", season.file_time);

    EXPECT_FALSE(CheckForUpdate(30201));
    ASSERT_EQ(site_.ProgramFile("msk/zeit.msk"), "from source");
    const std::string local = site_.Program() + "/msk/zeit.msk";
    EXPECT_EQ(ModifiedTime(local), season.file_time);

    // Marked here with the same size and time: a copy would bring "from source" back.
    test::WriteFileAt(local, "FROM SOURCE", season.file_time);
    EXPECT_FALSE(CheckForUpdate(30201));
    EXPECT_EQ(site_.ProgramFile("msk/zeit.msk"), "FROM SOURCE");

    // An hour newer at the source is a change, in every season.
    site_.AddSourceFile("msk/zeit.msk", "from source", season.file_time + 3600);
    EXPECT_FALSE(CheckForUpdate(30201));
    EXPECT_EQ(site_.ProgramFile("msk/zeit.msk"), "from source");
    EXPECT_TRUE(dialogs_.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Zones, SeasonsSync,
    ::testing::Combine(::testing::Values(UpdateSourceKind::Ftp, UpdateSourceKind::Folder),
                       ::testing::Values(SeasonCase{"Europe/Berlin", kJanuary, "BerlinJanuary"},
                                         SeasonCase{"Europe/Berlin", kJuly, "BerlinJuly"},
                                         SeasonCase{"Australia/Sydney", kJanuary, "SydneyJanuary"},
                                         SeasonCase{"Australia/Sydney", kJuly, "SydneyJuly"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == UpdateSourceKind::Ftp ? "Ftp" : "Folder") +
               std::get<1>(info.param).label;
    });

// Pipes and devices in the update folder, and links to them, are skipped: reading one would
// wait for ever or never end.
class SpecialFiles : public UpdateSafety {
protected:
    SpecialFiles() : UpdateSafety(UpdateSourceKind::Folder) {}
    void AddSpecialFiles(const std::string& folder)
    {
        std::filesystem::create_directories(folder);
        ASSERT_EQ(::mkfifo((folder + "/pipe.dat").c_str(), 0644), 0);
        std::filesystem::create_symlink("/dev/zero", folder + "/zero.dat");
        std::filesystem::create_symlink(folder + "/pipe.dat", folder + "/pipe-link.dat");
    }
};

TEST_F(SpecialFiles, AreNeitherDownloadedNorSynchronised)
{
    site_.SetVersion("V2.5");
    site_.AddSourceFile("daten.txt", "new data");
    AddSpecialFiles(site_.SourceFolder());
    dialogs_.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));
    EXPECT_TRUE(DownloadUpdate());
    EXPECT_EQ(site_.ProgramFile("daten.txt"), "new data");
    for (const char* name : {"pipe.dat", "zero.dat", "pipe-link.dat"})
        EXPECT_FALSE(site_.ProgramHas(name)) << name;
    EXPECT_EQ(dialogs_.Messages().size(), 1u);  // the question only

    site_.SetVersion("V2.4");
    site_.AddSourceFile("msk/neu.msk", "new mask");
    AddSpecialFiles(site_.SourceFolder() + "/msk");
    EXPECT_FALSE(CheckForUpdate(30201));
    EXPECT_EQ(site_.ProgramFile("msk/neu.msk"), "new mask");
    for (const char* name : {"msk/pipe.dat", "msk/zero.dat", "msk/pipe-link.dat"})
        EXPECT_FALSE(site_.ProgramHas(name)) << name;
}

// A server whose file query announces fewer bytes than it sends for names holding "long", and
// one that announces 300 MB more for names holding "huge".
class LongerThanAnnounced : public UpdateSafety {
protected:
    LongerThanAnnounced()
        : UpdateSafety(UpdateSourceKind::Ftp, {"--lie-size", "long", "--size-delta", "-3"})
    {
    }
};

TEST_F(LongerThanAnnounced, IsRefusedAndNothingIsInstalled)
{
    site_.SetVersion("V2.5");
    site_.AddSourceFile("daten.txt", "new data");
    site_.AddSourceFile("long.bin", std::string(30000, 'x'));
    site_.AddProgramFile("daten.txt", "old", 1000000000);
    dialogs_.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));
    EXPECT_TRUE(DownloadUpdate());
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.Messages()[1].text, ResourceString(18410));
    EXPECT_EQ(site_.ProgramFile("daten.txt"), "old");
    EXPECT_FALSE(site_.ProgramHas("long.bin"));
    EXPECT_TRUE(TemporaryFolderEmpty());

    // The synchronisation refuses it too and takes the rest.
    site_.SetVersion("V2.4");
    site_.AddSourceFile("msk/long.msk", "longer than said");
    site_.AddSourceFile("msk/neu.msk", "new mask");
    EXPECT_FALSE(CheckForUpdate(30201));
    EXPECT_EQ(site_.ProgramFile("msk/neu.msk"), "new mask");
    EXPECT_FALSE(site_.ProgramHas("msk/long.msk"));
}

class AnnouncedTooLarge : public UpdateSafety {
protected:
    AnnouncedTooLarge()
        : UpdateSafety(UpdateSourceKind::Ftp, {"--lie-size", "huge", "--size-delta", "300000000"})
    {
    }
};

TEST_F(AnnouncedTooLarge, FailsTheDownloadAtOnce)
{
    site_.SetVersion("V2.5");
    site_.AddSourceFile("daten.txt", "new data");
    site_.AddSourceFile("huge.bin", "small in truth");
    dialogs_.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));
    EXPECT_TRUE(DownloadUpdate());
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.Messages()[1].text, ResourceString(18410));
    EXPECT_FALSE(site_.ProgramHas("daten.txt"));
    EXPECT_FALSE(site_.ProgramHas("huge.bin"));
    EXPECT_TRUE(TemporaryFolderEmpty());
}

// A new program that cannot be started leaves the station running with a clear message.
const char* const kHandOverFailed =
    "Das Update konnte nicht gestartet werden !\n"
    "Das Programm läuft mit der bisherigen Version weiter.";

class HandOverStart : public UpdateSafety {
protected:
    HandOverStart() : UpdateSafety(UpdateSourceKind::Folder) {}
};

TEST_F(HandOverStart, ADownloadedProgramThatIsNoProgramIsReported)
{
    site_.SetVersion("V2.5");
    site_.AddSourceFile("kivrano", "kein Programm\n");
    dialogs_.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));
    EXPECT_TRUE(DownloadUpdate());  // the program goes on
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.Messages()[1].text, kHandOverFailed);
    EXPECT_EQ(dialogs_.Messages()[1].type, kMessageIconStop);
    EXPECT_FALSE(site_.ProgramHas("update"));
}

TEST_F(HandOverStart, AHandOverCopyWithoutExecutePermissionIsReported)
{
    struct Case {
        const char* content;
        mode_t mode;
    };
    for (const Case& c : {Case{"#!/bin/sh\nexit 0\n", 0644}, Case{"kein Programm\n", 0755}}) {
        const std::string path = site_.Program() + "/update";
        test::WriteFileAt(path, c.content);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        EXPECT_FALSE(StartHandOverCopy()) << c.content;
        ASSERT_FALSE(dialogs_.Messages().empty());
        EXPECT_EQ(dialogs_.Messages().back().text, kHandOverFailed);
        EXPECT_FALSE(site_.ProgramHas("update"));
    }
    EXPECT_EQ(dialogs_.Messages().size(), 2u);
}

// A program folder whose path the station cannot hold is refused at start-up.
TEST(ProgramFolderCheck, APathTooLongIsRefusedWithAMessage)
{
    test::TempFolder base;
    std::string folder = base.Path();
    while (folder.size() <= kMaxBaseFolderBytes)
        folder += "/ein-recht-langer-ordnername";
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    ScriptedDialogs dialogs;
    ScopedDialogService scoped(dialogs);

    ASSERT_EQ(::chdir(base.Path().c_str()), 0);
    EXPECT_TRUE(CheckProgramFolder());
    EXPECT_TRUE(dialogs.Messages().empty());

    ASSERT_EQ(::chdir(folder.c_str()), 0);
    EXPECT_FALSE(CheckProgramFolder());
    std::filesystem::current_path(before);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].text.find(folder), std::string::npos);
    EXPECT_NE(dialogs.Messages()[0].text.find("zu langen Pfad"), std::string::npos);
    EXPECT_EQ(dialogs.Messages()[0].type, kMessageIconStop);
}

}  // namespace
}  // namespace kivrano
