// "Hintergrund ersetzen" as the operator meets it: F8 in the editor replaces the background of a
// studio photo, the status bar says so, OK keeps it in the photo's entry, and the saved passport
// sheet carries the photo on white; without the model the operator is told and the photo stays.
#include "tests/app_station/station_session.h"
#include "tests/face/face_corpus.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>

namespace kivrano::test {
namespace {

// The darkest channel of the passport photo's two top corners on the saved sheet (the default
// print format puts the first photo at (702, 63), 413 x 531): the studio's grey wall there.
int CornerLevel(const std::string& sheet_path)
{
    CPicture sheet;
    if (sheet.Load(sheet_path) != 0 || sheet.Width() != 1818)
        return -1;
    int level = 255;
    for (const int x : {702 + 12, 702 + 400})
        for (int y = 63 + 8; y < 63 + 40; ++y) {
            const std::uint32_t c = sheet.GetPixel(x, y);
            for (int shift : {0, 8, 16})
                level = std::min(level, int((c >> shift) & 0xFF));
        }
    return level;
}

std::vector<std::string> SaveFlow(const std::string& photo, const std::string& folder)
{
    return {ChooseLine({photo}),
            "press 30501 1",
            "press 30601 0",
            "key F8",
            "state",
            "press 31101 5",
            "state",
            "folder \"" + folder + "\"",
            "press 30501 11",
            "messages"};
}

TEST(BackgroundFlow, F8ThenOkSavesTheSheetOnWhite)
{
    const auto faces = FaceCorpusFolder();
    if (!faces)
        GTEST_SKIP() << "face corpus not present";
    const std::string photo = (*faces / "london_002.jpg").string();
    StationSession session;
    TempFolder saved;
    const CommandRun run = session.Operate(SaveFlow(photo, saved.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> checks = LinesStarting(run.output, "checks: ");
    ASSERT_FALSE(checks.empty()) << run.output;
    EXPECT_TRUE(checks.front().ends_with("Hintergrund: weiß")) << checks.front();
    EXPECT_EQ(EntryField(run.output, 0, "background"), "white");
    EXPECT_EQ(EntryField(run.output, 0, "count"), "1");
    EXPECT_GE(CornerLevel(saved / "london_002.jpg"), 250);

    // The same flow without F8 keeps the studio's grey.
    StationSession plain;
    TempFolder kept;
    std::vector<std::string> lines = SaveFlow(photo, kept.Path());
    lines.erase(lines.begin() + 3);
    const CommandRun unchanged = plain.Operate(lines);
    EXPECT_EQ(EntryField(unchanged.output, 0, "background"), "off");
    const int level = CornerLevel(kept / "london_002.jpg");
    EXPECT_GE(level, 0);
    EXPECT_LT(level, 235);
}

TEST(BackgroundFlow, WithoutTheModelTheOperatorIsToldAndThePhotoStays)
{
    const auto faces = FaceCorpusFolder();
    if (!faces)
        GTEST_SKIP() << "face corpus not present";
    TempFolder no_models;
    StationSession session;
    TempFolder saved;
    setenv("KIVRANO_MODELS", no_models.Path().c_str(), 1);
    const CommandRun run =
        session.Operate(SaveFlow((*faces / "london_002.jpg").string(), saved.Path()));
    unsetenv("KIVRANO_MODELS");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("message: Hintergrund ersetzen nicht verfügbar"), std::string::npos)
        << run.output;
    EXPECT_EQ(EntryField(run.output, 0, "background"), "off");
    for (const std::string& line : LinesStarting(run.output, "checks: "))
        EXPECT_EQ(line.find("Hintergrund"), std::string::npos) << line;
    const int level = CornerLevel(saved / "london_002.jpg");
    EXPECT_GE(level, 0);
    EXPECT_LT(level, 235);
}

}  // namespace
}  // namespace kivrano::test
