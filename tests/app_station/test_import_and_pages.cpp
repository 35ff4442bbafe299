// Operator flows on the thumbnail page: importing, paging, counts, turns and clearing.
#include "tests/app_station/station_session.h"

#include <filesystem>

namespace kivrano::test {
namespace {

class ImportAndPages : public ::testing::Test {
protected:
    std::vector<std::string> Photos(int count, int width = 300, int height = 200)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i)
            paths.push_back(
                session.MakePhoto("photo" + std::to_string(100 + i) + ".jpg", width, height));
        return paths;
    }
    StationSession session;
};

TEST_F(ImportAndPages, StartWithoutSettingsIsAnEmptyPassportStation)
{
    const CommandRun run = session.Operate({"state", "press 30501 9", "press 30601 37"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(StateValue(run.output, "count"), "0");
    EXPECT_EQ(StateValue(run.output, "mode"), "0");
    EXPECT_EQ(StateValue(run.output, "special"), "-1");
    EXPECT_NE(run.output.find("line 2: press 30501 9: element 9 is hidden"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("line 3: press 30601 37: element 37 is hidden"), std::string::npos)
        << run.output;
}

TEST_F(ImportAndPages, TenPhotosMakeTwoPagesWithTheRightPageButtons)
{
    const CommandRun run = session.Operate({ChooseLine(Photos(10)), "press 30501 1", "state",
                                            "press 30601 36",  // back is hidden on the first page
                                            "press 30601 37", "state",
                                            "press 30601 37",  // forward is hidden on the last page
                                            "press 30601 5",   // the sixth slot is empty on page 2
                                            "press 30601 36", "state"});
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<std::string> pages = LinesStarting(run.output, "page: ");
    ASSERT_EQ(pages.size(), 3u) << run.output;
    EXPECT_EQ(pages[0], "page: 0 of 2");
    EXPECT_EQ(pages[1], "page: 1 of 2");
    EXPECT_EQ(pages[2], "page: 0 of 2");
    EXPECT_EQ(LinesStarting(run.output, "error: ").size(), 3u) << run.output;
    EXPECT_NE(run.output.find("press 30601 36: element 36 is hidden"), std::string::npos);
    EXPECT_NE(run.output.find("press 30601 37: element 37 is hidden"), std::string::npos);
    EXPECT_NE(run.output.find("press 30601 5: element 5 is hidden"), std::string::npos);
    EXPECT_EQ(EntryField(run.output, 9, "photo"), "300x200");
    EXPECT_EQ(EntryField(run.output, 9, "thumb"), "180x120");
    EXPECT_TRUE(std::filesystem::exists(session.TmpFile("thumb_009.jpg")));
}

TEST_F(ImportAndPages, TheListTakesNoMoreThan300Photos)
{
    const std::string photo = Photos(1).front();
    const std::vector<std::string> many_280(280, photo);
    const std::vector<std::string> many_50(50, photo);
    const CommandRun run =
        session.Operate({ChooseLine(many_280), "press 30501 1", ChooseLine(many_50),
                         "press 30501 1", "state", ChooseLine(many_50), "press 30501 1", "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> counts = LinesStarting(run.output, "count: ");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], "count: 300");
    EXPECT_EQ(counts[1], "count: 300");
    // The same photo twice is two entries with counts of their own.
    EXPECT_EQ(EntryField(run.output, 299, "file"), photo);
}

TEST_F(ImportAndPages, CountsStopAtZeroAndHaveNoUpperLimit)
{
    std::vector<std::string> lines = {ChooseLine(Photos(2)), "press 30501 1", "press 30601 6"};
    for (int i = 0; i < 100; ++i)
        lines.push_back("press 30601 31");
    lines.push_back("press 30601 7");
    lines.push_back("state");
    const CommandRun run = session.Operate(lines);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(EntryField(run.output, 0, "count"), "0");
    EXPECT_EQ(EntryField(run.output, 1, "count"), "99");
}

TEST_F(ImportAndPages, FourTurnsGiveTheDefaultCropAgain)
{
    const std::string photo = session.MakePhoto("big.jpg", 3000, 2000);
    const CommandRun run = session.Operate(
        {ChooseLine({photo}), "press 30501 1", "state", "press 30601 12", "state", "press 30601 12",
         "press 30601 12", "press 30601 12", "state", "press 30601 18", "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> entries = LinesStarting(run.output, "entry 0:");
    ASSERT_EQ(entries.size(), 4u);
    const struct {
        const char* rotation;
        const char* crop;
    } expected[] = {{"0", "722,0,2277,2000"},
                    {"1", "0,214,2000,2785"},
                    {"0", "722,0,2277,2000"},
                    {"3", "0,214,2000,2785"}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_NE(
            entries[i].find(std::string(" rotation=") + expected[i].rotation + " photo=3000x2000 "),
            std::string::npos)
            << entries[i];
        EXPECT_NE(entries[i].find(std::string(" crop=") + expected[i].crop + " "),
                  std::string::npos)
            << entries[i];
    }
}

TEST_F(ImportAndPages, ClearingOnThePageOfSevenEmptiesListAndThumbnails)
{
    const CommandRun run =
        session.Operate({ChooseLine(Photos(7)), "press 30501 1", "press 30601 37", "wait", "state",
                         "press 30501 2", "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> pages = LinesStarting(run.output, "page: ");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], "page: 1 of 2");
    EXPECT_EQ(pages[1], "page: 0 of 0");
    EXPECT_EQ(StateValue(run.output, "count"), "0");
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(
            std::filesystem::exists(session.TmpFile("thumb_00" + std::to_string(i) + ".jpg")))
            << i;
}

TEST_F(ImportAndPages, FolderImportRemembersTheFolderForTheNextOne)
{
    const std::vector<std::string> photos = Photos(1);
    const CommandRun run = session.Operate({ChooseLine(photos), "press 30501 1", "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadBytes(session.TmpFile("diropen.tmp")), session.PhotoFolder() + "\n");
}

TEST_F(ImportAndPages, PrintingWithoutAnyCountTellsTheOperator)
{
    const CommandRun run =
        session.Operate({ChooseLine(Photos(5)), "press 30501 1", "press 30501 3", "messages"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LinesStarting(run.output, "message: "),
              std::vector<std::string>{
                  "message: Sie haben noch keine Bilder ausgewählt (Stückzahl = 0) !"});
}

TEST_F(ImportAndPages, NoUsbDriveIsReportedAndChangesNothing)
{
    const CommandRun run = session.Operate({"press 30501 0", "messages", "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LinesStarting(run.output, "message: "),
              std::vector<std::string>{
                  "message: ... derzeit ist kein Laufwerk an 'USB' angeschlossen !"});
    EXPECT_EQ(StateValue(run.output, "count"), "0");
}

}  // namespace
}  // namespace kivrano::test
