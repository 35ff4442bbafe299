// The photo editor (mask 31101) in the main window with real photos: the display picture and its
// frame, the value buttons, storing on OK / save and back / save and forward, keep values,
// leaving, the auto-correction buttons, the elements shown per mode, and bad input.
#include "app/editor/editor_texts.h"
#include "app/editor/editor_values.h"
#include "app/editor/photo_editor.h"
#include "mask/dialogs/message_type.h"
#include "mask/elements/picture_box.h"
#include "mask/elements/picture_button.h"
#include "tests/app_editor/editor_fixture.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace kivrano::test {
namespace {

// Drives PhotoEditor end to end through its mask, on JPEG files the fixture writes. Each test adds
// entries to the host's list, opens one with Open and sends presses, keys or mouse drags to the
// mask's elements. It then checks the entries, the host's counters, the picture box geometry and
// the messages the fake dialogs recorded. kPressed is the event code every press sends, and Press
// sends all its presses before a single Settle. Open refuses while the editor is open, so a test
// that opens again cancels first.
constexpr int kPressed = 13;

class PhotoEditorTest : public EditorFixture {
protected:
    void Press(int element, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            SendMaskEvent(editor.Mask(), element, kPressed);
        Settle();
    }
    CPictureBox* Box() const { return Element<CPictureBox>(editor.Mask(), kEditorPicture); }
    PhotoEntry& Entry(int i) { return host.state.list.entries[static_cast<std::size_t>(i)]; }
    std::string Text(int element) const { return TextOf(editor.Mask(), element); }
    // An element without a window counts as not shown, the same as a hidden widget.
    bool Shown(int element) const
    {
        CElement* window = ElementWindow(editor.Mask(), element);
        return window && !window->Widget()->isHidden();
    }
    // A tall 1100 x 2200 photo as entry 0 (and more copies when asked).
    void TallPhotos(int count = 1)
    {
        // One file is written, and every entry points at it with the stated photo size.
        const std::string path = MakePhoto("tall.jpg", 1100, 2200);
        for (int i = 0; i < count; ++i)
            AddEntry(path, 1100, 2200);
    }

    PhotoEditor editor{host};
};

TEST_F(PhotoEditorTest, TallPhotoIsShownAt550WithTheMaximisedPassportFrame)
{
    TallPhotos(3);
    ASSERT_TRUE(editor.Open(0));
    EXPECT_EQ(host.stopped, 1) << "the thumbnail worker stops before entries change";
    EXPECT_EQ(host.closed, 1);
    // The 2200-pixel height scales by 0.25 to 550 and the width to 275, placed from x 140 and y 3.
    EXPECT_EQ(Box()->ImageRect(), (PixelRect{140, 3, 415, 553}));
    // The zoom file on disk holds the display-sized picture, 275 x 550.
    const CPicture::Size zoom = CPicture::ProbeFileSize(ZoomFile());
    EXPECT_EQ(zoom.width, 275);
    EXPECT_EQ(zoom.height, 550);
    EXPECT_DOUBLE_EQ(editor.DisplayScaleValue(), 0.25);
    // On the first of three photos the position reads 1/3, and only save-forward is shown.
    EXPECT_EQ(Text(kEditorPosition), "1/3");
    EXPECT_FALSE(Shown(kEditorSaveBack));
    EXPECT_TRUE(Shown(kEditorSaveForward));

    // Maximise gives a frame of the full 275 width and 353 high (101 to 454), the aspect the drag
    // test keeps.
    Press(kEditorMaximise);
    EXPECT_EQ(Box()->CutFrame(), (PixelRect{140, 101, 415, 454}));

    // The head guide is drawn over the frame: its centre line runs at y = (101 + 454) / 2.
    const QImage shown = Box()->grab().toImage();
    // (101 + 454) / 2 in integers is 277; 13 pixels lower is off the line.
    EXPECT_EQ(shown.pixelColor(200, 277), QColor(255, 0, 0));
    EXPECT_NE(shown.pixelColor(200, 290), QColor(255, 0, 0));
}

TEST_F(PhotoEditorTest, FrameSizedAndMovedWithTheMouseIsStoredOnOk)
{
    TallPhotos();
    ASSERT_TRUE(editor.Open(0));
    Press(kEditorMaximise);
    CPictureBox* box = Box();
    // The move event is built by hand so it carries the held left button between press and
    // release.
    auto drag = [box](QPoint from, QPoint to) {
        QTest::mousePress(box, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(box, &move);
        QTest::mouseRelease(box, Qt::LeftButton, {}, to);
    };
    // The bottom-right corner pulled in to x = 345: 205 wide, the height follows the locked
    // aspect 353 / 275 (263), anchored at the top-left corner.
    drag({415, 454}, {345, 380});
    EXPECT_EQ(box->CutFrame(), (PixelRect{140, 101, 345, 364}));
    // A drag that starts inside the frame moves it by (10, 20) and keeps its 205 x 263 size.
    drag({240, 200}, {250, 220});
    EXPECT_EQ(box->CutFrame(), (PixelRect{150, 121, 355, 384}));
    Press(kEditorOk);
    // ((150, 121, 355, 384) - (140, 3)) / 0.25; thumbnail x 90 / 1100.
    EXPECT_EQ(Entry(0).full_crop, (CropRect{40, 472, 860, 1524}));
    // Each thumbnail value is the full crop times 90 / 1100 with the fraction dropped: 40 gives 3,
    // 472 gives 38, 860 gives 70 and 1524 gives 124.
    EXPECT_EQ(Entry(0).thumb_crop, (CropRect{3, 38, 70, 124}));
}

// A 4000 x 3000 photo is shown at 0.1375 display pixels per photo pixel: its frame lies on whole
// display pixels, yet the crop the editor opened with comes back exactly while the operator leaves
// the frame alone, and a moved frame keeps its size in photo pixels.
struct UntouchedCase {
    const char* name;
    std::vector<int> presses;  // elements pressed after opening entry 0
    int moveX;  // display pixels the frame is dragged to the right, 0 for none, -1 to the edge
    CropRect expected;  // entry 0's crop afterwards
};

class UntouchedFrame : public PhotoEditorTest,
                       public ::testing::WithParamInterface<UntouchedCase> {};

TEST_P(UntouchedFrame, KeepsTheCropItOpenedWith)
{
    const UntouchedCase& c = GetParam();
    // The opened crop, 993 to 3006, maps to 136.5 and 413.3 display pixels. The frame's
    // whole-pixel edges therefore do not map straight back to these values.
    host.state.mode = FormatMode::Portrait;
    const std::string path = MakePhoto("wide.jpg", 4000, 3000);
    const CropRect opened{993, 0, 3006, 3000};
    // Two equal entries give a photo to save forward onto and back from.
    for (int i = 0; i < 2; ++i)
        AddEntry(path, 4000, 3000).full_crop = opened;
    ASSERT_TRUE(editor.Open(0));
    if (c.moveX != 0) {
        CPictureBox* box = Box();
        const PixelRect frame = box->CutFrame();
        const QPoint from((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        // A negative moveX drags by the gap between the frame's right edge and the picture's, so
        // the frame ends flush with the picture.
        const int by = c.moveX < 0 ? box->ImageRect().right - frame.right : c.moveX;
        const QPoint to = from + QPoint(by, 0);
        QTest::mousePress(box, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(box, &move);
        QTest::mouseRelease(box, Qt::LeftButton, {}, to);
        // The drag must move the frame by exactly the asked amount, or the expected crop does not
        // apply.
        ASSERT_EQ(box->CutFrame().left, frame.left + by);
    }
    for (int element : c.presses)
        Press(element);
    EXPECT_EQ(Entry(0).full_crop, c.expected);
    EXPECT_EQ(Entry(1).full_crop, opened) << "the photo stepped onto or back from";
}

// In MovedRight, 72.7 photo pixels round to 73, so 993 becomes 1066 and 3006 becomes 3079. In
// MovedToTheEdge, the left edge is 4000 - 2013 = 1987.
INSTANTIATE_TEST_SUITE_P(
    Editor, UntouchedFrame,
    ::testing::Values(
        UntouchedCase{"Ok", {kEditorOk}, 0, {993, 0, 3006, 3000}},
        UntouchedCase{"ValueStepped", {7, kEditorOk}, 0, {993, 0, 3006, 3000}},
        UntouchedCase{"SaveForwardAndBack",
                      {kEditorSaveForward, kEditorSaveBack, kEditorOk},
                      0,
                      {993, 0, 3006, 3000}},
        // 10 display pixels are 10 / 0.1375 = 72.7 photo pixels; the size stays 2013 x 3000.
        UntouchedCase{"MovedRight", {kEditorOk}, 10, {1066, 0, 3079, 3000}},
        // Moved against the right edge: the frame lies on the photo's right edge.
        UntouchedCase{"MovedToTheEdge", {kEditorOk}, -1, {1987, 0, 4000, 3000}}),
    [](const auto& info) { return info.param.name; });

// Each case gives the picture rect and cut frame after the turns and maximising, and then the full
// and thumbnail crops that OK writes.
struct StoreCase {
    const char* name;
    int turns;  // presses of turn clockwise before maximising
    PixelRect image;
    PixelRect frame;
    CropRect full;
    CropRect thumb;
};

class StoredCrop : public PhotoEditorTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoredCrop, OkMapsTheCutFrameBackToPhotoPixels)
{
    const StoreCase& c = GetParam();
    TallPhotos();
    ASSERT_TRUE(editor.Open(0));
    // The turns come before maximising, so the frame is laid over the turned picture.
    Press(kEditorTurnClockwise, c.turns);
    Press(kEditorMaximise);
    EXPECT_EQ(Box()->ImageRect(), c.image);
    EXPECT_EQ(Box()->CutFrame(), c.frame);
    Press(kEditorOk);
    // OK closes the mask, the host opens once, and the rotation and both crops are written; the
    // zoom file is removed.
    EXPECT_EQ(editor.Mask(), nullptr);
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(Entry(0).rotation, c.turns);
    EXPECT_EQ(Entry(0).full_crop, c.full);
    EXPECT_EQ(Entry(0).thumb_crop, c.thumb);
    EXPECT_FALSE(std::filesystem::exists(ZoomFile()));
}

// In TurnedOnce, (171 - 3) / 0.25 = 672 and (384 - 3) / 0.25 = 1524 on the 2200 x 1100 turned
// photo, over the full height 0 to 1100. The thumbnail value 672 x 90 / 1100 = 54.98 is cut to 54.
INSTANTIATE_TEST_SUITE_P(
    Editor, StoredCrop,
    ::testing::Values(
        // (140 - 140) / 0.25, (101 - 3) / 0.25, ...; thumbnail factor 90 / 1100.
        StoreCase{"Upright",
                  0,
                  {140, 3, 415, 553},
                  {140, 101, 415, 454},
                  {0, 392, 1100, 1804},
                  {0, 32, 90, 147}},
        // Turned: 550 x 275 at (3, 140), scale 275 / 1100 from the picture's height.
        StoreCase{"TurnedOnce",
                  1,
                  {3, 140, 553, 415},
                  {171, 140, 384, 415},
                  {672, 0, 1524, 1100},
                  {54, 0, 124, 90}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhotoEditorTest, ElevenBrightnessClicksStopAtTenAndBrightenThePicture)
{
    TallPhotos();
    ASSERT_TRUE(editor.Open(0));
    const QColor before = Box()->grab().toImage().pixelColor(350, 300);
    const PixelRect frame = Box()->CutFrame();
    ASSERT_FALSE(frame.Empty());
    // Real mouse clicks on element 7's widget, not mask events, reach the value button. The
    // eleventh click finds brightness already at 10.
    QWidget* plus = ElementWindow(editor.Mask(), 7)->Widget();
    for (int i = 0; i < 11; ++i)
        QTest::mouseClick(plus, Qt::LeftButton);
    Settle();
    EXPECT_EQ(editor.CurrentValues().brightness, 10);
    // Element 9 shows the brightness number.
    EXPECT_EQ(Text(9), "10");
    const QColor after = Box()->grab().toImage().pixelColor(350, 300);
    // The pixel at (350, 300) must turn visibly redder, by more than 20 steps.
    EXPECT_GT(after.red(), before.red() + 20);
    EXPECT_EQ(Box()->CutFrame(), frame) << "a value press keeps the frame";
}

TEST_F(PhotoEditorTest, FixedFormatShowsValuesRelativeToTheAutoCorrection)
{
    // Entry 0 has no stored corrections and entry 1 stores brightness 2. Both open at brightness
    // 2, yet the field shows the difference from the base corrections, 0, and after one press it
    // shows 1.
    TallPhotos(2);
    AppState& state = host.state;
    state.mode = FormatMode::SpecialFormat;
    state.settings.special_formats[0] = {"Pass", 413, 531, 0, false};
    state.settings.special_format_count = 1;
    state.selected_special_format = 0;
    state.fixed_format_mode = true;
    state.auto_correction.brightness = 2;
    state.base_corrections = state.auto_correction;
    state.list.auto_correction_on = true;
    Entry(1).corrections.brightness = 2;
    Entry(1).corrections_set = true;
    for (int entry : {0, 1}) {
        ASSERT_TRUE(editor.Open(entry));
        EXPECT_EQ(editor.CurrentValues().brightness, 2);
        EXPECT_EQ(Text(9), "0") << entry;
        Press(7);  // brightness +1
        EXPECT_EQ(Text(9), "1") << entry;
        // Cancel closes the editor so the next Open is not refused.
        Press(kEditorCancel);
    }
}

TEST_F(PhotoEditorTest, FixedFormatTurnsTheFormatWithTheCropOrThePhoto)
{
    TallPhotos();
    AppState& state = host.state;
    state.mode = FormatMode::SpecialFormat;
    state.settings.special_formats[0] = {"Pass", 413, 531, 0, false};
    state.settings.special_format_count = 1;
    state.selected_special_format = 0;
    state.fixed_format_mode = true;
    ASSERT_TRUE(editor.Open(0));
    // Turning the crop: the landscape format 531 x 413 on the 275 x 550 picture.
    Press(kEditorTurnCrop);
    // 413 / 531 of the 275 width is 213.9, kept as 213. Centred in the 550 height, it runs from 3
    // + (550 - 213) / 2 = 171 down to 384.
    EXPECT_EQ(Box()->CutFrame(), (PixelRect{140, 171, 415, 384}));
    // Turning the photo turns the format back: 550 x 275 with an upright frame of 213 x 275.
    Press(kEditorTurnCounterClockwise);
    EXPECT_EQ(Box()->ImageRect(), (PixelRect{3, 140, 553, 415}));
    EXPECT_EQ(Box()->CutFrame(), (PixelRect{171, 140, 384, 415}));
    Press(kEditorTurnCrop);
    Press(kEditorOk);
    // The crop is turned back to landscape, and one counter-clockwise turn is stored as rotation
    // 3.
    EXPECT_TRUE(Entry(0).landscape);
    EXPECT_EQ(Entry(0).rotation, 3);
}

struct CountCase {
    const char* name;
    int count;
    int element;
    int stored;
};

class StoredCount : public PhotoEditorTest, public ::testing::WithParamInterface<CountCase> {};

// Opening the middle of three entries makes both save-back and save-forward available.
TEST_P(StoredCount, OkRaisesZeroToOneSavingAndSteppingDoesNot)
{
    const CountCase& c = GetParam();
    TallPhotos(3);
    Entry(1).print_count = c.count;
    ASSERT_TRUE(editor.Open(1));
    EXPECT_EQ(Text(kEditorCountText), std::to_string(c.count));
    Press(c.element);
    EXPECT_EQ(Entry(1).print_count, c.stored);
}

// OkZero is the only case whose stored count differs from the shown one.
INSTANTIATE_TEST_SUITE_P(Editor, StoredCount,
                         ::testing::Values(CountCase{"OkZero", 0, kEditorOk, 1},
                                           CountCase{"OkTwo", 2, kEditorOk, 2},
                                           CountCase{"ForwardZero", 0, kEditorSaveForward, 0},
                                           CountCase{"BackZero", 0, kEditorSaveBack, 0},
                                           CountCase{"ForwardThree", 3, kEditorSaveForward, 3}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhotoEditorTest, CountButtonsStopAtZeroAndCancelStoresNothing)
{
    TallPhotos();
    Entry(0).print_count = 1;
    ASSERT_TRUE(editor.Open(0));
    const CropRect crop = Entry(0).full_crop;
    // Minus stops at 0 after the first press from 1, and four plus presses then give 4.
    Press(kEditorCountMinus, 3);
    EXPECT_EQ(Text(kEditorCountText), "0");
    Press(kEditorCountPlus, 4);
    EXPECT_EQ(Text(kEditorCountText), "4");
    Press(kEditorTurnClockwise);
    Key(Qt::Key_Escape);  // the operator's key, through the mask's keyboard rules
    // Escape leaves the entry's count, rotation and crop as they were and still removes the zoom
    // file.
    EXPECT_EQ(editor.Mask(), nullptr);
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(Entry(0).print_count, 1);
    EXPECT_EQ(Entry(0).rotation, 0);
    EXPECT_EQ(Entry(0).full_crop, crop);
    EXPECT_FALSE(std::filesystem::exists(ZoomFile()));
}

TEST_F(PhotoEditorTest, KeepValuesCarriesTheStoredValuesToANewPhotoWithoutFineRotation)
{
    TallPhotos(3);
    ASSERT_TRUE(editor.Open(0));
    Press(7, 3);   // brightness +3
    Press(35, 2);  // sharpness +2
    Press(28, 5);  // fine rotation +5
    // Keep values is a switch, pressed before saving forward, so entry 1 takes entry 0's values.
    Press(kEditorKeepValues);
    Press(kEditorSaveForward);
    EXPECT_EQ(Entry(0).corrections.fine_rotation, 5);
    EXPECT_EQ(Text(kEditorPosition), "2/3");
    EXPECT_TRUE(Shown(kEditorSaveBack));
    // The carried values are entry 0's stored ones with fine rotation set back to 0.
    CorrectionValues expected = Entry(0).corrections;
    expected.fine_rotation = 0;
    EXPECT_EQ(editor.CurrentValues(), expected);
    EXPECT_EQ(Entry(1).corrections, expected);
    EXPECT_TRUE(Entry(1).corrections_set);
    EXPECT_EQ(Text(9), "3");

    // Without keep values the next new photo starts from zero.
    Press(kEditorKeepValues);
    // The second press turned keep values off. Entry 2 is the last of three, so save-forward is
    // hidden there.
    Press(kEditorSaveForward);
    EXPECT_EQ(editor.CurrentValues(), CorrectionValues{});
    EXPECT_FALSE(Shown(kEditorSaveForward));
}

TEST_F(PhotoEditorTest, AutoCorrectionSwitchAndStoringTheValues)
{
    TallPhotos();
    host.state.auto_correction.contrast = 4;
    ASSERT_TRUE(editor.Open(0));
    // The fine rotation set before the switch survives it, while the contrast comes from the
    // automatic values.
    Press(28, 2);  // fine rotation 2
    Press(kEditorAutoCorrection);
    EXPECT_TRUE(host.state.list.auto_correction_on);
    EXPECT_EQ(editor.CurrentValues().contrast, 4);
    EXPECT_EQ(editor.CurrentValues().fine_rotation, 2);
    EXPECT_EQ(Entry(0).corrections, editor.CurrentValues()) << "written into the entry at once";
    // Element 33 shows the contrast number.
    EXPECT_EQ(Text(33), "4");

    Press(7);  // brightness 1
    // The fake dialog's answer is queued before the press that asks the question.
    dialogs.AnswerMessage(kIdNo);
    Press(kEditorStoreAutoCorrection);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "Wollen Sie diese Werte als Einstellungen für die Autokorrektur speichern ?");
    EXPECT_EQ(dialogs.Messages()[0].type, kMessageYesNo | kMessageIconQuestion);
    // Answering no writes no file and leaves the automatic values as they were.
    EXPECT_FALSE(std::filesystem::exists(folder / "ini/korrektur.txt"));
    EXPECT_EQ(host.state.auto_correction.brightness, 0);

    dialogs.AnswerMessage(kIdYes);
    Press(kEditorStoreAutoCorrection);
    EXPECT_EQ(host.state.auto_correction, editor.CurrentValues());
    EXPECT_TRUE(std::filesystem::exists(folder / "ini/korrektur.txt"));

    // Cancel keeps what the switch already wrote.
    Press(kEditorCancel);
    EXPECT_EQ(Entry(0).corrections.contrast, 4);
    EXPECT_TRUE(host.state.list.auto_correction_on);
}

TEST_F(PhotoEditorTest, AutoCorrectionValuesThatCannotBeWrittenAreReported)
{
    TallPhotos();
    // A plain file where the ini folder goes makes the write fail. The question is answered yes,
    // so the failure is a second message.
    WriteBytes(folder / "ini", "a file where the ini folder belongs");
    ASSERT_TRUE(editor.Open(0));
    dialogs.AnswerMessage(kIdYes);
    Press(kEditorStoreAutoCorrection);
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].text, kAutoCorrectionNotStored);
}

struct ModeCase {
    const char* name;
    FormatMode mode;
    bool fixed;
    std::vector<int> shown;
    std::vector<int> hidden;
};

class ModeElements : public PhotoEditorTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeElements, OnlyTheModesButtonsAreShown)
{
    const ModeCase& c = GetParam();
    TallPhotos();
    host.state.mode = c.mode;
    host.state.fixed_format_mode = c.fixed;
    host.state.settings.special_formats[0] = {"Pass", 413, 531, 0, false};
    host.state.settings.special_format_count = 1;
    // A special format is selected only in special mode; the other modes get -1.
    host.state.selected_special_format = c.mode == FormatMode::SpecialFormat ? 0 : -1;
    ASSERT_TRUE(editor.Open(0));
    for (int element : c.shown)
        EXPECT_TRUE(Shown(element)) << element;
    for (int element : c.hidden)
        EXPECT_FALSE(Shown(element)) << element;
}

// 53 is shown only in fixed-format mode, and 54 and 55 in special mode with or without it. 56 and
// 57 appear only in special mode without fixed format, and 20, 39 and 40 are hidden only in fixed
// format.
INSTANTIATE_TEST_SUITE_P(
    Editor, ModeElements,
    ::testing::Values(
        ModeCase{"EuPassport", FormatMode::EuPassport, false, {20, 39, 40}, {53, 54, 55, 56, 57}},
        ModeCase{"Portrait", FormatMode::Portrait, false, {20, 39, 40}, {53, 54, 55, 56, 57}},
        ModeCase{"Special", FormatMode::SpecialFormat, false, {20, 39, 40, 54, 55, 56, 57}, {53}},
        ModeCase{
            "FixedFormat", FormatMode::SpecialFormat, true, {53, 54, 55}, {20, 39, 40, 56, 57}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhotoEditorTest, FitInPadsThePhotoAndStoresTheCropInThePrintedPicture)
{
    // A 1100 x 2200 photo in a 600 x 400 format: fit-in pads it to 3300 x 2200, which printing
    // brings back to 2200 x 1466 before cropping.
    TallPhotos();
    AppState& state = host.state;
    state.mode = FormatMode::SpecialFormat;
    state.settings.special_formats[0] = {"Quer", 600, 400, 0, false};
    state.settings.special_format_count = 1;
    state.selected_special_format = 0;
    ASSERT_TRUE(editor.Open(0));
    Press(kEditorFitIn);
    // 3300 x 2200 fitted into 550: 550 x 366, centred at (3, 95); the frame fills it.
    EXPECT_EQ(Box()->ImageRect(), (PixelRect{3, 95, 553, 461}));
    EXPECT_EQ(Box()->CutFrame(), (PixelRect{3, 95, 553, 461}));
    auto* fit = Element<CPictureButton>(editor.Mask(), kEditorFitIn);
    ASSERT_NE(fit, nullptr);
    // The fit-in button stays selected while fit-in is on.
    EXPECT_TRUE(fit->Selected());
    Press(kEditorOk);
    EXPECT_TRUE(Entry(0).fit);
    // 550 / 2200 display pixels per printed pixel: the whole printed picture (2200 x 1466).
    EXPECT_EQ(Entry(0).full_crop, (CropRect{0, 0, 2200, 1464}));
}

TEST_F(PhotoEditorTest, WhiteBorderIsStoredWithinItsRange)
{
    TallPhotos();
    host.state.mode = FormatMode::SpecialFormat;
    host.state.settings.special_formats[0] = {"Pass", 413, 531, 0, false};
    host.state.settings.special_format_count = 1;
    host.state.selected_special_format = 0;
    Entry(0).white_border = 7;
    ASSERT_TRUE(editor.Open(0));
    EXPECT_EQ(Text(kEditorBorderField), "7");
    // The field text is set directly, and OK then stores 12.
    ElementWindow(editor.Mask(), kEditorBorderField)->SetText("12");
    Press(kEditorOk);
    EXPECT_EQ(Entry(0).white_border, 12);
}

struct BadPhotoCase {
    const char* name;
    std::string bytes;  // empty: no file at all
};

class BadPhoto : public PhotoEditorTest, public ::testing::WithParamInterface<BadPhotoCase> {};

TEST_P(BadPhoto, IsReportedAndTheEditorDoesNotOpen)
{
    const std::string path = folder / "bad.jpg";
    if (!GetParam().bytes.empty())
        WriteBytes(path, GetParam().bytes);
    AddEntry(path, 1100, 2200);
    EXPECT_FALSE(editor.Open(0));
    EXPECT_EQ(editor.Mask(), nullptr);
    // Opening fails before the host closes anything, and the entry's corrections are not marked
    // set.
    EXPECT_EQ(host.closed, 0) << "the page stays";
    EXPECT_FALSE(Entry(0).corrections_set);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // The message is kPhotoUnreadable with the path on a line of its own.
    EXPECT_EQ(dialogs.Messages()[0].text, std::string(kPhotoUnreadable) + "\n" + path);
}

INSTANTIATE_TEST_SUITE_P(Editor, BadPhoto,
                         ::testing::Values(BadPhotoCase{"NotAPicture", "Dies ist kein Foto."},
                                           BadPhotoCase{
                                               "TruncatedJpeg",
                                               std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)},
                                           BadPhotoCase{"Missing", ""}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhotoEditorTest, SteppingOntoABadPhotoStoresAndReturnsToItsPage)
{
    TallPhotos();
    const std::string bad = folder / "bad.jpg";
    WriteBytes(bad, "kein Foto");
    // Entries 1 to 6 copy entry 0's path and entry 7 is the bad file, so saving forward from 6
    // meets it.
    for (int i = 0; i < 7; ++i)
        AddEntry(i < 6 ? Entry(0).file_path : bad, 1100, 2200);
    ASSERT_TRUE(editor.Open(6));
    Press(kEditorCountPlus);
    Press(kEditorSaveForward);
    // Entry 6's count is stored before the step fails. The editor then closes, the host opens
    // once, the list page becomes 1 and the message names the bad path.
    EXPECT_EQ(Entry(6).print_count, 1);
    EXPECT_EQ(editor.Mask(), nullptr);
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(host.state.list.current_page, 1);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].text.find(bad), std::string::npos);
}

struct UnwritableCase {
    const char* name;
    void (*spoil)(const TempFolder& folder);
    bool by_permissions;  // has no effect for a user who may write anywhere
};

class UnwritableZoom : public PhotoEditorTest,
                       public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableZoom, IsReportedOnceAndThePictureStillWorks)
{
    TallPhotos();
    GetParam().spoil(folder);
    // Permissions do not bind every user, so the read-only case is skipped when tmp can still be
    // written.
    if (GetParam().by_permissions && ::access((folder / "tmp").c_str(), W_OK) == 0)
        GTEST_SKIP() << "the tmp folder stays writable for this user";
    ASSERT_TRUE(editor.Open(0));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, kZoomFileNotWritten);
    // Without the zoom file, the picture is still shown in its usual rect.
    EXPECT_EQ(Box()->ImageRect(), (PixelRect{140, 3, 415, 553}));
    const QColor before = Box()->grab().toImage().pixelColor(350, 300);
    Press(7, 5);
    Press(35);
    // Value presses still change the picture, red rising by more than 10, and bring no second
    // message.
    EXPECT_GT(Box()->grab().toImage().pixelColor(350, 300).red(), before.red() + 10);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    Press(kEditorOk);
    EXPECT_EQ(Entry(0).print_count, 1);
    // Gives the owner full rights on tmp again after the read-only case took them away.
    std::filesystem::permissions(folder / "tmp", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

// TmpIsAFile puts a file where the tmp folder goes. ZoomFileIsAFolder puts a non-empty folder at
// the zoom file's path. ReadOnlyTmp leaves tmp readable but not writable.
INSTANTIATE_TEST_SUITE_P(
    Editor, UnwritableZoom,
    ::testing::Values(UnwritableCase{"TmpIsAFile",
                                     [](const TempFolder& f) { WriteBytes(f / "tmp", "x"); },
                                     false},
                      UnwritableCase{"ZoomFileIsAFolder",
                                     [](const TempFolder& f) {
                                         std::filesystem::create_directories(
                                             f / "tmp/zoom_tmp.bmp/inside");
                                     },
                                     false},
                      UnwritableCase{"ReadOnlyTmp",
                                     [](const TempFolder& f) {
                                         std::filesystem::create_directories(f / "tmp");
                                         std::filesystem::permissions(
                                             f / "tmp", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
                                     },
                                     true}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhotoEditorTest, EntryOutsideTheListOrAnOpenEditorIsRefused)
{
    TallPhotos();
    // Only index 0 exists, so -1 and 1 are refused, as is a second Open while the editor is open;
    // refused calls do not close the page again.
    EXPECT_FALSE(editor.Open(-1));
    EXPECT_FALSE(editor.Open(1));
    ASSERT_TRUE(editor.Open(0));
    EXPECT_FALSE(editor.Open(0));
    EXPECT_EQ(host.closed, 1);
}

}  // namespace
}  // namespace kivrano::test
