// Operator flows in the order an operator really presses things, where work used to be lost:
// editor work stored before the thumbnails were made, fill and fit on photos the special format
// turned, a fixed format with the special formats switched off, looking at the format list or
// switching face finding, and the thumbnail worker around saving and a failed editor.
#include "tests/app_station/station_session.h"

#include <filesystem>

namespace kivrano::test {
namespace {

constexpr int kPanel = 30501;
constexpr int kPage = 30601;
constexpr int kEditor = 31101;

std::string Press(int mask, int element)
{
    return "press " + std::to_string(mask) + " " + std::to_string(element);
}

// Special formats: an upright 10 x 15 (1205 x 1795), a landscape one and one of free size.
Settings SpecialFormats(bool on = true)
{
    Settings settings;
    settings.special_formats_on = on;
    settings.special_formats[0] = {"10x15", 1205, 1795, 1, false};
    settings.special_formats[1] = {"Panorama", 1795, 1205, 1, false};
    settings.special_formats[2] = {"Frei", 0, 0, 1, false};
    settings.special_format_count = 3;
    return settings;
}

class OperatorWork : public ::testing::Test {
protected:
    // `count` copies of one photo of width x height.
    std::vector<std::string> Photos(int count, int width, int height)
    {
        const std::string first = session.MakePhoto("photo100.jpg", width, height);
        std::vector<std::string> paths = {first};
        for (int i = 1; i < count; ++i) {
            paths.push_back(session.PhotoFolder() + "/photo" + std::to_string(100 + i) + ".jpg");
            std::filesystem::copy_file(first, paths.back());
        }
        return paths;
    }

    StationSession session;
};

// The editor steps onto photos whose thumbnails the background worker has not made yet (it
// stops while the editor is open); the turn and crop stored there survive the thumbnails.
TEST_F(OperatorWork, StoredEditorWorkSurvivesTheLaterThumbnails)
{
    session.WriteStationSettings(SpecialFormats());
    std::vector<std::string> script = {Press(kPanel, 9), ChooseLine(Photos(24, 4000, 3000)),
                                       Press(kPanel, 1), Press(kPage, 5)};
    for (int entry = 5; entry < 15; ++entry)  // save and forward to photo 16
        script.push_back(Press(kEditor, 26));
    script.push_back(Press(kEditor, 3));   // turned counter-clockwise
    script.push_back(Press(kEditor, 26));  // stored, on to photo 17
    script.push_back(Press(kEditor, 5));   // OK
    script.push_back("wait");
    script.push_back("state");
    const CommandRun run = session.Operate(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    struct Case {
        int entry;
        const char* rotation;
        const char* crop;
        const char* thumbcrop;
    } cases[] = {
        // Stored in the editor: as the operator left them.
        {15, "3", "152,0,2836,3999", "6,0,127,179"},
        {16, "0", "989,0,2996,2996", "44,0,134,134"},
        // Never opened: turned by the format when its thumbnail was made.
        {20, "1", "157,0,2842,4000", "7,0,127,180"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryField(run.output, c.entry, "rotation"), c.rotation) << c.entry;
        EXPECT_EQ(EntryField(run.output, c.entry, "crop"), c.crop) << c.entry;
        EXPECT_EQ(EntryField(run.output, c.entry, "thumbcrop"), c.thumbcrop) << c.entry;
        EXPECT_EQ(EntryField(run.output, c.entry, "photo"), "4000x3000") << c.entry;
        EXPECT_EQ(EntryField(run.output, c.entry, "thumb"), "180x135") << c.entry;
    }
}

// A 3000 x 2000 photo turned by the upright special format is 2000 wide: "Alle füllen" and
// "Alle einpassen" crop inside that width, and the saved picture holds no white strip.
TEST_F(OperatorWork, FillAndFitAllCropInsideTheTurnedPhoto)
{
    session.WriteStationSettings(SpecialFormats());
    const std::string saved = session.PhotoFolder() + "/saved";
    std::filesystem::create_directories(saved);
    struct Case {
        int button;
        const char* crop;
        const char* thumbcrop;
    } cases[] = {
        {41, "0,10,2000,2989", "0,0,120,179"},  // fill: centred in the turned photo
        {42, "0,0,2000,2979", "0,0,120,178"},   // fit: in the photo padded to the format
    };
    for (const Case& c : cases) {
        const CommandRun run = session.Operate(
            {Press(kPanel, 9), ChooseLine({session.MakePhoto("wide.jpg", 3000, 2000)}),
             Press(kPanel, 1), Press(kPage, c.button), "state", "folder " + saved,
             Press(kPanel, 11), "messages"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(EntryField(run.output, 0, "rotation"), "1") << c.button;
        EXPECT_EQ(EntryField(run.output, 0, "crop"), c.crop) << c.button;
        EXPECT_EQ(EntryField(run.output, 0, "thumbcrop"), c.thumbcrop) << c.button;
        EXPECT_NE(run.output.find("message: 1 Bilder wurden gespeichert !"), std::string::npos)
            << run.output;
        CPicture picture;
        ASSERT_EQ(picture.Load(saved + "/wide.jpg", 0, true), 0) << c.button;
        // The photo reaches the right edge of the saved picture in the middle of its height.
        const std::uint32_t right = picture.GetPixel(picture.Width() - 3, picture.Height() / 2);
        EXPECT_LT(right & 0xFF, 0xC0) << c.button << " right edge " << std::hex << right;
        std::filesystem::remove(saved + "/wide.jpg");
    }
}

// Saved straight after the import, before the background worker reached most photos: every file
// holds its photo, cut to the special format and filling its 1205 x 1795 pixels.
TEST_F(OperatorWork, PhotosSavedBeforeTheirThumbnailsHoldTheFormatsPicture)
{
    session.WriteStationSettings(SpecialFormats());
    const std::string saved = session.PhotoFolder() + "/saved";
    std::filesystem::create_directories(saved);
    const CommandRun run =
        session.Operate({Press(kPanel, 9), ChooseLine(Photos(24, 3000, 2000)), Press(kPanel, 1),
                         "folder " + saved, Press(kPanel, 11), "messages"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("message: 24 Bilder wurden gespeichert !"), std::string::npos)
        << run.output;
    // The first page's photos had their thumbnails made at the import: every other file is the
    // same picture of the format as theirs (the fit into 1205 x 1795 rounds down by a pixel).
    const CPicture::Size first = CPicture::ProbeFileSize(saved + "/photo100.jpg");
    EXPECT_NEAR(first.width, 1205, 1);
    EXPECT_NEAR(first.height, 1795, 1);
    for (int i = 1; i < 24; ++i) {
        const std::string file = saved + "/photo" + std::to_string(100 + i) + ".jpg";
        const CPicture::Size size = CPicture::ProbeFileSize(file);
        EXPECT_EQ(size.width, first.width) << file;
        EXPECT_EQ(size.height, first.height) << file;
    }
    CPicture last;
    ASSERT_EQ(last.Load(saved + "/photo123.jpg", 0, true), 0);
    // The photo's colour (red 0x40, green 0x60, blue 0x80) in the middle, not a white sheet.
    const std::uint32_t middle = last.GetPixel(last.Width() / 2, last.Height() / 2);
    EXPECT_NEAR(static_cast<int>(middle & 0xFF), 0x40, 8) << std::hex << middle;
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 0x80, 8) << std::hex << middle;
}

// Locked to a special format while init.txt switches the special formats off: the station keeps
// its format at start, after the editor and for the buttons on all photos.
TEST_F(OperatorWork, FixedFormatStaysWhenSpecialFormatsAreOff)
{
    session.WriteStationSettings(SpecialFormats(false));
    const CommandRun run = session.Operate(
        {"state", ChooseLine({session.MakePhoto("tall.jpg", 200, 300)}), Press(kPanel, 1),
         Press(kPage, 0), Press(kEditor, 5), "state", Press(kPage, 42), "state"},
        "--fixed Panorama");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LinesStarting(run.output, "mode: "),
              (std::vector<std::string>{"mode: 3", "mode: 3", "mode: 3"}));
    EXPECT_EQ(LinesStarting(run.output, "special: "),
              (std::vector<std::string>{"special: 1", "special: 1", "special: 1"}));
    EXPECT_EQ(EntryField(run.output, 0, "landscape"), "1");
    EXPECT_EQ(EntryField(run.output, 0, "fit"), "1");
}

// The editor's framing (fit in, stored) survives looking at the special-format list and closing
// it on the same format, and switching face finding; choosing another format places it anew.
TEST_F(OperatorWork, LookingAtTheFormatListOrTheFaceSwitchKeepsTheOperatorsCrops)
{
    session.WriteStationSettings(SpecialFormats());
    const std::vector<std::string> photos = Photos(2, 3000, 2000);
    const std::vector<std::string> start = {Press(kPanel, 9), ChooseLine(photos), Press(kPanel, 1),
                                            Press(kPage, 0),  Press(kEditor, 54), Press(kEditor, 5),
                                            "state"};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool kept;
    } cases[] = {
        {"the list closed on the same format", {"select 30501 10 0"}, true},
        {"face finding off", {"menu Gesichtserkennung"}, true},
        {"face finding off and on", {"menu Gesichtserkennung", "menu Gesichtserkennung"}, true},
        {"another format and back", {"select 30501 10 1", "select 30501 10 0"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> script = start;
        script.insert(script.end(), c.lines.begin(), c.lines.end());
        script.push_back("state");
        const CommandRun run = session.Operate(script);
        ASSERT_EQ(run.exitCode, 0) << c.what << "\n" << run.output;
        const std::vector<std::string> operators = LinesStarting(run.output, "entry 0:");
        const std::vector<std::string> untouched = LinesStarting(run.output, "entry 1:");
        ASSERT_EQ(operators.size(), 2u) << c.what;
        EXPECT_EQ(operators[1] == operators[0], c.kept) << c.what << "\n" << run.output;
        EXPECT_EQ(EntryField(run.output, 1, "crop"), "0,10,2000,2989") << c.what;
        EXPECT_EQ(untouched.size(), 2u) << c.what;
    }
}

// Closing the list on the free-size format it shows does not ask for the size again.
TEST_F(OperatorWork, ReselectingTheFreeSizeFormatOpensNoScalingMask)
{
    session.WriteStationSettings(SpecialFormats());
    const CommandRun run =
        session.Operate({Press(kPanel, 9), ChooseLine({session.MakePhoto("wide.jpg", 3000, 2000)}),
                         Press(kPanel, 1), "select 30501 10 2", "type 31301 1 5", "type 31301 3 5",
                         Press(31301, 6), "state", "select 30501 10 2", Press(31301, 6), "state"});
    const std::vector<std::string> errors = LinesStarting(run.output, "error: ");
    ASSERT_EQ(errors.size(), 1u) << run.output;
    EXPECT_NE(errors[0].find("press 31301 6: mask 31301 is not open"), std::string::npos)
        << errors[0];
    const std::vector<std::string> lines = LinesStarting(run.output, "entry 0:");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
}

// The background worker goes on with the list after saving and after an editor that could not
// open its photo.
TEST_F(OperatorWork, ThumbnailWorkerRunsAgainAfterSavingAndAFailedEditor)
{
    const std::string saved = session.PhotoFolder() + "/saved";
    std::filesystem::create_directories(saved);
    std::vector<std::string> photos = Photos(24, 4000, 3000);
    photos[0] = session.MakeBrokenPhoto("broken.jpg");
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"failed editor", {"answer ok", Press(kPage, 0)}},
        // Only the photo with a count is saved.
        {"saving", {Press(kPage, 31), "answer yes", "folder " + saved, Press(kPanel, 11)}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> script = {ChooseLine(photos), Press(kPanel, 1)};
        script.insert(script.end(), c.lines.begin(), c.lines.end());
        script.push_back("wait");
        script.push_back("state");
        const CommandRun run = session.Operate(script);
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.output;
        for (int entry = 1; entry < 24; ++entry)
            EXPECT_EQ(EntryField(run.output, entry, "thumb"), "180x135") << c.what << entry;
        std::filesystem::remove_all(session.Base() + "/tmp");
    }
}

}  // namespace
}  // namespace kivrano::test
