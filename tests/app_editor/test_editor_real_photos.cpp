// The editor on real photos of the shared corpora: a camera JPEG with an EXIF orientation opens
// upright, a portrait shows its passport frame with the head guide, and the passport checks
// follow a corpus face (and say once that a plain photo has none). With
// KIVRANO_EDITOR_SCREENSHOT set to a file name, the main window with the editor on the portrait is
// saved there as PNG (the screenshot of the documentation). The environment variable
// KIVRANO_CORPORA names the corpora folder when it does not lie beside the checkout.
#include "app/editor/editor_values.h"
#include "app/editor/photo_editor.h"
#include "mask/elements/key_codes.h"
#include "mask/elements/picture_box.h"
#include "mask/ui/main_window.h"
#include "tests/app_editor/editor_fixture.h"
#include "tests/face/face_corpus.h"

#include <cstdlib>
#include <filesystem>

namespace kivrano::test {
namespace {

const std::string kCorpora =
    std::getenv("KIVRANO_CORPORA") ? std::getenv("KIVRANO_CORPORA") : KIVRANO_CORPORA;

class EditorOnRealPhotos : public EditorFixture {
protected:
    CPictureBox* Box() const { return Element<CPictureBox>(editor.Mask(), kEditorPicture); }
    PhotoEditor editor{host};
};

TEST_F(EditorOnRealPhotos, ExifTurnedCameraPhotoOpensUpright)
{
    const std::string photo = kCorpora + "/exif-jpeg/recurser-orientation/Portrait_6.jpg";
    if (!std::filesystem::exists(photo))
        GTEST_SKIP() << "corpora not present: " << photo;
    // Stored 1800 x 1200 with orientation 6: upright 1200 x 1800, shown 366 x 550.
    AddEntry(photo, 1200, 1800);
    ASSERT_TRUE(editor.Open(0));
    EXPECT_EQ(Box()->ImageRect(), (PixelRect{95, 3, 461, 553}));
    SendMaskEvent(editor.Mask(), kEditorOk, 13);
    Settle();
    const CropRect crop = host.state.list.entries[0].full_crop;
    EXPECT_LE(crop.right, 1200);
    EXPECT_LE(crop.bottom, 1800);
    EXPECT_GT(crop.Height(), crop.Width());
}

TEST_F(EditorOnRealPhotos, PortraitWithPassportFrameAndHeadGuide)
{
    const std::string photo = kCorpora + "/portraits/grace_hopper_512x600.jpg";
    if (!std::filesystem::exists(photo))
        GTEST_SKIP() << "corpora not present: " << photo;
    AddEntry(photo, 512, 600);
    AddEntry(photo, 512, 600);
    host.state.list.entries[0].print_count = 2;
    ASSERT_TRUE(editor.Open(0));
    SendMaskEvent(editor.Mask(), kEditorMaximise, 13);
    SendMaskEvent(editor.Mask(), 7, 13);
    Settle();
    // 512 x 600 shown 469 x 550 at (43, 3); the passport frame takes its full height.
    EXPECT_EQ(Box()->ImageRect(), (PixelRect{43, 3, 512, 553}));
    const PixelRect frame = Box()->CutFrame();
    EXPECT_EQ(frame.Height(), 550);
    EXPECT_EQ(frame.Width(), 427);
    const QImage shown = Box()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(frame.left + 50, (frame.top + frame.bottom) / 2), QColor(255, 0, 0));
    EXPECT_EQ(TextOf(editor.Mask(), kEditorPosition), "1/2");
    EXPECT_EQ(TextOf(editor.Mask(), kEditorCountText), "2");
    EXPECT_EQ(TextOf(editor.Mask(), 9), "1");
    if (const char* target = std::getenv("KIVRANO_EDITOR_SCREENSHOT")) {
        EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(target), "PNG")) << target;
    }
}

// On a frontal face the editor opens with the frame placed by the face and its checks in the
// status bar; the largest frame makes the head too small, and F7 puts the frame back. With
// KIVRANO_CHECKS_SCREENSHOT set to a file name, the window after opening is saved there as PNG.
TEST_F(EditorOnRealPhotos, FaceChecksFollowTheFrameAndF7PutsItBack)
{
    const auto faces = FaceCorpusFolder();
    if (!faces)
        GTEST_SKIP() << "face corpus not present";
    AddEntry((*faces / "london_021.jpg").string(), 1024, 1024);
    ASSERT_EQ(host.state.mode, FormatMode::EuPassport);
    ASSERT_TRUE(host.state.face_finding);
    ASSERT_TRUE(editor.Open(0));
    Settle();
    const PixelRect placed = Box()->CutFrame();
    const QStringList opened = window->CheckPaneTexts();
    ASSERT_GE(opened.size(), 4) << opened.join(" | ").toStdString();
    EXPECT_EQ(opened.front(), "Gesicht gefunden");
    // A short-haired face looking straight ahead: chin and crown are sure, the head is 34 mm
    // (kivrano-tool face), give or take the display's rounding.
    EXPECT_TRUE(opened[1].startsWith(QString::fromUtf8("Kopfhöhe: 3"))) << opened[1].toStdString();
    EXPECT_TRUE(opened[2].startsWith("Augen von oben: ")) << opened[2].toStdString();
    EXPECT_EQ(opened.back(), "Passt");
    if (const char* target = std::getenv("KIVRANO_CHECKS_SCREENSHOT")) {
        EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(target), "PNG")) << target;
    }

    SendMaskEvent(editor.Mask(), kEditorMaximise, 13);
    Settle();
    const QStringList maximised = window->CheckPaneTexts();
    EXPECT_NE(Box()->CutFrame(), placed);
    EXPECT_NE(maximised.back(), "Passt") << maximised.join(" | ").toStdString();

    SendMaskEvent(editor.Mask(), 0, KeyF7);
    Settle();
    EXPECT_EQ(Box()->CutFrame(), placed);
    EXPECT_EQ(window->CheckPaneTexts(), opened);

    // Leaving the editor takes the checks from the status bar.
    SendMaskEvent(editor.Mask(), kEditorCancel, 13);
    Settle();
    EXPECT_TRUE(window->CheckPaneTexts().isEmpty());
}

TEST_F(EditorOnRealPhotos, APhotoWithoutAFaceSaysSoOnce)
{
    AddEntry(MakePhoto("plain.jpg", 600, 800), 600, 800);
    ASSERT_TRUE(host.state.face_finding);
    ASSERT_TRUE(editor.Open(0));
    Settle();
    EXPECT_EQ(window->CheckPaneTexts(), QStringList{"kein Gesicht gefunden"});
}

}  // namespace
}  // namespace kivrano::test
