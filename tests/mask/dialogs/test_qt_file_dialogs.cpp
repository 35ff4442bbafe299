// The Qt file and folder dialogs behind ChooseFiles and ChooseFolder: the start folder, the name
// filters, multiple selection and cancelling, driven through the real QFileDialog.
#include "mask/dialogs/show_message.h"
#include "tests/support/temp_folder.h"
#include "ui_steps.h"

#include <QApplication>
#include <QFileDialog>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace kivrano {
namespace {

using test::UiSteps;

namespace fs = std::filesystem;

class QtFileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.Path();
        fs::create_directories(folder / "unter");
        for (const char* name : {"b.jpg", "A.JPG", "notiz.txt"})
            std::ofstream(folder / name) << "x";
    }

    static QFileDialog* OpenDialog()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    static void CloseModal()
    {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }

    test::TempFolder temp;
    fs::path folder;
};

TEST_F(QtFileDialogs, MultipleSelectionStartsInTheFolderAndReturnsSortedPaths)
{
    QString directory;
    QStringList filters;
    UiSteps steps(
        [&] {
            QFileDialog* dialog = OpenDialog();
            if (!dialog)
                return false;
            directory = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            dialog->selectFile("\"b.jpg\" \"A.JPG\"");
            static_cast<QDialog*>(dialog)->accept();  // as the Open button does
            return true;
        },
        CloseModal);
    const auto before = fs::current_path();
    constexpr int kWidth = 300;
    std::vector<char> target(500 * kWidth, 0);
    const int count = ChooseFiles("JPEG-Dateien (*.jpg)|*.jpg||", true, target.data(), 500, kWidth,
                                  true, folder.string());
    ASSERT_FALSE(steps.TimedOut());
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(directory.toStdString(), folder.string());
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters[0], "JPEG-Dateien (*.jpg) (*.jpg *.JPG)");
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(target.data()), (folder / "A.JPG").string());
    EXPECT_EQ(std::string(target.data() + kWidth), (folder / "b.jpg").string());
}

TEST_F(QtFileDialogs, CancelledDialogsLeaveTheTargetAlone)
{
    UiSteps files([&] { return OpenDialog() ? (OpenDialog()->reject(), true) : false; },
                  CloseModal);
    std::vector<char> target(300, 'x');
    EXPECT_EQ(ChooseFiles("", false, target.data(), 1, 300, false, folder.string()), 0);
    EXPECT_EQ(target, std::vector<char>(300, 'x'));
    ASSERT_FALSE(files.TimedOut());

    UiSteps folders([&] { return OpenDialog() ? (OpenDialog()->reject(), true) : false; },
                    CloseModal);
    std::string chosen = "vorher";
    EXPECT_FALSE(ChooseFolder(chosen, folder.string(), false, false));
    EXPECT_EQ(chosen, "vorher");
    ASSERT_FALSE(folders.TimedOut());
}

TEST_F(QtFileDialogs, FolderDialogShowsFoldersOnlyAndReturnsTheChosenOne)
{
    bool dirsOnly = false, readOnly = false;
    UiSteps steps(
        [&] {
            QFileDialog* dialog = OpenDialog();
            if (!dialog)
                return false;
            dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
            readOnly = dialog->testOption(QFileDialog::ReadOnly);
            dialog->selectFile(QString::fromStdString((folder / "unter").string()));
            static_cast<QDialog*>(dialog)->accept();  // as the Open button does
            return true;
        },
        CloseModal);
    std::string chosen;
    EXPECT_TRUE(ChooseFolder(chosen, folder.string(), false, false));
    ASSERT_FALSE(steps.TimedOut());
    EXPECT_TRUE(dirsOnly);
    EXPECT_TRUE(readOnly);  // no new-folder button
    EXPECT_EQ(chosen, (folder / "unter").string());
}

}  // namespace
}  // namespace kivrano
