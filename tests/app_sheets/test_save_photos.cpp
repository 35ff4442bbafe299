// Saving photos to a folder: which photos, existing files, names that repeat, folders that
// cannot be written, the photos of the list that are never written over, photos that give no
// sheet, and the closing count.
#include "app/save/save_photos.h"
#include "app/sheets/sheet_layout.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "tests/app_sheets/sheet_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

namespace fs = std::filesystem;

class SaveTest : public test::SheetTest {
protected:
    SaveTest() { state.mode = FormatMode::Portrait; }

    // Ten photos in their own folder; the first `counted` have a print count.
    void AddTenPhotos(int counted)
    {
        for (int i = 0; i < 10; ++i)
            AddPhoto("fotos/bild" + std::to_string(i) + ".jpg", 614, 909, i < counted ? 1 : 0);
    }

    int FilesIn(const std::string& folder) const
    {
        int files = 0;
        for (const auto& item : fs::directory_iterator(folder))
            files += item.is_regular_file() ? 1 : 0;
        return files;
    }

    const std::string& LastMessage() const { return dialogs.Messages().back().text; }

    ScriptedDialogs dialogs;
    ScopedDialogService scoped{dialogs};
};

TEST_F(SaveTest, OnlyThePhotosWithACountWhenTheOperatorSaysSo)
{
    AddTenPhotos(4);
    const std::string target = base / "ziel";
    dialogs.AnswerMessage(kIdYes);
    dialogs.AnswerFolder(target);
    SavePhotos(state);
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "Wollen Sie nur die Bilder mit 'Stückzahl > 0' kopieren, oder alle Bilder ?");
    EXPECT_EQ(LastMessage(), "4 Bilder wurden gespeichert !");
    EXPECT_EQ(FilesIn(target), 4);
    EXPECT_TRUE(fs::exists(target + "/bild3.jpg"));
    EXPECT_FALSE(fs::exists(target + "/bild4.jpg"));
    // The saved portrait is the print format turned upright photo: 1818 x 1228.
    CPicture saved;
    ASSERT_EQ(saved.Load(target + "/bild0.jpg"), 0);
    EXPECT_EQ(saved.Width(), 1818);
    EXPECT_EQ(saved.Height(), 1228);
}

TEST_F(SaveTest, AllPhotosWithoutAQuestionWhenNoneHasACount)
{
    AddTenPhotos(0);
    const std::string target = base / "ziel";
    dialogs.AnswerFolder(target);
    SavePhotos(state);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(LastMessage(), "10 Bilder wurden gespeichert !");
    EXPECT_EQ(FilesIn(target), 10);
}

TEST_F(SaveTest, RefusingToOverwriteSkipsTheExistingFiles)
{
    AddTenPhotos(0);
    const std::string target = base / "ziel";
    fs::create_directories(target);
    for (int i : {1, 5, 9})
        test::WriteBytes(target + "/bild" + std::to_string(i) + ".jpg", "alt");
    dialogs.AnswerFolder(target);
    dialogs.AnswerMessage(kIdNo);
    SavePhotos(state);
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "3 Bilder sind im Zielordner bereits vorhanden !\n... sollen die Bilder "
              "überschrieben werden ?");
    EXPECT_EQ(dialogs.Messages()[0].type & 0xF, kMessageYesNoCancel);
    // Enter answers "Nein": no file is replaced by a press of Enter.
    EXPECT_EQ(PlatformBoxButtons(dialogs.Messages()[0].type).defaultId, kIdNo);
    EXPECT_EQ(LastMessage(), "7 Bilder wurden gespeichert !");
    EXPECT_EQ(test::ReadBytes(target + "/bild5.jpg"), "alt");
    EXPECT_EQ(FilesIn(target), 10);
}

TEST_F(SaveTest, LongFolderPathIsKeptWhole)
{
    AddTenPhotos(0);
    const std::string target = base / (std::string(200, 'a') + "/" + std::string(200, 'b'));
    ASSERT_GT(target.size(), 299u);
    dialogs.AnswerFolder(target);
    SavePhotos(state);
    EXPECT_EQ(LastMessage(), "10 Bilder wurden gespeichert !");
    EXPECT_EQ(FilesIn(target), 10);
}

TEST_F(SaveTest, CancelAtAnyQuestionSavesNothing)
{
    AddTenPhotos(3);
    const std::string target = base / "ziel";
    dialogs.AnswerMessage(kIdCancel);  // Escape at the first question
    SavePhotos(state);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(dialogs.FolderRequests().empty());

    dialogs.AnswerMessage(kIdNo);
    dialogs.CancelFolder();
    SavePhotos(state);
    EXPECT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_FALSE(fs::exists(target));

    fs::create_directories(target);
    test::WriteBytes(target + "/bild0.jpg", "alt");
    dialogs.AnswerMessage(kIdNo);
    dialogs.AnswerFolder(target);
    dialogs.AnswerMessage(kIdCancel);
    SavePhotos(state);
    EXPECT_EQ(FilesIn(target), 1);
    ASSERT_EQ(dialogs.Messages().size(), 4u);  // no closing message after a cancel
    EXPECT_NE(LastMessage().find("bereits vorhanden"), std::string::npos);
}

TEST_F(SaveTest, EmptyListAndFixedFormatModeSaveNothing)
{
    SavePhotos(state);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(LastMessage(), "Sie haben noch keine Bilder ausgewählt !");
    EXPECT_TRUE(dialogs.FolderRequests().empty());

    AddTenPhotos(1);
    state.fixed_format_mode = true;
    SavePhotos(state);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(dialogs.FolderRequests().empty());
}

TEST_F(SaveTest, TwoPhotosOfTheSameNameOverwriteOrSkip)
{
    AddPhoto("eins/pass.bmp", 123, 182, 1, 0x0000FF);
    AddPhoto("zwei/pass.bmp", 123, 182, 1, 0xFF0000);
    state.list.save_folder = base / "ziel";
    state.list.save_all = true;
    state.list.overwrite = true;
    EXPECT_EQ(SaveJob(state).saved, 2);
    CPicture saved;
    ASSERT_EQ(saved.Load(base / "ziel/pass.bmp"), 0);
    EXPECT_TRUE(test::NearColour(saved.GetPixel(900, 600), 0xFF0000));  // the second one

    fs::remove(base / "ziel/pass.bmp");
    state.list.overwrite = false;
    EXPECT_EQ(SaveJob(state).saved, 1);  // the second finds the first's file and is skipped
    ASSERT_EQ(saved.Load(base / "ziel/pass.bmp"), 0);
    EXPECT_TRUE(test::NearColour(saved.GetPixel(900, 600), 0x0000FF));
}

TEST_F(SaveTest, JobStopsWhenTheDialogIsCancelledAndReportsProgress)
{
    AddTenPhotos(0);
    state.list.save_folder = base / "ziel";
    state.list.save_all = true;
    state.list.overwrite = true;
    int asked = 0;
    std::vector<int> percents;
    const int saved = SaveJob(
                          state, [&] { return ++asked <= 3; },
                          [&](int percent, const std::string&) { percents.push_back(percent); })
                          .saved;
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(FilesIn(base / "ziel"), 3);
    EXPECT_EQ(percents, (std::vector<int>{10, 20, 30}));
}

TEST_F(SaveTest, UnwritableFolderCountsOnlyWhatWasWritten)
{
    AddTenPhotos(0);
    test::WriteBytes(base / "datei", "a file, not a folder");
    dialogs.AnswerFolder(base / "datei/ziel");
    SavePhotos(state);
    EXPECT_EQ(LastMessage(), "0 Bilder wurden gespeichert !");

    // A file type the encoder does not know is not written either, and not counted.
    state.list.count = 0;
    PhotoEntry& gif = AddPhoto("bild.bmp", 123, 182, 1);
    fs::rename(gif.file_path, base / "bild.gif");  // loads by its contents, saves by its name
    gif.file_path = base / "bild.gif";
    AddPhoto("bild.bmp", 123, 182, 1);
    state.list.save_folder = base / "ziel";
    state.list.save_all = false;
    state.list.overwrite = true;
    EXPECT_EQ(SaveJob(state).saved, 1);
    EXPECT_FALSE(fs::exists(base / "ziel/bild.gif"));
}

TEST_F(SaveTest, SavedEuSheetHasNoOffsetsAndTheSavedPrivateSheetKeepsThem)
{
    AddPhoto("pass.bmp", 413, 531, 1);
    state.list.active_printer = {600, 20, 10};
    state.mode = FormatMode::EuPassport;
    ASSERT_EQ(SavePhoto(state, base / "ziel", 0), 0);
    CPicture saved;
    ASSERT_EQ(saved.Load(base / "ziel/pass.bmp"), 0);
    EXPECT_EQ(saved.Width(), 1818);  // no printer scaling either
    EXPECT_TRUE(test::NearColour(saved.GetPixel(702, 63), test::kPhotoColour));
    state.mode = FormatMode::PrivatePassport;
    ASSERT_EQ(SavePhoto(state, base / "ziel", 0), 0);
    ASSERT_EQ(saved.Load(base / "ziel/pass.bmp"), 0);
    EXPECT_EQ(saved.Width(), 1858);
    EXPECT_EQ(saved.Height(), 1248);
}

// The folder dialog opens on the program folder's export folder, not on the folder the photos
// came from.
TEST_F(SaveTest, FolderDialogOpensOnTheExportFolder)
{
    AddTenPhotos(0);
    dialogs.CancelFolder();
    SavePhotos(state);
    ASSERT_EQ(dialogs.FolderRequests().size(), 1u);
    EXPECT_TRUE(fs::equivalent(dialogs.FolderRequests()[0].shownFirst, base / "exp"));
    EXPECT_TRUE(dialogs.FolderRequests()[0].root.empty());  // the operator may go elsewhere
    EXPECT_TRUE(fs::is_directory(base / "exp"));
}

// Saving into the folder the photos were imported from: a target that is a photo of the list is
// never written (by its own name, or through a link to its folder); the others are saved, and
// the message names what was left.
TEST_F(SaveTest, IntoTheImportFolderNeverReplacesAPhotoOfTheList)
{
    AddPhoto("fotos/IMG_0001.JPG", 614, 909, 1);
    AddPhoto("fotos/IMG_0002.JPG", 614, 909, 1);
    AddPhoto("anders/neu.jpg", 614, 909, 1);
    const std::string original = test::ReadBytes(base / "fotos/IMG_0001.JPG");
    fs::create_directory_symlink(base / "fotos", base / "verweis");
    for (const std::string& folder : {base / "fotos", base / "verweis"}) {
        SCOPED_TRACE(folder);
        fs::remove(base / "fotos/neu.jpg");
        ScriptedDialogs run_dialogs;
        ScopedDialogService use(run_dialogs);
        run_dialogs.AnswerFolder(folder);
        SavePhotos(state);
        // Nothing to ask: the only files in the way are the photos themselves.
        ASSERT_EQ(run_dialogs.Messages().size(), 1u);
        EXPECT_EQ(run_dialogs.Messages()[0].text,
                  "1 Bilder wurden gespeichert !\nDie Bilder IMG_0001.JPG, IMG_0002.JPG wurden "
                  "nicht gespeichert: die Dateien im Zielordner sind Bilder der Liste.");
        EXPECT_EQ(run_dialogs.Messages()[0].type & 0xF0, kMessageIconExclamation);
        EXPECT_EQ(test::ReadBytes(base / "fotos/IMG_0001.JPG"), original);
        EXPECT_TRUE(fs::exists(base / "fotos/neu.jpg"));
    }
    // Overwriting allowed outright does not reach them either.
    state.list.save_folder = base / "fotos";
    state.list.save_all = true;
    state.list.overwrite = true;
    EXPECT_TRUE(TargetIsListPhoto(state, 0));
    EXPECT_FALSE(WillBeSaved(state, 0));
    EXPECT_EQ(SaveJob(state).saved, 1);
    EXPECT_EQ(test::ReadBytes(base / "fotos/IMG_0001.JPG"), original);
}

// A photo that cannot be loaded, or whose background cannot be replaced, writes no file; the
// message counts what was written and names the rest in words of saving.
TEST_F(SaveTest, PhotoThatGivesNoSheetIsNamedNotWritten)
{
    AddPhoto("fotos/gut.jpg", 614, 909, 1);
    PhotoEntry& damaged = AddPhoto("fotos/kaputt.jpg", 614, 909, 1);
    test::WriteBytes(damaged.file_path, "\xFF\xD8\xFF\xE0 abgeschnitten");
    PhotoEntry& wall = AddPhoto("fotos/wand.bmp", 614, 909, 1);
    wall.background_replaced = true;
    test::TempFolder no_models;
    setenv("KIVRANO_MODELS", no_models.Path().c_str(), 1);  // a models folder without the model
    const std::string target = base / "ziel";
    dialogs.AnswerFolder(target);
    SavePhotos(state);
    unsetenv("KIVRANO_MODELS");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(LastMessage(),
              "1 Bilder wurden gespeichert !\n"
              "Das Bild kaputt.jpg konnte nicht geladen werden und wurde nicht gespeichert.\n"
              "Beim Bild wand.bmp konnte der Hintergrund nicht ersetzt werden; es wurde nicht "
              "gespeichert.");
    EXPECT_EQ(FilesIn(target), 1);
    EXPECT_FALSE(fs::exists(target + "/kaputt.jpg"));
    EXPECT_FALSE(fs::exists(target + "/wand.bmp"));
}

}  // namespace
}  // namespace kivrano
