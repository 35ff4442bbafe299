// List, tree and view elements: opening and deleting list items, folder lists and trees.
#include "mask/elements/list_elements.h"
#include "tests/mask/mask_fixture.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QWheelEvent>

namespace kivrano::test {
namespace {

using Lists = MaskFixture;

const char* kListMask = R"(MASK
ELEMENT LISTFELD
  CXMIN 200, CYMIN 120, LISTTYP DETAIL
  LISTCOLUMN 0 120 'Datei', LISTCOLUMN 1 60 'Größe' ALIGN_RIGHT
ELEMENT FILELIST
  XPOS 1, CXMIN 200, CYMIN 120, NODELETE
ELEMENT DIRLIST
  XPOS 2, CXMIN 200, CYMIN 120
ELEMENT TREELIST
  XPOS 3, CXMIN 200, CYMIN 120
ENDMASK
)";

TEST_F(Lists, OpeningAnItemUsesItsProgramOrItsOpenFunction)
{
    CMask* mask = Open(kListMask);
    auto* list = Element<CListFeld>(mask, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "Größe");
    std::vector<std::pair<std::string, std::string>> launched;
    auto saved = CListFeld::launcher;
    CListFeld::launcher = [&](const std::string& program, const std::string& argument) {
        launched.emplace_back(program, argument);
        return true;
    };
    std::vector<std::string> opened;
    ListItem withProgram{{"a.jpg", "12"}, "/fotos/a.jpg", 0, 0, "viewer", {}};
    ListItem withFunction{{"b.jpg"}, "/fotos/b.jpg",
                          0,         0,
                          {},        [&](const std::string& quoted) { opened.push_back(quoted); }};
    ListItem withNothing{{"c.jpg"}, "/fotos/c.jpg", 0, 0, {}, {}};
    list->Fill({withProgram, withFunction, withNothing});
    ASSERT_EQ(list->topLevelItemCount(), 3);
    list->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(list->OpenSelected());
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    list->RunCommand(12905);
    list->clearSelection();
    list->topLevelItem(2)->setSelected(true);
    EXPECT_FALSE(list->OpenSelected());  // neither program nor function: nothing happens
    list->topLevelItem(1)->setSelected(true);
    EXPECT_FALSE(list->OpenSelected());  // two selected
    CListFeld::launcher = saved;
    EXPECT_EQ(launched,
              (std::vector<std::pair<std::string, std::string>>{{"viewer", "/fotos/a.jpg"}}));
    EXPECT_EQ(opened, (std::vector<std::string>{"\"/fotos/b.jpg\""}));
}

TEST_F(Lists, DeleteRemovesTheSelectedItemsUnlessNoDelete)
{
    TempFolder dir;
    for (const char* name : {"b.jpg", "a.jpg", "c.txt"})
        WriteBytes(dir / name, "");
    QDir(QString::fromStdString(dir.Path())).mkdir("unterordner");
    CMask* mask = Open(kListMask);
    auto* files = Element<CFileList>(mask, 1);
    ASSERT_TRUE(files->FillFromFolder(dir.Path()));
    ASSERT_EQ(files->Items().size(), 3u);
    EXPECT_EQ(files->Items()[0].texts[0], "a.jpg");
    files->selectAll();
    files->RunCommand(12906);
    EXPECT_EQ(files->topLevelItemCount(), 3);  // NODELETE
    EXPECT_FALSE(files->FillFromFolder(dir / "fehlt"));
    EXPECT_EQ(files->topLevelItemCount(), 0);

    auto* list = Element<CListFeld>(mask, 0);
    std::vector<ListItem> items(3);
    items[0].texts[0] = "eins";
    items[1].texts[0] = "zwei";
    items[2].texts[0] = "drei";
    list->Fill(items);
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    list->RunCommand(12906);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "zwei");
    ASSERT_EQ(list->Items().size(), 1u);
    EXPECT_EQ(list->Items()[0].texts[0], "zwei");
}

TEST_F(Lists, FolderTreeListsSubfoldersWhenExpanded)
{
    TempFolder dir;
    QDir root(QString::fromStdString(dir.Path()));
    root.mkpath("2024/Januar");
    root.mkpath("2025");
    CMask* mask = Open(kListMask);
    auto* tree = Element<CDirList>(mask, 2);
    tree->SetRoot(dir.Path());
    QTreeWidgetItem* top = tree->topLevelItem(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->childCount(), 0);
    tree->expandItem(top);
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->child(0)->text(0), "2024");
    tree->expandItem(top->child(0));
    ASSERT_EQ(top->child(0)->childCount(), 1);
    EXPECT_EQ(tree->PathOf(top->child(0)->child(0)), root.filePath("2024/Januar").toStdString());
}

TEST_F(Lists, TreeItemsHangBelowTheLastItemOneLevelUp)
{
    CMask* mask = Open(kListMask);
    auto* tree = Element<CTreeList>(mask, 3);
    tree->Fill(
        {{"A", 0, 0}, {"A1", 0, 1}, {"A1a", 0, 2}, {"A2", 0, 1}, {"B", 0, 0}, {"zu tief", 0, 7}});
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->child(0)->text(0), "A1a");
    // A level deeper than the one before is taken as one level below it.
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "zu tief");
}

TEST_F(Lists, PictureViewScrollsTenPixelsPerNotch)
{
    CMask* mask = Open("MASK\nELEMENT PICTUREVIEW\n  CXMIN 100, CYMIN 100\nENDMASK\n");
    auto* view = Element<CPictureView>(mask, 0);
    ASSERT_NE(view, nullptr);
    QImage picture(400, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    view->SetPicture(picture);
    Settle();
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);  // larger than the view: it scrolls
    QWheelEvent down(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, {0, -240},
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &down);
    EXPECT_EQ(bar->value(), 20);
}

}  // namespace
}  // namespace kivrano::test
