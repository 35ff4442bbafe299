// ChooseFiles and ChooseFolder over the scripted dialogs: slots, maximum count, sorting, the
// start folder, cancelling, and the current folder left as it was; the file filter texts.
#include "mask/dialogs/file_filter.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "mask/dialogs/show_message.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kivrano {
namespace {

constexpr const char* kPhotoFilter =
    "Bild-Dateien (*.jpg;*.bmp;*.gif;*.tif)|*.jpg; *.bmp; *.gif; *.tif|JPEG-Dateien (*.jpg)|*.jpg|"
    "BITMAP-Dateien (*.bmp)|*.bmp|GIF-Dateien (*.gif)|*.gif|TIFF-Dateien (*.tif)|*.tif||";

std::string Slot(const std::vector<char>& target, int index, int width)
{
    return std::string(target.data() + static_cast<std::size_t>(index) * width);
}

// Changes the current folder when the dialog is asked, as a file dialog may.
class FolderChangingDialogs : public ScriptedDialogs {
public:
    std::vector<std::string> OpenFiles(const FileDialogRequest& request) override
    {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        return ScriptedDialogs::OpenFiles(request);
    }
    std::optional<std::string> BrowseFolder(const FolderDialogRequest& request) override
    {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        return ScriptedDialogs::BrowseFolder(request);
    }
};

TEST(ChooseFiles, SixHundredChosenKeepsFiveHundredSortedAndRestoresTheFolder)
{
    FolderChangingDialogs dialogs;
    ScopedDialogService use(dialogs);
    std::vector<std::string> chosen;
    for (int i = 599; i >= 0; --i)
        chosen.push_back((i % 2 ? "/media/stick/IMG_" : "/media/stick/img_") +
                         std::to_string(1000 + i) + ".jpg");
    dialogs.AnswerFiles(chosen);

    const auto before = std::filesystem::current_path();
    constexpr int kWidth = 300;
    std::vector<char> target(500 * kWidth, 'x');
    const int count =
        ChooseFiles(kPhotoFilter, true, target.data(), 500, kWidth, true, "/media/stick");
    EXPECT_EQ(std::filesystem::current_path(), before);

    ASSERT_EQ(count, 500);
    // The first 500 in the dialog's order are 1599 down to 1100; sorted ignoring case.
    EXPECT_EQ(Slot(target, 0, kWidth), "/media/stick/img_1100.jpg");
    EXPECT_EQ(Slot(target, 1, kWidth), "/media/stick/IMG_1101.jpg");
    EXPECT_EQ(Slot(target, 499, kWidth), "/media/stick/IMG_1599.jpg");
    for (int i = 1; i < count; ++i)
        EXPECT_LT(Slot(target, i - 1, kWidth).substr(17), Slot(target, i, kWidth).substr(17));
    // Each slot is zero-filled behind its name.
    EXPECT_EQ(target[kWidth - 1], '\0');

    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_TRUE(dialogs.FileRequests()[0].multiple);
    EXPECT_EQ(dialogs.FileRequests()[0].startFolder, "/media/stick");
}

TEST(ChooseFiles, UnsortedKeepsTheDialogOrderAndLongPathsAreCut)
{
    ScriptedDialogs dialogs;
    ScopedDialogService use(dialogs);
    dialogs.AnswerFiles({"/b.jpg", "/A.jpg", "/" + std::string(40, 'n') + ".jpg"});
    std::vector<char> target(3 * 20, 'x');
    ASSERT_EQ(ChooseFiles(kPhotoFilter, true, target.data(), 3, 20, false, ""), 3);
    EXPECT_EQ(Slot(target, 0, 20), "/b.jpg");
    EXPECT_EQ(Slot(target, 1, 20), "/A.jpg");
    EXPECT_EQ(Slot(target, 2, 20), "/" + std::string(18, 'n'));
}

TEST(ChooseFiles, SingleCancelledAndUnusableTargets)
{
    FolderChangingDialogs dialogs;
    ScopedDialogService use(dialogs);
    const auto before = std::filesystem::current_path();
    dialogs.AnswerFiles({"/home/shop/logo.bmp"});
    dialogs.CancelFiles();
    std::vector<char> target(300, 'x');
    EXPECT_EQ(
        ChooseFiles("BITMAP-Dateien (*.bmp)|*.bmp||", false, target.data(), 1, 300, false, ""), 1);
    EXPECT_EQ(Slot(target, 0, 300), "/home/shop/logo.bmp");
    EXPECT_FALSE(dialogs.FileRequests()[0].multiple);

    std::vector<char> untouched(300, 'x');
    EXPECT_EQ(ChooseFiles("", false, untouched.data(), 1, 300, false, ""), 0);
    EXPECT_EQ(untouched, std::vector<char>(300, 'x'));
    EXPECT_EQ(std::filesystem::current_path(), before);

    EXPECT_EQ(ChooseFiles("", true, nullptr, 5, 300, false, ""), 0);
    EXPECT_EQ(ChooseFiles("", true, untouched.data(), 0, 300, false, ""), 0);
    EXPECT_EQ(ChooseFiles("", true, untouched.data(), 1, 0, false, ""), 0);
    EXPECT_EQ(dialogs.FileRequests().size(), 2u);  // unusable targets ask nobody
}

std::string TestDriveRoot(char letter)
{
    return letter == 'D' ? "/media/karte" : "";
}

TEST(ChooseFolder, DriveLetterBecomesTheRootAndCancelLeavesTargetAlone)
{
    FolderChangingDialogs dialogs;
    ScopedDialogService use(dialogs);
    SetDriveRootResolver(TestDriveRoot);
    const auto before = std::filesystem::current_path();

    dialogs.AnswerFolder("/media/karte/fotos");
    char target[16];
    std::fill(std::begin(target), std::end(target), 'x');
    EXPECT_TRUE(ChooseFolder(target, sizeof target, "D", false, true));
    EXPECT_EQ(std::string(target), "/media/karte/fo");  // cut to the target size
    ASSERT_EQ(dialogs.FolderRequests().size(), 1u);
    EXPECT_EQ(dialogs.FolderRequests()[0].root, "/media/karte");
    EXPECT_TRUE(dialogs.FolderRequests()[0].newFolderButton);
    EXPECT_FALSE(dialogs.FolderRequests()[0].includeFiles);

    dialogs.CancelFolder();
    std::string folder = "vorher";
    EXPECT_FALSE(ChooseFolder(folder, "", false, true));
    EXPECT_EQ(folder, "vorher");
    EXPECT_EQ(dialogs.FolderRequests()[1].root, "");
    EXPECT_EQ(std::filesystem::current_path(), before);
    SetDriveRootResolver(nullptr);
}

TEST(ChooseFolder, StartFolderTexts)
{
    EXPECT_EQ(DriveStartFolder("E"), "E:\\");
    EXPECT_EQ(DriveStartFolder("E:"), "E:\\");
    EXPECT_EQ(DriveStartFolder("E:\\"), "E:\\");
    EXPECT_EQ(DriveStartFolder(""), "");
    SetDriveRootResolver(TestDriveRoot);
    EXPECT_EQ(ResolveStartFolder("d:\\"), "/media/karte");
    EXPECT_EQ(ResolveStartFolder("E"), "");
    EXPECT_EQ(ResolveStartFolder("/srv/bilder"), "/srv/bilder");
    SetDriveRootResolver(nullptr);
    EXPECT_EQ(ResolveStartFolder("D"), "");
}

TEST(FileFilter, PairsBecomeNameFiltersWithUpperCasePatterns)
{
    const auto filters = ParseFileFilter(kPhotoFilter);
    ASSERT_EQ(filters.size(), 5u);
    EXPECT_EQ(
        filters[0],
        "Bild-Dateien (*.jpg;*.bmp;*.gif;*.tif) (*.jpg *.JPG *.bmp *.BMP *.gif *.GIF *.tif *.TIF)");
    EXPECT_EQ(filters[1], "JPEG-Dateien (*.jpg) (*.jpg *.JPG)");
    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_TRUE(ParseFileFilter("nur Text").empty());
    EXPECT_EQ(ParseFileFilter("Alle|*"), std::vector<std::string>{"Alle (*)"});
}

TEST(ScriptedDialogs, AnswersInOrderAndCountsUnansweredQuestions)
{
    ScriptedDialogs dialogs;
    ScopedDialogService use(dialogs);
    dialogs.AnswerMessage(6);
    EXPECT_EQ(ShowMessage("Speichern?", 0x24), 6);
    EXPECT_EQ(dialogs.Unanswered(), 0);
    // Unanswered: Cancel, as Escape and the close box answer, never the default button.
    EXPECT_EQ(ShowMessage("<B>Löschen?</B>", 0x104), kIdCancel);
    EXPECT_EQ(ShowMessage("Löschen?", 0x4), kIdCancel);
    EXPECT_EQ(dialogs.Unanswered(), 2);
    ASSERT_EQ(dialogs.Messages().size(), 3u);
    EXPECT_EQ(dialogs.Messages()[1].text, "<B>Löschen?</B>");
    EXPECT_EQ(dialogs.Messages()[1].type, 0x104u);
}

}  // namespace
}  // namespace kivrano
