// Nobody on the network path changes the station: the update asks its server over https (plain
// http and FTP only on this machine), demands TLS of a remote FTP server, follows redirects to
// https only, and the folder synchronisation never writes the files the station keeps itself.
#include "mask/dialogs/message_type.h"
#include "resources/resources.h"
#include "update/transfer/ftp_connection.h"
#include "update/transfer/station_files.h"
#include "update/transfer/update_source.h"
#include "update/update.h"
#include "update_site.h"

#include <cstdlib>
#include <curl/curl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::WriteBytes;

struct AddressCase {
    const char* address;
    bool permitted;
};

class UpdateAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(UpdateAddresses, OnlyHttpsOrThisMachineIsAsked)
{
    EXPECT_EQ(IsPermittedUpdateAddress(GetParam().address), GetParam().permitted)
        << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateAddresses,
                         ::testing::Values(AddressCase{"https://update.kivrano.de/", true},
                                           AddressCase{"HTTPS://update.kivrano.de/", true},
                                           AddressCase{"https://203.0.113.7:8443/", true},
                                           AddressCase{"http://update.kivrano.de/", false},
                                           AddressCase{"HTTP://update.kivrano.de/", false},
                                           AddressCase{"ftp://update.kivrano.de/", false},
                                           AddressCase{"http://10.0.0.1/", false},
                                           AddressCase{"http://127.0.0.1.example.com/", false},
                                           AddressCase{"http://127.0.0.1@example.com/", false},
                                           AddressCase{"http://example.com/?127.0.0.1", false},
                                           AddressCase{"update.kivrano.de/", false},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"", false},
                                           AddressCase{"http://127.0.0.1:8080/", true},
                                           AddressCase{"http://127.45.6.7/", true},
                                           AddressCase{"http://localhost/", true},
                                           AddressCase{"http://[::1]:8080/", true},
                                           AddressCase{"ftp://127.0.0.1:2121/", true}));

struct TlsCase {
    const char* host;
    long demand;
};

class FtpTls : public ::testing::TestWithParam<TlsCase> {};

TEST_P(FtpTls, IsDemandedAwayFromThisMachine)
{
    EXPECT_EQ(FtpTlsDemand(GetParam().host), GetParam().demand) << GetParam().host;
}

INSTANTIATE_TEST_SUITE_P(Cases, FtpTls,
                         ::testing::Values(TlsCase{"ftp.kivrano.de", CURLUSESSL_ALL},
                                           TlsCase{"ftp.kivrano.de:21", CURLUSESSL_ALL},
                                           TlsCase{"10.1.2.3:2121", CURLUSESSL_ALL},
                                           TlsCase{"127.0.0.1.example.com", CURLUSESSL_ALL},
                                           TlsCase{"127.0.0.1:21@ftp.kivrano.de", CURLUSESSL_ALL},
                                           TlsCase{"[2001:db8::1]:21", CURLUSESSL_ALL},
                                           TlsCase{"", CURLUSESSL_ALL},
                                           TlsCase{"127.0.0.1:2121", CURLUSESSL_TRY},
                                           TlsCase{"127.0.0.1", CURLUSESSL_TRY},
                                           TlsCase{"localhost:21", CURLUSESSL_TRY},
                                           TlsCase{"[::1]:21", CURLUSESSL_TRY}));

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// An update server named by a plain http address away from this machine. The site's own web
// server stands in as the proxy every http request would go through, so a request that left
// the station would land in its log instead of on the network.
class PlainRemoteServer : public test::UpdateSiteTest {
protected:
    PlainRemoteServer() : UpdateSiteTest(UpdateSourceKind::Ftp) {}
    void SetUp() override
    {
        UpdateSiteTest::SetUp();
        const std::string proxy = ReadBytes(site_.Program() + "/ini/updateserver.ini");
        WriteBytes(site_.Program() + "/ini/updateserver.ini", "http://update.kivrano.de/\r\n");
        proxy_.emplace("http_proxy", proxy.substr(0, proxy.find('\r')).c_str());
        site_.AddSourceFile("msk/neu.msk", "new mask");
        site_.AddSourceFile("daten.txt", "new data");
    }
    bool NothingWasAsked() const
    {
        return !std::filesystem::exists(site_.Answers() + "/requests.log");
    }

    ScopedVariable no_proxy_{"no_proxy", nullptr};
    ScopedVariable no_proxy_upper_{"NO_PROXY", nullptr};
    std::optional<ScopedVariable> proxy_;
};

TEST_F(PlainRemoteServer, TheDailyCheckIsRefusedWithTheUpdateMessage)
{
    site_.SetVersion("V2.5");
    dialogs_.AnswerMessage(kIdYes);
    EXPECT_FALSE(CheckForUpdate(30201));
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].text, ResourceString(18410));
    EXPECT_TRUE(NothingWasAsked());
    EXPECT_FALSE(site_.ProgramHas("msk/neu.msk"));
    EXPECT_FALSE(site_.ProgramHas("daten.txt"));
}

TEST_F(PlainRemoteServer, ADownloadIsRefusedAndInstallsNothing)
{
    EXPECT_TRUE(DownloadUpdate());
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].text, ResourceString(18410));
    EXPECT_TRUE(NothingWasAsked());
    EXPECT_FALSE(site_.ProgramHas("daten.txt"));
    EXPECT_FALSE(site_.ProgramHas("update"));
}

// The source lists the file that names the update server and the station's settings among the
// data of ini/, newer than the station's own: only the data arrive.
class OwnFilesSync : public test::UpdateSiteTest,
                     public ::testing::WithParamInterface<UpdateSourceKind> {
protected:
    OwnFilesSync() : UpdateSiteTest(GetParam()) {}
};

TEST_P(OwnFilesSync, TheStationsOwnFilesAreNeverWritten)
{
    constexpr std::time_t kLongAgo = 1577880000;  // 2020-01-01 12:00 UTC
    constexpr std::time_t kLater = 1721044800;    // 2024-07-15 12:00 UTC
    const std::string server_file = ReadBytes(site_.Program() + "/ini/updateserver.ini");
    site_.AddProgramFile("ini/init.txt", "the shop's settings", kLongAgo);
    site_.SetVersion("V2.4");
    site_.AddSourceFile("ini/updateserver.ini", "http://203.0.113.7/\r\n", kLater);
    site_.AddSourceFile("ini/init.txt", "the server's settings", kLater);
    site_.AddSourceFile("INI/Laufwerke.txt", "D:\r\n", kLater);
    site_.AddSourceFile("ini/neu.txt", "new data", kLater);

    EXPECT_FALSE(CheckForUpdate(30201));
    EXPECT_EQ(site_.ProgramFile("ini/neu.txt"), "new data");
    EXPECT_EQ(ReadBytes(site_.Program() + "/ini/updateserver.ini"), server_file);
    EXPECT_EQ(site_.ProgramFile("ini/init.txt"), "the shop's settings");
    EXPECT_FALSE(site_.ProgramHas("INI/Laufwerke.txt"));
    EXPECT_TRUE(dialogs_.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, OwnFilesSync,
                         ::testing::Values(UpdateSourceKind::Folder, UpdateSourceKind::Ftp),
                         test::KindLabel);

TEST(StationOwnFiles, AreKnownWhateverTheSpellingOfThePath)
{
    EXPECT_TRUE(IsStationOwnFile("ini/updateserver.ini"));
    EXPECT_TRUE(IsStationOwnFile("INI\\UpdateServer.INI"));
    EXPECT_TRUE(IsStationOwnFile("./ini//./laufwerke.txt"));
    EXPECT_TRUE(IsStationOwnFile("programmordner.ini"));
    EXPECT_FALSE(IsStationOwnFile("msk/init.txt"));
    EXPECT_FALSE(IsStationOwnFile("ini/init.txt.bak"));
    EXPECT_FALSE(IsStationOwnFile("ini"));
}

}  // namespace
}  // namespace kivrano
