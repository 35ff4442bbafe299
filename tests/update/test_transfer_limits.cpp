// How long the update may keep the station waiting, against real servers that trickle or crawl,
// and the transports it uses: FTP over TLS when the server offers it, https that stays https.
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/progress_dialog.h"
#include "mask/dialogs/progress_state.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "resources/resources.h"
#include "system/file_table.h"
#include "system/program_folders.h"
#include "test_servers.h"
#include "tests/mask/dialogs/ui_steps.h"
#include "tests/support/temp_folder.h"
#include "update/transfer/framed_text.h"
#include "update/transfer/ftp_connection.h"
#include "update/transfer/internet_session.h"
#include "update/transfer/update_source.h"
#include "update/update.h"
#include "update_site.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace kivrano {
namespace {

using test::FtpServer;
using test::ReadBytes;
using test::TempFolder;
using test::TestCertificate;
using test::UpdateSite;
using test::WebServer;
using test::WriteBytes;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(InternetTimeouts, TheDefaultsAreTheProgramsLimits)
{
    const InternetTimeouts timeouts;
    EXPECT_EQ(timeouts.connect_seconds, 10);
    EXPECT_EQ(timeouts.stall_seconds, 20);    // a stalled transfer ends within 20 s
    EXPECT_EQ(timeouts.request_seconds, 20);  // web questions, FTP logins, listings, queries
    EXPECT_EQ(timeouts.low_speed_bytes, 1024);
    EXPECT_EQ(timeouts.sync_seconds, 60);  // the whole daily synchronisation
    SetInternetTimeouts({});
    EXPECT_EQ(CurrentInternetTimeouts().sync_seconds, 60);
}

// An FTP server that sends every listing and file a few bytes a second: each operation ends
// within its limit instead of when the server is done.
class TricklingServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFileAt(root_ / "upd/a.dat", std::string(3000, 'a'));
        std::filesystem::create_directories(root_ / "upd/sub");
        ASSERT_GT(server_.Port(), 0);
        ASSERT_TRUE(FtpConnect(server_.Host(), "kivrano", "geheim", true));
    }
    void TearDown() override
    {
        CloseInternet();
        SetInternetTimeouts({});
    }

    TempFolder root_;
    TempFolder local_;
    FtpServer server_{root_.Path(), {"--trickle"}};
};

TEST_F(TricklingServer, ListingsEndAfterTheRequestLimit)
{
    SetInternetTimeouts({2, 5, 2});
    auto start = Clock::now();
    EXPECT_EQ(FtpListFiles("upd", "", 0), 0);
    EXPECT_GT(SecondsSince(start), 1.5);
    EXPECT_LT(SecondsSince(start), 5.0);
    start = Clock::now();
    EXPECT_EQ(FtpListFolders("upd"), 0);
    EXPECT_LT(SecondsSince(start), 5.0);
}

TEST_F(TricklingServer, DownloadsEndAfterTheLowSpeedWindow)
{
    // Three attempts, each given up after a second below the low-speed limit.
    SetInternetTimeouts({2, 1, 5});
    auto start = Clock::now();
    EXPECT_FALSE(FtpDownload(true, "upd/a.dat", local_ / "a.dat"));
    EXPECT_GT(SecondsSince(start), 2.5);
    EXPECT_LT(SecondsSince(start), 9.0);
    EXPECT_TRUE(std::filesystem::is_empty(local_.Path()));

    start = Clock::now();
    std::unique_ptr<FtpRemoteFile> file = FtpOpenFile("upd/a.dat");
    ASSERT_NE(file, nullptr);
    char block[10000];
    long count = 0;
    while ((count = file->Read(block, sizeof block)) > 0) {
    }
    EXPECT_EQ(count, -1);
    EXPECT_GT(SecondsSince(start), 0.8);
    EXPECT_LT(SecondsSince(start), 4.0);
}

// The daily check run from the window's thread: a timer on that thread measures the longest
// time the window did not get to run, and notes what the progress dialog showed meanwhile.
class WindowWatch {
public:
    WindowWatch()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
        last_ = Clock::now();
    }
    // The time since the last tick counts too.
    void Finish() { Tick(); }
    double LongestGapSeconds() const { return longest_; }
    const std::set<std::string>& Shown() const { return shown_; }

private:
    void Tick()
    {
        const auto now = Clock::now();
        longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
        last_ = now;
        if (ProgressInstanceOf(ProgressKind::Single).shown.load())
            shown_.insert(ProgressInstanceOf(ProgressKind::Single).title.Get() + " | " +
                          Progress().statusText.Get());
    }
    QTimer timer_;
    Clock::time_point last_;
    double longest_ = 0;
    std::set<std::string> shown_;
};

class SlowServerCheck : public ::testing::Test {
protected:
    explicit SlowServerCheck(std::vector<std::string> options)
        : site_(UpdateSourceKind::Ftp, std::move(options))
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(site_.Started());
        SetBaseFolder(site_.Program());
        SetProgramBaseName("kivrano");
        site_.SetVersion("V2.4");
    }
    void TearDown() override
    {
        CloseInternet();
        SetInternetTimeouts({});
        SetProgramBaseName("");
    }
    // Runs the check on the window's thread as the update hook does; its seconds.
    double RunCheck(WindowWatch& watch)
    {
        const auto start = Clock::now();
        EXPECT_FALSE(CheckForUpdate(30201));
        watch.Finish();
        return SecondsSince(start);
    }

    UpdateSite site_;
    ScriptedDialogs dialogs_;
    ScopedDialogService scoped_{dialogs_};
};

class TricklingCheck : public SlowServerCheck {
protected:
    TricklingCheck() : SlowServerCheck({"--trickle"}) {}
};

TEST_F(TricklingCheck, TheWindowNeverWaitsLongerThanOneRequestAndShowsWhatItWaitsFor)
{
    site_.AddSourceFile("msk/neu.msk", "new mask");
    SetInternetTimeouts({2, 2, 2, 1024, 6});
    WindowWatch watch;
    const double seconds = RunCheck(watch);
    EXPECT_LT(seconds, 6.0 + 2.0);
    EXPECT_LT(watch.LongestGapSeconds(), 2.0 + 0.5);
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_EQ(watch.Shown().count("... Update-Abgleich | " + std::string(ResourceString(20000))),
              1u);
    EXPECT_FALSE(site_.ProgramHas("msk/neu.msk"));  // the listing never arrived
}

// A server fast enough for the low-speed limit but too slow for the daily budget.
class CrawlingCheck : public SlowServerCheck {
protected:
    CrawlingCheck() : SlowServerCheck({"--throttle", "50000"}) {}
};

TEST_F(CrawlingCheck, TheSynchronisationStopsAtItsBudgetAndGoesOnTheNextDay)
{
    // Each file takes the server about two seconds.
    const std::string content(150000, 'x');
    for (const char* name : {"msk/a.msk", "msk/b.msk", "msk/c.msk"})
        site_.AddSourceFile(name, content);
    SetInternetTimeouts({2, 5, 5, 1, 3});
    WindowWatch watch;
    const double seconds = RunCheck(watch);
    EXPECT_LT(seconds, 3.0 + 2.0);
    EXPECT_LT(watch.LongestGapSeconds(), 1.0);
    int whole = 0;
    for (const char* name : {"msk/a.msk", "msk/b.msk", "msk/c.msk"}) {
        if (site_.ProgramHas(name)) {
            EXPECT_EQ(site_.ProgramFile(name), content) << name;  // never a part of a file
            ++whole;
        }
    }
    EXPECT_LT(whole, 3);

    SetInternetTimeouts({});  // the next day, with the whole budget
    WindowWatch next_day;
    RunCheck(next_day);
    for (const char* name : {"msk/a.msk", "msk/b.msk", "msk/c.msk"})
        EXPECT_EQ(site_.ProgramFile(name), content) << name;
}

TEST_F(CrawlingCheck, ACancelEndsTheSynchronisationWithinASecond)
{
    const std::string content(150000, 'x');
    for (const char* name : {"msk/a.msk", "msk/b.msk", "msk/c.msk"})
        site_.AddSourceFile(name, content);
    SetInternetTimeouts({2, 5, 5, 1});
    CProgDlg& dialog = ProgressDialogOf(ProgressKind::Single);
    Clock::time_point cancelled;
    test::UiSteps steps(
        [&] {
            if (Progress().statusText.Get().rfind("Abgleich: msk/", 0) != 0)
                return false;
            cancelled = Clock::now();
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            return true;
        },
        [&] { dialog.done(QDialog::Rejected); }, 20000);
    EXPECT_FALSE(CheckForUpdate(30201));
    ASSERT_FALSE(steps.TimedOut());
    // The transfer under way checks the cancel about once a second; the window then waits for
    // the worker to end.
    EXPECT_LT(SecondsSince(cancelled), 1.5);
    EXPECT_FALSE(site_.ProgramHas("msk/c.msk"));
    EXPECT_TRUE(dialogs_.Messages().empty());
}

// Making the download's list costs a query per file on an FTP server (here 50 ms each, 5 s for
// the list); a cancel meanwhile ends it at the next file instead of after the last.
class ManyFiles : public SlowServerCheck {
protected:
    ManyFiles() : SlowServerCheck({"--slow-query", "50"}) {}
};

TEST_F(ManyFiles, ACancelWhileTheListIsMadeEndsAtTheNextFile)
{
    site_.SetVersion("V2.5");
    for (int i = 0; i < 100; ++i)
        site_.AddSourceFile("datei" + std::to_string(1000 + i) + ".dat", "x");
    dialogs_.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));
    CProgDlg& dialog = ProgressDialogOf(ProgressKind::Double);
    Clock::time_point cancelled;
    test::UiSteps steps(
        [&] {
            // 5 % and no status: the list is being made.
            if (Progress().percent.load() != 5)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancelled = Clock::now();
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            return true;
        },
        [&] { dialog.done(QDialog::Rejected); }, 20000);
    EXPECT_TRUE(DownloadUpdate());
    ASSERT_FALSE(steps.TimedOut());
    EXPECT_LT(SecondsSince(cancelled), 1.0);
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.Messages()[1].text, ResourceString(18410));
    EXPECT_FALSE(site_.ProgramHas("datei1000.dat"));
}

// An FTPS server (explicit AUTH TLS) that refuses logins and transfers without TLS.
class TlsServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificate_.Made()) << "openssl could not make the test certificate";
        test::WriteFileAt(root_ / "upd/b.dat", "secret data");
        server_ = std::make_unique<FtpServer>(
            root_.Path(), std::vector<std::string>{"--tls", certificate_.CertificateAndKey()});
        ASSERT_GT(server_->Port(), 0);
        SetTrustedCertificates(certificate_.Certificate());
    }
    void TearDown() override
    {
        CloseInternet();
        SetTrustedCertificates("");
    }

    TestCertificate certificate_;
    TempFolder root_;
    TempFolder local_;
    std::unique_ptr<FtpServer> server_;
};

TEST_F(TlsServer, LoginListingAndTransfersUseTls)
{
    ASSERT_TRUE(FtpConnect(server_->Host(), "kivrano", "geheim", true));
    ASSERT_EQ(FtpListFiles("upd", "", 0), 1);
    EXPECT_EQ(FileTable().files[0].name, "b.dat");
    ASSERT_TRUE(FtpDownload(true, "upd/b.dat", local_ / "b.dat"));
    EXPECT_EQ(ReadBytes(local_ / "b.dat"), "secret data");
    std::unique_ptr<FtpRemoteFile> file = FtpOpenFile("upd/b.dat");
    ASSERT_NE(file, nullptr);
    char block[100];
    EXPECT_EQ(file->Read(block, sizeof block), 11);
}

TEST_F(TlsServer, ACertificateThatDoesNotCheckOutIsNeverUsedInPlain)
{
    SetTrustedCertificates("");  // the system's authorities know nothing of the test's
    EXPECT_FALSE(FtpConnect(server_->Host(), "kivrano", "geheim", true));
    EXPECT_FALSE(FtpConnected());
}

TEST(TlsUpdate, AWholeUpdateComesOverFtps)
{
    TestCertificate certificate;
    ASSERT_TRUE(certificate.Made());
    UpdateSite site(UpdateSourceKind::Ftp, {"--tls", certificate.CertificateAndKey()});
    ASSERT_TRUE(site.Started());
    SetTrustedCertificates(certificate.Certificate());
    SetBaseFolder(site.Program());
    SetProgramBaseName("kivrano");
    ScriptedDialogs dialogs;
    ScopedDialogService scoped(dialogs);
    site.SetVersion("V2.5");
    site.AddSourceFile("daten.txt", "new data");
    dialogs.AnswerMessage(kIdYes);
    ASSERT_TRUE(CheckForUpdate(30201));
    EXPECT_TRUE(DownloadUpdate());
    EXPECT_EQ(site.ProgramFile("daten.txt"), "new data");
    EXPECT_EQ(dialogs.Messages().size(), 1u);

    site.SetVersion("V2.4");
    site.AddSourceFile("msk/neu.msk", "new mask");
    EXPECT_FALSE(CheckForUpdate(30201));
    EXPECT_EQ(site.ProgramFile("msk/neu.msk"), "new mask");
    CloseInternet();
    SetTrustedCertificates("");
    SetProgramBaseName("");
}

// Redirects lead to https only: a redirect to http fails, whatever was asked.
TEST(HttpsRedirects, OnlyHttpsIsFollowed)
{
    TestCertificate certificate;
    ASSERT_TRUE(certificate.Made());
    TempFolder secure_answers;
    TempFolder plain_answers;
    TempFolder local;
    WebServer secure(secure_answers.Path(), certificate.CertificateAndKey());
    WebServer plain(plain_answers.Path());
    ASSERT_GT(secure.Port(), 0);
    ASSERT_GT(plain.Port(), 0);
    SetTrustedCertificates(certificate.Certificate());
    ASSERT_TRUE(OpenInternet());
    // The frame is named after the address asked, wherever the answer then comes from.
    WriteBytes(secure_answers / "ok.php", "START OK\nV2.5\nEND OK\n");
    WriteBytes(secure_answers / "moved.php.redirect", secure.Address() + "php/moved.txt");
    WriteBytes(secure_answers / "moved.txt", "START MOVED\nV2.5\nEND MOVED\n");
    WriteBytes(secure_answers / "downgraded.php.redirect", plain.Address() + "php/down.txt");
    WriteBytes(plain_answers / "down.txt", "START DOWNGRADED\nV2.5\nEND DOWNGRADED\n");

    EXPECT_TRUE(FetchFramedText(secure.Address() + "php/ok.php", local / "a.txt"));
    EXPECT_TRUE(FetchFramedText(secure.Address() + "php/moved.php", local / "b.txt"));
    EXPECT_EQ(ReadBytes(local / "b.txt"), "V2.5\n");
    EXPECT_FALSE(FetchFramedText(secure.Address() + "php/downgraded.php", local / "c.txt"));
    EXPECT_FALSE(std::filesystem::exists(plain_answers / "requests.log"));

    // A plain question on this machine is not redirected to plain text either.
    WriteBytes(plain_answers / "plain.php.redirect", plain.Address() + "php/plain.txt");
    WriteBytes(plain_answers / "plain.txt", "START PLAIN\nV2.5\nEND PLAIN\n");
    EXPECT_FALSE(FetchFramedText(plain.Address() + "php/plain.php", local / "d.txt"));
    CloseInternet();
    SetTrustedCertificates("");
}

}  // namespace
}  // namespace kivrano
