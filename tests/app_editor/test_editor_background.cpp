// "Hintergrund ersetzen" in the editor: F8 shows the studio photo on white at once and says so in
// the status bar, the colour entry switches to light grey, OK and save and forward keep the
// setting in the entry (cancel does not), and without the model, or without a person in the
// photo, the operator is told and the picture stays as it was.
#include "app/editor/editor_values.h"
#include "app/editor/photo_editor.h"
#include "mask/elements/key_codes.h"
#include "mask/elements/picture_box.h"
#include "mask/ui/main_window.h"
#include "tests/app_editor/editor_fixture.h"
#include "tests/face/face_corpus.h"

#include <QColor>

#include <cstdlib>

namespace kivrano::test {
namespace {

class EditorBackground : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        corpus = FaceCorpusFolder();
    }

    CPictureBox* Box() const { return Element<CPictureBox>(editor.Mask(), kEditorPicture); }
    // The shown picture inside the cut frame's top left corner: the studio's wall beside the head.
    QColor Corner() const
    {
        const PixelRect frame = Box()->CutFrame();
        return Box()->grab().toImage().pixelColor(frame.left + 8, frame.top + 8);
    }
    bool PaneSays(const QString& text) const { return window->CheckPaneTexts().contains(text); }
    void Press(int code) { SendMaskEvent(editor.Mask(), 0, code), Settle(); }

    std::optional<std::filesystem::path> corpus;
    PhotoEditor editor{host};
};

TEST_F(EditorBackground, F8ShowsWhiteThenGreyAndOkKeepsIt)
{
    if (!corpus)
        GTEST_SKIP() << "face corpus not present";
    const std::string photo = (*corpus / "london_002.jpg").string();
    AddEntry(photo, 1024, 1024);
    AddEntry(photo, 1024, 1024);
    ASSERT_TRUE(editor.Open(0));
    Settle();
    const QColor wall = Corner();
    EXPECT_LT(wall.red(), 240);
    EXPECT_FALSE(PaneSays(QString::fromUtf8("Hintergrund: weiß")));

    Press(KeyF8);
    EXPECT_TRUE(editor.BackgroundReplaced());
    EXPECT_TRUE(PaneSays(QString::fromUtf8("Hintergrund: weiß")));
    EXPECT_EQ(Corner(), QColor(255, 255, 255));
    editor.SetBackgroundColour(BackgroundColour::kGrey);
    Settle();
    EXPECT_TRUE(PaneSays("Hintergrund: hellgrau"));
    EXPECT_EQ(Corner(), QColor(230, 230, 230));
    // A correction step redraws from the replaced base.
    SendMaskEvent(editor.Mask(), 7, 13);  // brightness +
    Settle();
    EXPECT_NE(Corner(), wall);

    // Save and forward keeps it for this photo; the next photo starts with its own (off).
    SendMaskEvent(editor.Mask(), kEditorSaveForward, 13);
    Settle();
    const PhotoEntry& first = host.state.list.entries[0];
    EXPECT_TRUE(first.background_replaced);
    EXPECT_EQ(first.background_colour, BackgroundColour::kGrey);
    EXPECT_FALSE(editor.BackgroundReplaced());
    EXPECT_FALSE(PaneSays("Hintergrund: hellgrau"));

    // Cancel stores nothing; OK stores.
    Press(KeyF8);
    SendMaskEvent(editor.Mask(), kEditorCancel, 13);
    Settle();
    EXPECT_FALSE(host.state.list.entries[1].background_replaced);
    ASSERT_TRUE(editor.Open(1));
    Press(KeyF8);
    SendMaskEvent(editor.Mask(), kEditorOk, 13);
    Settle();
    EXPECT_TRUE(host.state.list.entries[1].background_replaced);
    EXPECT_EQ(host.state.list.entries[1].background_colour, BackgroundColour::kWhite);
    EXPECT_TRUE(window->CheckPaneTexts().isEmpty());

    // Opening the first photo again shows it replaced; F8 turns it off.
    ASSERT_TRUE(editor.Open(0));
    Settle();
    EXPECT_TRUE(PaneSays("Hintergrund: hellgrau"));
    Press(KeyF8);
    EXPECT_LT(Corner().red(), 240);  // the wall again (one step brighter)
    SendMaskEvent(editor.Mask(), kEditorOk, 13);
    EXPECT_FALSE(host.state.list.entries[0].background_replaced);

    // Clearing the list resets the entry.
    ClearPhotoList(host.state);
    EXPECT_FALSE(host.state.list.entries[1].background_replaced);
}

TEST_F(EditorBackground, WithoutTheModelTheOperatorIsToldAndThePictureStays)
{
    if (!corpus)
        GTEST_SKIP() << "face corpus not present";
    TempFolder empty;
    setenv("KIVRANO_MODELS", empty.Path().c_str(), 1);  // a models folder without the model
    AddEntry((*corpus / "london_002.jpg").string(), 1024, 1024);
    ASSERT_TRUE(editor.Open(0));
    Settle();
    const QColor wall = Corner();
    Press(KeyF8);
    unsetenv("KIVRANO_MODELS");
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().text, "Hintergrund ersetzen nicht verfügbar");
    EXPECT_FALSE(editor.BackgroundReplaced());
    EXPECT_EQ(Corner(), wall);
    for (const QString& pane : window->CheckPaneTexts())
        EXPECT_FALSE(pane.startsWith("Hintergrund")) << pane.toStdString();
    SendMaskEvent(editor.Mask(), kEditorOk, 13);
    EXPECT_FALSE(host.state.list.entries[0].background_replaced);
}

TEST_F(EditorBackground, APhotoWithoutAPersonStaysAsItIs)
{
    AddEntry(MakePhoto("plain.jpg", 600, 800), 600, 800);
    ASSERT_TRUE(editor.Open(0));
    Settle();
    const QColor wall = Corner();
    Press(KeyF8);
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().text,
              "Im Foto wurde keine Person gefunden. Der Hintergrund bleibt, wie er ist.");
    EXPECT_FALSE(editor.BackgroundReplaced());
    EXPECT_EQ(Corner(), wall);
}

}  // namespace
}  // namespace kivrano::test
