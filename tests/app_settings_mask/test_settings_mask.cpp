// Operator flows in the settings mask: pictures, the special-format table, printers, ranges and
// saving that fails.
#include "image/picture.h"
#include "tests/app_station/station_session.h"

#include <filesystem>

namespace kivrano::test {
namespace {

constexpr const char* kOpen = "press 30501 4";
constexpr const char* kSave = "press 30801 36";
constexpr const char* kCancel = "press 30801 35";

class SettingsMaskFlow : public ::testing::Test {
protected:
    std::string Ini(const std::string& name) const { return session.Base() + "/ini/" + name; }
    std::string Tmp(const std::string& name) const { return session.TmpFile(name); }

    static CPicture LoadPicture(const std::string& path)
    {
        CPicture picture;
        EXPECT_EQ(picture.Load(path), 0) << path;
        return picture;
    }

    // Rows 0..height-1 of the column x that are not white.
    static int InkRows(const CPicture& picture, int x)
    {
        int rows = 0;
        for (int y = 0; y < picture.Height(); ++y)
            rows += picture.GetPixel(x, y) != 0xFFFFFF ? 1 : 0;
        return rows;
    }

    StationSession session;
};

TEST_F(SettingsMaskFlow, WideLogoSitsAtTheTopAndIsKeptOnSaving)
{
    const std::string logo = session.MakePhoto("logo.jpg", 2000, 250, 0x2040C0);
    const CommandRun run =
        session.Operate({kOpen, ChooseLine({logo}), "press 30801 33", kSave, "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const CPicture kept = LoadPicture(Ini("logo.bmp"));
    EXPECT_EQ(kept.Width(), 1100);
    EXPECT_EQ(kept.Height(), 275);
    EXPECT_EQ(InkRows(kept, 550), 137);             // 2000 x 250 fitted to 1100 x 137 ...
    EXPECT_NE(kept.GetPixel(550, 136), 0xFFFFFFu);  // ... at the top
    EXPECT_EQ(kept.GetPixel(550, 137), 0xFFFFFFu);
    EXPECT_FALSE(std::filesystem::exists(Tmp("logo_tmp.bmp")));
    EXPECT_NE(ReadBytes(Ini("init.txt")).find("1; Logo (0,1)"), std::string::npos);
}

TEST_F(SettingsMaskFlow, PreviewsAndCertificatePlaceWhileTheMaskIsOpen)
{
    const std::string logo = session.MakePhoto("logo.jpg", 2000, 250, 0x2040C0);
    const std::string certificate = session.MakePhoto("cert.jpg", 200, 200, 0x102030);
    const CommandRun run = session.Operate(
        {kOpen, ChooseLine({logo}), "press 30801 33", ChooseLine({certificate}), "press 30801 40"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const CPicture preview = LoadPicture(Tmp("logo_tmp_thumb.bmp"));
    EXPECT_EQ(preview.Width(), 300);
    EXPECT_EQ(preview.Height(), 75);
    const CPicture placed = LoadPicture(Tmp("zertifikat_tmp.bmp"));
    ASSERT_EQ(placed.Width(), 412);
    ASSERT_EQ(placed.Height(), 400);
    EXPECT_EQ(placed.GetPixel(5, 200), 0xFFFFFFu);  // 200 x 200 scaled to 400 x 400 at x = 6
    EXPECT_NE(placed.GetPixel(6, 200), 0xFFFFFFu);
    EXPECT_NE(placed.GetPixel(405, 200), 0xFFFFFFu);
    EXPECT_EQ(placed.GetPixel(406, 200), 0xFFFFFFu);
    EXPECT_EQ(LoadPicture(Tmp("zertifikat_tmp_thumb.bmp")).Width(), 103);
}

TEST_F(SettingsMaskFlow, RemovingTheLogoDeletesTheKeptOne)
{
    const std::string logo = session.MakePhoto("logo.jpg", 1100, 275, 0x2040C0);
    ASSERT_EQ(session.Operate({kOpen, ChooseLine({logo}), "press 30801 33", kSave}).exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(Ini("logo.bmp")));
    const CommandRun run = session.Operate({kOpen, "press 30801 34", kSave});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(Ini("logo.bmp")));
    EXPECT_NE(ReadBytes(Ini("init.txt")).find("0; Logo (0,1)"), std::string::npos);
}

TEST_F(SettingsMaskFlow, FirstSpecialFormatOfANewStationIsSaved)
{
    const CommandRun run = session.Operate({kOpen, "cell 30801 53 0 0 Visum USA",
                                            "cell 30801 53 0 1 600", "cell 30801 53 0 2 600",
                                            "press 30801 52", kSave, "cell 30801 53 30 0 Zuviel"});
    EXPECT_EQ(run.exitCode, 1);  // the last line: mask closed after saving
    const std::string formats = ReadBytes(Ini("format.txt"));
    EXPECT_EQ(formats.rfind("Visum USA,600,600,", 0), 0u) << formats;
    // With special formats on and one defined, the panel offers the special-format button.
    const CommandRun after = session.Operate({"press 30501 9", "state"});
    EXPECT_EQ(after.exitCode, 0) << after.output;
    EXPECT_EQ(StateValue(after.output, "mode"), "3");
}

TEST_F(SettingsMaskFlow, CancelDropsTableEditsEscapeKeepsThemUnwritten)
{
    Settings settings;
    settings.special_formats_on = true;
    settings.special_formats[0] = {"Bewerbung", 531, 709, 1, false};
    settings.special_format_count = 1;
    session.WriteStationSettings(settings);
    const std::string before = ReadBytes(Ini("format.txt"));
    const std::string photo = session.MakePhoto("p.jpg", 1000, 1000);
    const CommandRun run =
        session.Operate({ChooseLine({photo}), "press 30501 1", kOpen, "cell 30801 53 0 1 1000",
                         kCancel, "press 30501 9", "state",  // 531 x 709 again
                         "press 30501 6", kOpen, "cell 30801 53 0 1 1000", "key Escape",
                         "press 30501 9", "state"});  // 1000 x 709 in memory
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> crops = LinesStarting(run.output, "entry 0:");
    ASSERT_EQ(crops.size(), 2u);
    EXPECT_NE(crops[0].find(" crop=126,0,874,1000 "), std::string::npos) << crops[0];
    EXPECT_NE(crops[1].find(" crop=0,145,1000,854 "), std::string::npos) << crops[1];
    EXPECT_EQ(ReadBytes(Ini("format.txt")), before);
}

// The special format chosen at the counter is found again by name after the table changed
// around it; when it is gone the first format is chosen, never an index that names another
// format or none (printing then did nothing).
TEST_F(SettingsMaskFlow, ChosenSpecialFormatSurvivesTheTable)
{
    Settings settings;
    settings.special_formats_on = true;
    settings.special_formats[0] = {"Visum", 600, 400, 1, false};
    settings.special_formats[1] = {"Bewerbung", 531, 709, 1, false};
    settings.special_formats[2] = {"Hoch", 400, 600, 1, false};
    settings.special_format_count = 3;
    session.WriteStationSettings(settings);
    const std::string photo = session.MakePhoto("p.jpg", 1000, 1000);
    const CommandRun run = session.Operate(
        {ChooseLine({photo}), "press 30501 1", "press 30501 9", "select 30501 10 2", "state", kOpen,
         "cell 30801 53 0 0", kSave, "state",         // Visum deleted: Hoch is index 1
         kOpen, "cell 30801 53 1 0", kSave, "state",  // Hoch deleted: the first, Bewerbung
         kOpen, "cell 30801 53 0 1 709", "key Escape", "state"});  // Bewerbung now 709 x 709
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> chosen = LinesStarting(run.output, "special: ");
    ASSERT_EQ(chosen.size(), 4u) << run.output;
    EXPECT_EQ(chosen[0], "special: 2");
    EXPECT_EQ(chosen[1], "special: 1");
    EXPECT_EQ(chosen[2], "special: 0");
    EXPECT_EQ(chosen[3], "special: 0");
    const std::vector<std::string> crops = LinesStarting(run.output, "entry 0:");
    ASSERT_EQ(crops.size(), 4u);
    EXPECT_NE(crops[1].find(" crop=167,0,833,1000 "), std::string::npos) << crops[1];  // 400 x 600
    EXPECT_NE(crops[2].find(" crop=126,0,874,1000 "), std::string::npos) << crops[2];  // 531 x 709
    EXPECT_NE(crops[3].find(" crop=0,0,1000,1000 "), std::string::npos) << crops[3];   // square
    for (const std::string& line : LinesStarting(run.output, "mode: "))
        EXPECT_EQ(line, "mode: 3");
}

TEST_F(SettingsMaskFlow, UnknownPrinterIsSavedAsNoneAndRangesAreChecked)
{
    Settings settings;
    settings.printers[1].name = "Verschwundener Drucker";
    session.WriteStationSettings(settings);
    const CommandRun run = session.Operate({kOpen, "type 30801 3 5000", "messages", kSave});
    const std::vector<std::string> messages = LinesStarting(run.output, "message: ");
    ASSERT_FALSE(messages.empty()) << run.output;
    EXPECT_NE(messages.front().find("1200"), std::string::npos) << messages.front();
    const std::string init = ReadBytes(Ini("init.txt"));
    EXPECT_EQ(init.find("Verschwundener"), std::string::npos) << init;
}

TEST_F(SettingsMaskFlow, BadLogoAndUnwritableIniAreReported)
{
    const std::string broken = session.MakeBrokenPhoto("logo.jpg");
    std::filesystem::create_directories(session.Base() + "/ini/init.txt");  // cannot be replaced
    const CommandRun run = session.Operate(
        {kOpen, ChooseLine({broken}), "press 30801 33", kSave, "messages", "press 30801 35"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> messages = LinesStarting(run.output, "message: ");
    ASSERT_EQ(messages.size(), 2u) << run.output;
    EXPECT_NE(messages[0].find("kann nicht als Bild gelesen werden"), std::string::npos);
    EXPECT_NE(messages[1].find("Die Einstellungen konnten nicht gespeichert werden."),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(session.Base() + "/ini/logo.bmp"));
}

}  // namespace
}  // namespace kivrano::test
