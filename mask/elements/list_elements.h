// The list and view elements: CListFeld (a list view of items with up to six columns) and its
// folder variant CFileList, CTreeList and its folder variant CDirList, CPictureView (a scrolling
// picture) and CFreiView (a plain view that derived classes draw on).
#pragma once

#include "mask/elements/element.h"

#include <QScrollArea>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace kivrano {

struct ListItem {
    std::array<std::string, 6> texts;
    std::string path;
    int smallIcon = 0;
    int largeIcon = 0;
    std::string program;  // opens the item, with the quoted path
    std::function<void(const std::string& quotedPath)> open;  // used when there is no program
};

class CListFeld : public ElementWidget<QTreeWidget>, public CElement {
    Q_OBJECT
public:
    CListFeld(QWidget* parent, ElementHost* host, int number, const ElementStyle& style,
              const std::array<ListColumn, kListColumns>& columns);

    void Fill(const std::vector<ListItem>& items);
    const std::vector<ListItem>& Items() const { return items_; }
    // The commands of the context menu: 12901..12904 view kinds, 12905 open, 12906 delete,
    // 12907 save as.
    void RunCommand(int command);
    // Opens the single selected item: with a program, the program gets the quoted path; else the
    // open function does. Returns false when nothing was opened.
    bool OpenSelected();
    void SetViewKind(int listType);
    // Starts a program with one argument; replaced by tests.
    static std::function<bool(const std::string& program, const std::string& argument)> launcher;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::vector<ListItem> items_;
};

class CFileList : public CListFeld {
    Q_OBJECT
public:
    using CListFeld::CListFeld;
    // Fills the list with the names of the files in `folder`, sorted; false when it cannot be
    // read (the list is then empty).
    bool FillFromFolder(const std::string& folder);
};

struct TreeItem {
    std::string text;
    int image = 0;
    int level = 0;  // 0 for the roots; an item is a child of the last item one level up
};

class CTreeList : public ElementWidget<QTreeWidget>, public CElement {
    Q_OBJECT
public:
    CTreeList(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);
    void Fill(const std::vector<TreeItem>& items);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class CDirList : public CTreeList {
    Q_OBJECT
public:
    CDirList(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);
    // Shows `folder` as the root; its subfolders are listed when a node is expanded.
    void SetRoot(const std::string& folder);
    std::string PathOf(const QTreeWidgetItem* item) const;

private:
    void FillChildren(QTreeWidgetItem* item);
};

class CPictureView : public QScrollArea, public CElement {
    Q_OBJECT
public:
    CPictureView(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);
    void SetPicture(const QImage& image);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QLabel* label_;
};

class CFreiView : public QWidget, public CElement {
    Q_OBJECT
public:
    CFreiView(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kivrano
