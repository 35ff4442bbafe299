// Saving photos to a folder: which photos, existing files, names that repeat, folders that
// cannot be written, and the closing count.
#include "app/save/save_photos.h"
#include "app/sheets/sheet_layout.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "tests/app_sheets/sheet_fixtures.h"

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
    dialogs.AnswerMessage(kIdNo);
    dialogs.CancelFolder();
    SavePhotos(state);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_FALSE(fs::exists(target));

    fs::create_directories(target);
    test::WriteBytes(target + "/bild0.jpg", "alt");
    dialogs.AnswerMessage(kIdNo);
    dialogs.AnswerFolder(target);
    dialogs.AnswerMessage(kIdCancel);
    SavePhotos(state);
    EXPECT_EQ(FilesIn(target), 1);
    ASSERT_EQ(dialogs.Messages().size(), 3u);  // no closing message after a cancel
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
    EXPECT_EQ(SaveJob(state), 2);
    CPicture saved;
    ASSERT_EQ(saved.Load(base / "ziel/pass.bmp"), 0);
    EXPECT_TRUE(test::NearColour(saved.GetPixel(900, 600), 0xFF0000));  // the second one

    fs::remove(base / "ziel/pass.bmp");
    state.list.overwrite = false;
    EXPECT_EQ(SaveJob(state), 1);  // the second finds the first's file and is skipped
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
        [&](int percent, const std::string&) { percents.push_back(percent); });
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
    EXPECT_EQ(SaveJob(state), 1);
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

}  // namespace
}  // namespace kivrano
