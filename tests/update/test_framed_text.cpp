// The frame rules of web answers, and FetchFramedText against a real web server.
#include "test_servers.h"
#include "tests/support/temp_folder.h"
#include "update/transfer/framed_text.h"
#include "update/transfer/internet_session.h"

#include <chrono>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WebServer;
using test::WriteBytes;

TEST(FrameName, IsTheLastPathElementWithoutExtensionUpperCased)
{
    EXPECT_EQ(FrameName("https://example.org/php/dizuradadad_getversion.php?id=20221%A7kivrano%A7"),
              "DIZURADADAD_GETVERSION");
    EXPECT_EQ(FrameName("http://h/a.b/gethost.php"), "GETHOST");
    EXPECT_EQ(FrameName("http://h/x/path?q=/y.z"), "PATH");
    EXPECT_EQ(FrameName("gethost"), "GETHOST");
}

struct FrameCase {
    const char* label;
    const char* answer;
    const char* text;
    bool complete;
};

class Frame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Frame, KeepsOnlyTheLinesBetweenTheMarkers)
{
    const FramedText framed = ExtractFramedText(GetParam().answer, "GETVERSION");
    EXPECT_EQ(framed.text, GetParam().text);
    EXPECT_EQ(framed.complete, GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Frame,
    ::testing::Values(
        FrameCase{"Plain", "START GETVERSION\nV2.5\nEND GETVERSION\n", "V2.5\n", true},
        FrameCase{
            "CrLfAndNoiseAround",
            "<html>\r\nproxy\r\nSTART GETVERSION\r\nV2.5\r\n\r\nx\r\nEND GETVERSION\r\ntail\r\n",
            "V2.5\nx\n", true},
        FrameCase{"OtherFrameName", "START GETHOST\nV2.5\nEND GETHOST\n", "", false},
        FrameCase{"ProxyPageWithoutFrame", "<html><body>Proxy error</body></html>\n", "", false},
        FrameCase{"StartWithoutEnd", "START GETVERSION\nV2.5\nmore\n", "V2.5\nmore\n", false},
        FrameCase{"ForeignEndInsideIsText", "START GETVERSION\nEND OTHER\nEND GETVERSION",
                  "END OTHER\n", true},
        FrameCase{"MarkerMustBeTheWholeLine", "START GETVERSION \nV\nEND GETVERSION\n", "", false},
        FrameCase{"EmptyFrame", "START GETVERSION\n\n\nEND GETVERSION\n", "", true},
        FrameCase{"Empty", "", "", false}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.label; });

TEST(Frame, ReadsLongLinesInPiecesOf499)
{
    const std::string long_line(1000, 'x');
    const FramedText framed = ExtractFramedText("START F\n" + long_line + "\nEND F\n", "F");
    EXPECT_TRUE(framed.complete);
    EXPECT_EQ(framed.text, std::string(499, 'x') + "\n" + std::string(499, 'x') + "\nxx\n");
}

class FetchFramedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(server_.Port(), 0) << "web server did not start";
        ASSERT_TRUE(OpenInternet());
    }
    void TearDown() override
    {
        CloseInternet();
        SetInternetTimeouts({});
    }
    std::string Url(const std::string& name) const
    {
        return server_.Address() + "php/" + name + "?id=1";
    }

    TempFolder answers_;
    TempFolder local_;
    WebServer server_{answers_.Path()};
};

TEST_F(FetchFramedTextTest, WritesTheFramedLinesAndSendsTheUserAgent)
{
    WriteBytes(answers_ / "getversion.php",
               "noise\nSTART GETVERSION\nV2.5\nsecond\nEND GETVERSION\n");
    ASSERT_TRUE(FetchFramedText(Url("getversion.php"), local_ / "version.txt"));
    EXPECT_EQ(ReadBytes(local_ / "version.txt"), "V2.5\nsecond\n");
    EXPECT_EQ(ReadBytes(answers_ / "requests.log"), "/php/getversion.php?id=1 AppUnknown\n");
}

TEST_F(FetchFramedTextTest, AnswersThatAreNotTheScriptsGiveFalse)
{
    WriteBytes(answers_ / "proxy.php", "<html>Bitte anmelden</html>\n");
    EXPECT_FALSE(FetchFramedText(Url("proxy.php"), local_ / "a.txt"));
    EXPECT_EQ(ReadBytes(local_ / "a.txt"), "");

    WriteBytes(answers_ / "cut.php", "START CUT\nV2.5\n");
    EXPECT_FALSE(FetchFramedText(Url("cut.php"), local_ / "b.txt"));
    EXPECT_EQ(ReadBytes(local_ / "b.txt"), "V2.5\n");  // left for the caller to delete

    EXPECT_FALSE(FetchFramedText(Url("missing.php"), local_ / "c.txt"));
    EXPECT_FALSE(std::filesystem::exists(local_ / "c.txt"));

    WriteBytes(answers_ / "ok.php", "START OK\nx\nEND OK\n");
    EXPECT_FALSE(FetchFramedText(Url("ok.php"), local_ / "no-such-folder/d.txt"));
}

TEST_F(FetchFramedTextTest, NeedsASession)
{
    WriteBytes(answers_ / "ok.php", "START OK\nx\nEND OK\n");
    CloseInternet();
    EXPECT_FALSE(FetchFramedText(Url("ok.php"), local_ / "a.txt"));
    EXPECT_FALSE(std::filesystem::exists(answers_ / "requests.log"));
}

TEST_F(FetchFramedTextTest, AServerThatNeverAnswersCostsOnlyTheTimeOut)
{
    WriteBytes(answers_ / "silent.php.silent", "");
    SetInternetTimeouts({2, 2, 2});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FetchFramedText(Url("silent.php"), local_ / "a.txt"));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1500));
    EXPECT_LT(waited, std::chrono::seconds(30));
}

}  // namespace
}  // namespace kivrano
