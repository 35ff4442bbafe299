// Operator flows around the formats (special formats, fixed-format mode, EXIF-turned photos) and
// bad input (undecodable or vanished photos, a tmp folder that cannot be written, saving a
// damaged photo or into the import folder).
#include "tests/app_station/station_session.h"

#include <filesystem>

namespace kivrano::test {
namespace {

Settings TwoSpecialFormats()
{
    Settings settings;
    settings.special_formats_on = true;
    settings.special_formats[0] = {"Bewerbung", 531, 709, 1, false};   // upright
    settings.special_formats[1] = {"Panorama", 1795, 1205, 1, false};  // landscape
    settings.special_format_count = 2;
    settings.default_rotation = 3;
    return settings;
}

class Formats : public ::testing::Test {
protected:
    StationSession session;
};

TEST_F(Formats, SpecialFormatTurnsPhotosOfTheOtherOrientationAndBackResetsToDefault)
{
    session.WriteStationSettings(TwoSpecialFormats());
    const std::string wide = session.MakePhoto("a_wide.jpg", 300, 200);
    const std::string tall = session.MakePhoto("b_tall.jpg", 200, 300);
    const CommandRun run =
        session.Operate({ChooseLine({wide, tall}), "press 30501 1", "state", "press 30501 9",
                         "state", "select 30501 10 1", "state", "press 30501 6", "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> modes = LinesStarting(run.output, "mode: ");
    const std::vector<std::string> specials = LinesStarting(run.output, "special: ");
    EXPECT_EQ(modes, (std::vector<std::string>{"mode: 0", "mode: 3", "mode: 3", "mode: 0"}));
    EXPECT_EQ(specials,
              (std::vector<std::string>{"special: -1", "special: 0", "special: 1", "special: -1"}));
    const std::vector<std::string> wide_lines = LinesStarting(run.output, "entry 0:");
    const std::vector<std::string> tall_lines = LinesStarting(run.output, "entry 1:");
    ASSERT_EQ(wide_lines.size(), 4u);
    // Imported in a passport mode: the default rotation; the upright special format turns the
    // wide photo and leaves the tall one; back to a passport mode, every photo gets the default.
    EXPECT_NE(wide_lines[0].find(" rotation=3 "), std::string::npos) << wide_lines[0];
    EXPECT_NE(wide_lines[1].find(" rotation=1 "), std::string::npos) << wide_lines[1];
    EXPECT_NE(tall_lines[1].find(" rotation=0 "), std::string::npos) << tall_lines[1];
    EXPECT_NE(wide_lines[3].find(" rotation=3 "), std::string::npos) << wide_lines[3];
    EXPECT_NE(tall_lines[3].find(" rotation=3 "), std::string::npos) << tall_lines[3];
    // In the upright format 531 x 709 the turned wide photo (200 x 300) is cut to that aspect.
    EXPECT_NE(wide_lines[1].find(" crop=0,16,200,283 "), std::string::npos) << wide_lines[1];
}

TEST_F(Formats, FixedFormatModeNeedsTheExactName)
{
    session.WriteStationSettings(TwoSpecialFormats());
    const CommandRun exact = session.Operate({"state", "press 30501 4"}, "--fixed Panorama");
    EXPECT_EQ(exact.exitCode, 1);
    EXPECT_EQ(StateValue(exact.output, "mode"), "3");
    EXPECT_EQ(StateValue(exact.output, "special"), "1");
    EXPECT_NE(exact.output.find("press 30501 4: element 4 is hidden"), std::string::npos)
        << exact.output;

    const CommandRun other_case = session.Operate({"state"}, "--fixed panorama");
    EXPECT_EQ(other_case.exitCode, 1);
    EXPECT_NE(other_case.output.find("error: the station ended at start-up"), std::string::npos);
    EXPECT_EQ(StateValue(other_case.output, "count"), "(none)");
}

TEST_F(Formats, FixedFormatTurnSetsTheLandscapeFlagInstead)
{
    session.WriteStationSettings(TwoSpecialFormats());
    const std::string tall = session.MakePhoto("tall.jpg", 200, 300);
    const CommandRun run =
        session.Operate({ChooseLine({tall}), "press 30501 1", "state", "press 30601 12", "state"},
                        "--fixed Panorama");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = LinesStarting(run.output, "entry 0:");
    ASSERT_EQ(lines.size(), 2u);
    // The landscape format meets an upright photo: the format turns, not the photo.
    EXPECT_NE(lines[0].find(" rotation=0 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" landscape=1 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" rotation=1 "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(" landscape=0 "), std::string::npos) << lines[1];
}

TEST_F(Formats, ExifTurnedPhotosShowUpright)
{
    std::vector<std::string> photos;
    for (const char* orientation : {"6", "8"}) {
        const std::string path =
            session.MakePhoto(std::string("exif") + orientation + ".jpg", 300, 200);
        ASSERT_EQ(RunCommand("exiftool -q -overwrite_original -n -Orientation=" +
                             std::string(orientation) + " '" + path + "'")
                      .exitCode,
                  0);
        photos.push_back(path);
    }
    const CommandRun run = session.Operate({ChooseLine(photos), "press 30501 1", "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (int entry : {0, 1}) {
        EXPECT_EQ(EntryField(run.output, entry, "photo"), "200x300") << entry;
        EXPECT_EQ(EntryField(run.output, entry, "thumb"), "120x180") << entry;
        EXPECT_EQ(EntryField(run.output, entry, "rotation"), "0") << entry;
    }
}

class BadInput : public ::testing::Test {
protected:
    StationSession session;
};

TEST_F(BadInput, UndecodableAndVanishedPhotosStopNeitherPageNorWorker)
{
    std::vector<std::string> photos;
    for (int i = 0; i < 9; ++i)
        photos.push_back(session.MakePhoto("p" + std::to_string(i) + ".jpg", 300, 200));
    photos[1] = session.MakeBrokenPhoto("p1_broken.jpg");
    photos[7] = session.PhotoFolder() + "/p7_vanished.jpg";  // chosen, then gone before loading
    const CommandRun run = session.Operate(
        {ChooseLine(photos), "press 30501 1", "wait", "state", "press 30601 37",
         "screenshot " + session.PhotoFolder() + "/page2.png", "press 30601 31", "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StateValue(run.output, "count"), "9");
    for (int entry = 0; entry < 9; ++entry) {
        const bool bad = entry == 1 || entry == 7;
        EXPECT_EQ(EntryField(run.output, entry, "photo"), bad ? "0x0" : "300x200") << entry;
    }
    // The page with the vanished photo still works: its count can be raised.
    EXPECT_EQ(EntryField(run.output, 7, "count"), "1");
    EXPECT_TRUE(std::filesystem::exists(session.TmpFile("thumb_008.jpg")));
}

TEST_F(BadInput, UnwritableTmpFolderIsReportedOnce)
{
    std::filesystem::create_directories(session.Base());
    WriteBytes(session.Base() + "/tmp", "a file where the tmp folder should be");
    const std::vector<std::string> photos = {session.MakePhoto("a.jpg", 300, 200),
                                             session.MakePhoto("b.jpg", 300, 200)};
    const CommandRun run = session.Operate({ChooseLine(photos), "press 30501 1", "press 30601 30",
                                            "press 30601 31", "messages", "state"});
    EXPECT_EQ(LinesStarting(run.output, "message: ").size(), 1u) << run.output;
    EXPECT_NE(
        run.output.find("message: Im Ordner für temporäre Dateien können keine Vorschaubilder"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(EntryField(run.output, 0, "count"), "1");
    EXPECT_EQ(EntryField(run.output, 1, "photo"), "300x200");
}

// Saving after a folder import, with one photo that cannot be loaded: into the import folder
// nothing of the customer's is replaced, and into another folder the damaged photo writes no
// blank sheet; both messages say what happened.
TEST_F(BadInput, SavingADamagedPhotoAndIntoTheImportFolderLosesNothing)
{
    const std::string good = session.MakePhoto("IMG_0001.JPG", 300, 200);
    const std::string broken = session.MakeBrokenPhoto("IMG_0002.JPG");
    const std::string before = ReadBytes(good);
    const std::string saved = session.PhotoFolder() + "/gespeichert";
    std::filesystem::create_directories(saved);
    const CommandRun run =
        session.Operate({ChooseLine({good, broken}), "press 30501 1", "press 30601 30",
                         "press 30601 31", "folder " + session.PhotoFolder(), "press 30501 11",
                         "folder " + saved, "press 30501 11", "messages"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> messages = LinesStarting(run.output, "message: ");
    ASSERT_EQ(messages.size(), 2u) << run.output;
    EXPECT_EQ(messages[0],
              "message: 0 Bilder wurden gespeichert ! Die Bilder IMG_0001.JPG, IMG_0002.JPG "
              "wurden nicht gespeichert: die Dateien im Zielordner sind Bilder der Liste.");
    EXPECT_EQ(messages[1],
              "message: 1 Bilder wurden gespeichert ! Das Bild IMG_0002.JPG konnte nicht geladen "
              "werden und wurde nicht gespeichert.");
    EXPECT_EQ(ReadBytes(good), before);
    EXPECT_EQ(ReadBytes(broken), "\xFF\xD8\xFF\xE0 not a picture");
    EXPECT_TRUE(std::filesystem::exists(saved + "/IMG_0001.JPG"));
    EXPECT_FALSE(std::filesystem::exists(saved + "/IMG_0002.JPG"));
}

}  // namespace
}  // namespace kivrano::test
