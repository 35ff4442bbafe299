// The version check, the download and the folder synchronisation in this process, from an
// update folder and from real web and FTP servers, with the operator's answers scripted.
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/progress_dialog.h"
#include "mask/dialogs/progress_state.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "resources/resources.h"
#include "system/date_time.h"
#include "system/program_folders.h"
#include "tests/mask/dialogs/ui_steps.h"
#include "update/transfer/internet_session.h"
#include "update/transfer/update_source.h"
#include "update/update.h"
#include "update_site.h"

#include <QPushButton>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::UpdateSite;
using test::WriteBytes;

constexpr std::time_t kLongAgo = 1000000000;  // 2001
constexpr std::time_t kLater = 1600000000;    // 2020

class UpdateFlow : public test::UpdateSiteTest,
                   public ::testing::WithParamInterface<UpdateSourceKind> {
protected:
    explicit UpdateFlow(std::vector<std::string> ftp_options = {})
        : UpdateSiteTest(GetParam(), std::move(ftp_options))
    {
    }
    // A source with a changed top-level data file and a subfolder tree; the program folder with
    // the old data file and a file of its own in one of the subfolders.
    void MakeSourceAndProgram(std::string_view version)
    {
        site_.SetVersion(version);
        site_.AddSourceFile("daten.txt", "new data", kLater);
        site_.AddSourceFile("msk/neu.msk", "new mask", kLater);
        site_.AddSourceFile("msk/sub/tief.msk", "deep", kLater);
        site_.AddSourceFile("exp/same.txt", "abc", kLongAgo);
        site_.AddProgramFile("daten.txt", "old", kLongAgo);
        site_.AddProgramFile("msk/eigen.msk", "operator's own", kLongAgo);
        site_.AddProgramFile("msk/sub/tief.msk", "old!", kLongAgo);
        site_.AddProgramFile("exp/same.txt", "xyz", kLater);  // same size, newer here: kept
    }
};

TEST_P(UpdateFlow, EqualVersionsSynchroniseTheSubfoldersAndNeverDelete)
{
    MakeSourceAndProgram("V2.4");
    EXPECT_FALSE(CheckForUpdate(30201));
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_EQ(site_.ProgramFile("msk/neu.msk"), "new mask");
    EXPECT_EQ(site_.ProgramFile("msk/sub/tief.msk"), "deep");
    EXPECT_EQ(site_.ProgramFile("msk/eigen.msk"), "operator's own");
    EXPECT_EQ(site_.ProgramFile("exp/same.txt"), "xyz");
    EXPECT_EQ(site_.ProgramFile("daten.txt"), "old");  // top-level files wait for a new version
    EXPECT_FALSE(site_.ProgramHas("update"));
}

TEST_P(UpdateFlow, AnEmptySourceVersionCountsAsTheSame)
{
    MakeSourceAndProgram("");
    EXPECT_FALSE(CheckForUpdate(30201));
    EXPECT_TRUE(dialogs_.Messages().empty());
    const bool synchronised = site_.ProgramHas("msk/neu.msk");
    // An empty version.ini means the update folder cannot be asked: nothing happens at all.
    EXPECT_EQ(synchronised, GetParam() == UpdateSourceKind::Ftp);
}

TEST_P(UpdateFlow, ADifferingVersionAnsweredNoLeavesEverything)
{
    MakeSourceAndProgram("V2.5");
    dialogs_.AnswerMessage(kIdNo);
    EXPECT_FALSE(CheckForUpdate(30201));
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].text, ResourceString(20006));
    EXPECT_EQ(dialogs_.Messages()[0].type, kMessageYesNo | kMessageIconQuestion);
    EXPECT_FALSE(site_.ProgramHas("msk/neu.msk"));
    EXPECT_EQ(site_.ProgramFile("daten.txt"), "old");
}

TEST_P(UpdateFlow, ADataFileUpdateIsInstalledAndTheProgramGoesOn)
{
    MakeSourceAndProgram("V2.5");
    site_.AddSourceFile("unchanged.dat", "same", kLongAgo);
    site_.AddProgramFile("unchanged.dat", "same", kLater);
    dialogs_.AnswerMessage(kIdYes);
    EXPECT_TRUE(DailyUpdateCheck(true));
    EXPECT_EQ(site_.ProgramFile("daten.txt"), "new data");
    EXPECT_EQ(site_.ProgramFile("unchanged.dat"), "same");
    EXPECT_FALSE(site_.ProgramHas("update"));
    EXPECT_FALSE(site_.ProgramHas("tmp/daten.txt"));
    EXPECT_FALSE(site_.ProgramHas("msk/neu.msk"));  // subfolders follow when the versions agree
    ASSERT_EQ(dialogs_.Messages().size(), 1u);      // the question, and no failure message
    EXPECT_EQ(ReadBytes(site_.Program() + "/ini/lastupdate.txt").size(), 4u);
}

TEST_P(UpdateFlow, LargeFilesArriveWhole)
{
    std::string big(123457, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 13 % 256);
    site_.SetVersion("V2.5");
    site_.AddSourceFile("big.bin", big, kLater);
    site_.AddSourceFile("empty.bin", "", kLater);
    dialogs_.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));
    EXPECT_TRUE(DownloadUpdate());
    EXPECT_EQ(site_.ProgramFile("big.bin"), big);
    EXPECT_TRUE(site_.ProgramHas("empty.bin"));
    EXPECT_EQ(dialogs_.Messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sources, UpdateFlow,
                         ::testing::Values(UpdateSourceKind::Folder, UpdateSourceKind::Ftp),
                         test::KindLabel);

// Once a day, and the check's cost when the server does not answer.
class DailyCheck : public UpdateFlow {};

TEST_P(DailyCheck, AsksTheServerOnceADayAndOnlyWhenSwitchedOn)
{
    MakeSourceAndProgram("V2.4");
    const std::string last = site_.Program() + "/ini/lastupdate.txt";
    EXPECT_TRUE(DailyUpdateCheck(false));
    EXPECT_FALSE(std::filesystem::exists(last));
    EXPECT_FALSE(std::filesystem::exists(site_.Answers() + "/requests.log"));

    EXPECT_TRUE(DailyUpdateCheck(true));
    EXPECT_TRUE(DailyUpdateCheck(true));
    const auto today = DateRecord(Today());
    EXPECT_EQ(ReadBytes(last), std::string(today.begin(), today.end()));
    const std::string asked_once = ReadBytes(site_.Answers() + "/requests.log");
    EXPECT_EQ(std::count(asked_once.begin(), asked_once.end(), '\n'),
              2);  // version query, host lookup

    DateTime yesterday = Today();
    ASSERT_TRUE(AddDays(yesterday, -1));
    const auto record = DateRecord(yesterday);
    WriteBytes(last, std::string(record.begin(), record.end()));
    EXPECT_TRUE(DailyUpdateCheck(true));
    const std::string asked_twice = ReadBytes(site_.Answers() + "/requests.log");
    EXPECT_EQ(std::count(asked_twice.begin(), asked_twice.end(), '\n'), 4);
    EXPECT_NE(asked_twice.find("/php/dizuradadad_getversion.php?id=20221%A7kivrano%A7 AppUnknown"),
              std::string::npos);
}

TEST_P(DailyCheck, AServerThatNeverAnswersDelaysOnlyByTheTimeOut)
{
    MakeSourceAndProgram("V2.5");
    site_.SilenceVersionQuery();
    SetInternetTimeouts({2, 2, 2});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(DailyUpdateCheck(true));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1500));
    EXPECT_LT(waited, std::chrono::seconds(30));
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_TRUE(std::filesystem::exists(site_.Program() +
                                        "/ini/lastupdate.txt"));  // the day counts as checked
    EXPECT_FALSE(site_.ProgramHas("tmp/version.txt"));
}

INSTANTIATE_TEST_SUITE_P(Web, DailyCheck, ::testing::Values(UpdateSourceKind::Ftp),
                         test::KindLabel);

// A server whose file query reports 5 bytes more for "liar.txt" than it sends.
class SizeMismatch : public UpdateFlow {
protected:
    SizeMismatch() : UpdateFlow({"--lie-size", "liar"}) {}
};

TEST_P(SizeMismatch, FailsTheWholeDownloadBeforeAnythingIsInstalled)
{
    MakeSourceAndProgram("V2.5");
    site_.AddSourceFile("liar.txt", "short", kLater);
    site_.AddSourceFile("zzz.txt", "after", kLater);
    dialogs_.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));
    EXPECT_TRUE(DownloadUpdate());
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.Messages()[1].text, ResourceString(18410));
    EXPECT_EQ(dialogs_.Messages()[1].type, kMessageIconStop);
    EXPECT_EQ(site_.ProgramFile("daten.txt"), "old");
    EXPECT_FALSE(site_.ProgramHas("liar.txt"));
    EXPECT_FALSE(site_.ProgramHas("zzz.txt"));
}

INSTANTIATE_TEST_SUITE_P(Ftp, SizeMismatch, ::testing::Values(UpdateSourceKind::Ftp),
                         test::KindLabel);

// A server that lists a file "../escape.txt" in every folder, which leads out of the source.
class HostileNames : public UpdateFlow {
protected:
    HostileNames() : UpdateFlow({"--inject-name", "../escape.txt"}) {}
};

TEST_P(HostileNames, NamesLeadingOutOfTheFolderAreSkipped)
{
    // In the top-level listing "../escape.txt" leads next to the source folder; taken as it
    // stands it would be written next to the program folder.
    MakeSourceAndProgram("V2.5");
    test::WriteFileAt(site_.SourceFolder() + "/../escape.txt", "escaped", kLater);
    dialogs_.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));
    EXPECT_TRUE(DownloadUpdate());
    EXPECT_EQ(site_.ProgramFile("daten.txt"), "new data");
    EXPECT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(site_.Base() + "/escape.txt"));

    // In the listing of the subfolder msk it leads to the source's top level; the
    // synchronisation would write it into the program folder itself.
    test::WriteFileAt(site_.SourceFolder() + "/escape.txt", "escaped", kLater);
    site_.SetVersion("V2.4");
    EXPECT_FALSE(CheckForUpdate(30201));
    EXPECT_EQ(site_.ProgramFile("msk/neu.msk"), "new mask");
    EXPECT_FALSE(site_.ProgramHas("escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(site_.Base() + "/escape.txt"));
}

INSTANTIATE_TEST_SUITE_P(Ftp, HostileNames, ::testing::Values(UpdateSourceKind::Ftp),
                         test::KindLabel);

// A slow server, so the operator can watch the download and cancel it.
class CancelledDownload : public UpdateFlow {
protected:
    CancelledDownload() : UpdateFlow({"--throttle", "20000"}) {}
};

TEST_P(CancelledDownload, ShowsItsProgressAndInstallsNothingWhenCancelled)
{
    site_.SetVersion("V2.5");
    site_.AddSourceFile("a.dat", std::string(100000, 'a'), kLater);
    site_.AddProgramFile("a.dat", "old", kLongAgo);
    dialogs_.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));

    CProgDlg& dialog = ProgressDialogOf(ProgressKind::Double);
    std::string title, status, file_line;
    int overall = 0;
    test::UiSteps steps(
        [&] {
            if (Progress().statusText2.Get() != "a.dat" || Progress().percent2.load() < 1)
                return false;
            title = ProgressInstanceOf(ProgressKind::Double).title.Get();
            status = Progress().statusText.Get();
            file_line = Progress().statusText2.Get();
            overall = Progress().percent.load();
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            return true;
        },
        [&] { dialog.done(QDialog::Rejected); }, 30000);
    EXPECT_TRUE(DownloadUpdate());

    ASSERT_FALSE(steps.TimedOut());
    EXPECT_EQ(title, "... Update-Download");
    EXPECT_EQ(status.rfind("(1/1) ... ", 0), 0u) << status;
    EXPECT_TRUE(status.ends_with("kB / 100kB")) << status;
    EXPECT_EQ(file_line, "a.dat");
    EXPECT_GT(overall, 10);
    EXPECT_LT(overall, 90);
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.Messages()[1].text, ResourceString(18410));
    EXPECT_EQ(site_.ProgramFile("a.dat"), "old");
}

INSTANTIATE_TEST_SUITE_P(Ftp, CancelledDownload, ::testing::Values(UpdateSourceKind::Ftp),
                         test::KindLabel);

}  // namespace
}  // namespace kivrano
