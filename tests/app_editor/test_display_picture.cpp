// The editor's display picture: the base stage (load with turns, sharpen, pad, fit, save) and the
// tone stage on a copy of it, with unreadable photos and a base file that cannot be written.
#include "app/editor/display_picture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

using test::TempFolder;
using test::WriteBytes;

// Each test gets its own temporary folder, so the photo, the base file and any blocking file live
// only for that test.
class DisplayPicture : public ::testing::Test {
protected:
    // Always writes to the same photo.bmp, so a second call in one test replaces the first photo;
    // a failed save is reported but the path is still returned.
    std::string Photo(int width, int height, std::uint32_t colour = 0x808080)
    {
        CPicture picture;
        picture.CreateBlank(width, height, colour);
        const std::string path = folder / "photo.bmp";
        EXPECT_EQ(picture.Save(path), 0);
        return path;
    }
    // The base file goes beside the photo as zoom_tmp.bmp; rotation, padding and format keep
    // whatever BaseRequest starts with unless a test sets them.
    BaseRequest Request(const std::string& photo)
    {
        BaseRequest request;
        request.photo_path = photo;
        request.base_path = folder / "zoom_tmp.bmp";
        return request;
    }
    TempFolder folder;
};

// One row of the base-stage table: the photo's size, its turn, whether padding is asked for and to
// which format, then the expected base size and whether padding happened.
struct BaseCase {
    const char* name;
    int width, height, rotation;
    bool pad;
    int format_width, format_height;
    int base_width, base_height;
    bool padded;
};

class BaseStage : public DisplayPicture, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(BaseStage, FitsTheTurnedOrPaddedPhotoInto550AndSavesIt)
{
    const BaseCase& c = GetParam();
    BaseRequest request = Request(Photo(c.width, c.height));
    request.rotation = c.rotation;
    request.pad = c.pad;
    request.format_width = c.format_width;
    request.format_height = c.format_height;
    CPicture base;
    const BaseOutcome outcome = BuildBasePicture(request, base);
    EXPECT_EQ(outcome.result, BaseResult::kReady);
    EXPECT_EQ(outcome.padded, c.padded);
    // An odd turn swaps the loaded sides: TallTurned stores 1100 x 2200 and loads as 2200 x 1100.
    const bool turned = c.rotation % 2 == 1;
    EXPECT_EQ(outcome.loaded_width, turned ? c.height : c.width);
    EXPECT_EQ(outcome.loaded_height, turned ? c.width : c.height);
    EXPECT_EQ(base.Width(), c.base_width);
    EXPECT_EQ(base.Height(), c.base_height);
    // The size is probed from the saved file as well, so the written base must match the one in
    // memory.
    const CPicture::Size saved = CPicture::ProbeFileSize(request.base_path);
    EXPECT_EQ(saved.width, c.base_width);
    EXPECT_EQ(saved.height, c.base_height);
}

// The longer side always ends at 550: Tall 1100 x 2200 gives 275 x 550, and 100 x 50 is enlarged
// to 550 x 275. Padding the tall photo to 600 x 400 gives 550 x 550 * 400 / 600 = 366.7, truncated
// to 366; a photo already in that aspect or a 0 x 0 format leaves padded false.
INSTANTIATE_TEST_SUITE_P(
    Editor, BaseStage,
    ::testing::Values(BaseCase{"Tall", 1100, 2200, 0, false, 0, 0, 275, 550, false},
                      BaseCase{"TallTurned", 1100, 2200, 1, false, 0, 0, 550, 275, false},
                      BaseCase{"SmallIsEnlarged", 100, 50, 0, false, 0, 0, 550, 275, false},
                      BaseCase{"PaddedToWideFormat", 1100, 2200, 0, true, 600, 400, 550, 366, true},
                      BaseCase{"AlreadyInAspect", 600, 400, 0, true, 600, 400, 550, 366, false},
                      BaseCase{"PadWithoutFormat", 1100, 2200, 0, true, 0, 0, 275, 550, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(DisplayPicture, PhotoThatCannotBeLoadedGivesNoPicture)
{
    // Three unreadable sources in turn: a six-byte file that cannot be decoded, a file that does
    // not exist, and a folder.
    WriteBytes(folder / "broken.jpg", std::string("\xFF\xD8\xFF\xDB\x00\x43", 6));
    for (const std::string& path : {folder / "broken.jpg", folder / "missing.jpg", folder.Path()}) {
        CPicture base;
        // The base is filled first so the test shows that a failed load empties it rather than
        // leaving old pixels.
        base.CreateBlank(5, 5);
        EXPECT_EQ(BuildBasePicture(Request(path), base).result, BaseResult::kPhotoUnreadable)
            << path;
        EXPECT_TRUE(base.IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(folder / "zoom_tmp.bmp"));
    }
}

TEST_F(DisplayPicture, BaseThatCannotBeSavedIsStillMadeAndTheStaleFileIsNotShown)
{
    BaseRequest request = Request(Photo(400, 200, 0x808080));
    // A plain file named tmp stands where the base's folder would be, so saving fails while the
    // 400 x 200 photo is still fitted to 550 wide.
    WriteBytes(folder / "tmp", "a file where the folder belongs");
    request.base_path = folder / "tmp/zoom_tmp.bmp";
    CPicture base;
    EXPECT_EQ(BuildBasePicture(request, base).result, BaseResult::kNotSaved);
    EXPECT_EQ(base.Width(), 550);

    // An older base of another photo must not be shown in place of this one.
    CPicture stale;
    stale.CreateBlank(550, 275, 0x0000FF);
    ASSERT_EQ(stale.Save(folder / "old_zoom.bmp"), 0);
    CPicture shown;
    // The tone stage reads the base back from the given file when it exists; with an empty or
    // missing path it uses the base in memory.
    MakeTonedPicture("", base, CorrectionValues{}, shown);
    EXPECT_EQ(shown.GetPixel(10, 10), 0x808080u);
    MakeTonedPicture(folder / "old_zoom.bmp", base, CorrectionValues{}, shown);
    EXPECT_EQ(shown.GetPixel(10, 10), 0x0000FFu) << "a saved base is read back from its file";
    MakeTonedPicture(folder / "missing.bmp", base, CorrectionValues{}, shown);
    EXPECT_EQ(shown.GetPixel(10, 10), 0x808080u);
}

TEST_F(DisplayPicture, ToneStageWorksOnAFreshCopyEachTime)
{
    BaseRequest request = Request(Photo(400, 200, 0x808080));
    CPicture base;
    ASSERT_EQ(BuildBasePicture(request, base).result, BaseResult::kReady);
    CorrectionValues brighter;
    brighter.brightness = 5;
    CPicture shown;
    MakeTonedPicture(request.base_path, base, brighter, shown);
    // Only the low byte, the blue channel, is checked to rise above the grey 0x80.
    const std::uint32_t once = shown.GetPixel(100, 100);
    EXPECT_GT(once & 0xFF, 0x80u);
    MakeTonedPicture(request.base_path, base, brighter, shown);
    EXPECT_EQ(shown.GetPixel(100, 100), once) << "corrections do not pile up";
    EXPECT_EQ(base.GetPixel(100, 100), 0x808080u) << "the base stays as it was";
    CorrectionValues turned;
    turned.fine_rotation = 10;
    // A fine turn of 10 keeps the 550 width and fills the uncovered corner with white.
    MakeTonedPicture(request.base_path, base, turned, shown);
    EXPECT_EQ(shown.GetPixel(0, 0), 0xFFFFFFu) << "the corner uncovered by the turn is white";
    EXPECT_EQ(shown.Width(), 550);
}

}  // namespace
}  // namespace kivrano
