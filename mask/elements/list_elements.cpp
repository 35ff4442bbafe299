// The list and view elements (see list_elements.h).
#include "mask/elements/list_elements.h"

#include "mask/elements/colors.h"
#include "mask/elements/key_codes.h"
#include "mask/elements/pictures.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace kivrano {

namespace {

// Keys a list or tree passes on: Tab, back-tab, Enter, Escape and the function keys; the arrows
// and paging keys move in the list.
bool RouteListKey(CElement& element, QKeyEvent* event)
{
    if (!element.Host())
        return true;
    return element.RouteFrameworkKey(FrameworkKey(event), kPassEnter | kPassEscape);
}

Qt::Alignment ColumnAlignment(int align)
{
    if (align == ALIGN_LEFT)
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (align == ALIGN_RIGHT)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

}  // namespace

std::function<bool(const std::string&, const std::string&)> CListFeld::launcher =
    [](const std::string& program, const std::string& argument) {
        return QProcess::startDetached(QString::fromStdString(program),
                                       {QString::fromStdString(argument)});
    };

CListFeld::CListFeld(QWidget* parent, ElementHost* host, int number, const ElementStyle& style,
                     const std::array<ListColumn, kListColumns>& columns)
    : ElementWidget<QTreeWidget>(parent), CElement(this, host, number, style)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setSectionsClickable(false);  // no sorting by header
    int used = 1;
    for (int i = 0; i < kListColumns; ++i) {
        if (columns[static_cast<size_t>(i)].width > 0 ||
            !columns[static_cast<size_t>(i)].title.empty())
            used = i + 1;
    }
    setColumnCount(used);
    QStringList titles;
    for (int i = 0; i < used; ++i) {
        const ListColumn& column = columns[static_cast<size_t>(i)];
        titles << QString::fromStdString(column.title);
        if (column.width > 0)
            setColumnWidth(i, column.width);
        headerItem()->setTextAlignment(i, ColumnAlignment(column.align));
    }
    setHeaderLabels(titles);
    ApplyFont();
    ApplyColors();
    SetViewKind(style.listType);
    setEnabled(style.enabled);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
}

void CListFeld::SetViewKind(int listType)
{
    style_.listType = listType;
    setHeaderHidden(listType != DETAIL);
    const int icon = listType == LARGEICON ? 32 : 16;
    setIconSize(QSize(icon, icon));
}

void CListFeld::Fill(const std::vector<ListItem>& items)
{
    if (width() <= 0 || height() <= 0)
        resize(std::max(1, style_.minWidth), std::max(1, height()));
    clear();
    items_ = items;
    for (size_t i = 0; i < items_.size(); ++i) {
        auto* row = new QTreeWidgetItem(this);
        for (int c = 0; c < columnCount(); ++c)
            row->setText(c, QString::fromStdString(items_[i].texts[static_cast<size_t>(c)]));
        row->setData(0, Qt::UserRole, static_cast<int>(i));
        const int iconId = style_.listType == LARGEICON ? items_[i].largeIcon : items_[i].smallIcon;
        QImage icon = ResourceImage(iconId);
        if (!icon.isNull())
            row->setIcon(0, QIcon(QPixmap::fromImage(icon)));
    }
}

bool CListFeld::OpenSelected()
{
    const auto selected = selectedItems();
    if (selected.size() != 1)
        return false;
    const int index = selected.front()->data(0, Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return false;
    const ListItem& item = items_[static_cast<size_t>(index)];
    if (item.path.empty())
        return false;
    const std::string quoted = "\"" + item.path + "\"";
    if (!item.program.empty())
        return launcher && launcher(item.program, item.path);
    if (item.open) {
        item.open(quoted);
        return true;
    }
    return false;
}

void CListFeld::RunCommand(int command)
{
    switch (command) {
        case 12901: SetViewKind(LARGEICON); break;
        case 12902: SetViewKind(SMALLICON); break;
        case 12903: SetViewKind(LISTE); break;
        case 12904: SetViewKind(DETAIL); break;
        case 12905: OpenSelected(); break;
        case 12906: {
            if (style_.noDelete)
                break;
            // Remove the selected rows and their records, from the back so indices stay valid.
            std::vector<int> rows;
            for (QTreeWidgetItem* item : selectedItems())
                rows.push_back(indexOfTopLevelItem(item));
            std::sort(rows.rbegin(), rows.rend());
            for (int row : rows) {
                QTreeWidgetItem* item = takeTopLevelItem(row);
                const int index = item->data(0, Qt::UserRole).toInt();
                delete item;
                if (index >= 0 && index < static_cast<int>(items_.size()))
                    items_.erase(items_.begin() + index);
                for (int i = 0; i < topLevelItemCount(); ++i) {
                    QTreeWidgetItem* other = topLevelItem(i);
                    const int otherIndex = other->data(0, Qt::UserRole).toInt();
                    if (otherIndex > index)
                        other->setData(0, Qt::UserRole, otherIndex - 1);
                }
            }
            break;
        }
        default: break;
    }
}

void CListFeld::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const struct {
        int id;
        const char* text;
    } entries[] = {{12901, "Ansicht - &Große Symbole"},
                   {12902, "Ansicht - &Kleine Symbole"},
                   {12903, "Ansicht - &Liste Symbole"},
                   {12904, "Ansicht - &Details Symbole"},
                   {12905, "Ö&ffnen"},
                   {12906, "Lö&schen"},
                   {12907, "S&peichern unter ..."}};
    for (const auto& entry : entries) {
        QAction* action = menu.addAction(QString::fromUtf8(entry.text));
        action->setData(entry.id);
        if ((entry.id == 12906 && style_.noDelete) || (entry.id == 12907 && style_.noSave))
            action->setEnabled(false);
    }
    if (QAction* chosen = menu.exec(event->globalPos()))
        RunCommand(chosen->data().toInt());
}

void CListFeld::keyPressEvent(QKeyEvent* event)
{
    if (FrameworkKey(event) == KeyEnter && selectedItems().size() == 1 && OpenSelected())
        return;
    if (RouteListKey(*this, event))
        return;
    QTreeWidget::keyPressEvent(event);
}

void CListFeld::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    if (host_)
        host_->ElementFocusIn(number_);
}

void CListFeld::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    if (host_)
        host_->ElementFocusOut(number_);
}

bool CFileList::FillFromFolder(const std::string& folder)
{
    QDir dir(QString::fromStdString(folder));
    if (!dir.exists()) {
        Fill({});
        return false;
    }
    std::vector<ListItem> items;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        ListItem item;
        item.texts[0] = info.fileName().toStdString();
        item.path = info.absoluteFilePath().toStdString();
        items.push_back(std::move(item));
    }
    Fill(items);
    return true;
}

CTreeList::CTreeList(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : ElementWidget<QTreeWidget>(parent), CElement(this, host, number, style)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    ApplyFont();
    ApplyColors();
    setEnabled(style.enabled);
}

void CTreeList::Fill(const std::vector<TreeItem>& items)
{
    clear();
    std::vector<QTreeWidgetItem*> lastAtLevel;
    for (const TreeItem& item : items) {
        const int level = std::clamp(item.level, 0, static_cast<int>(lastAtLevel.size()));
        QTreeWidgetItem* node =
            level == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(lastAtLevel[level - 1]);
        node->setText(0, QString::fromStdString(item.text));
        QImage icon = ResourceImage(item.image);
        if (!icon.isNull())
            node->setIcon(0, QIcon(QPixmap::fromImage(icon)));
        lastAtLevel.resize(static_cast<size_t>(level));
        lastAtLevel.push_back(node);
    }
}

void CTreeList::keyPressEvent(QKeyEvent* event)
{
    if (RouteListKey(*this, event))
        return;
    QTreeWidget::keyPressEvent(event);
}

void CTreeList::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    if (host_)
        host_->ElementFocusIn(number_);
}

void CTreeList::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    if (host_)
        host_->ElementFocusOut(number_);
}

CDirList::CDirList(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : CTreeList(parent, host, number, style)
{
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, Qt::UserRole + 1).toBool())
            return;
        FillChildren(item);
    });
}

void CDirList::SetRoot(const std::string& folder)
{
    clear();
    auto* root = new QTreeWidgetItem(this);
    root->setText(0, QString::fromStdString(folder));
    root->setData(0, Qt::UserRole, QString::fromStdString(folder));
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

std::string CDirList::PathOf(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

void CDirList::FillChildren(QTreeWidgetItem* item)
{
    item->setData(0, Qt::UserRole + 1, true);
    QDir dir(item->data(0, Qt::UserRole).toString());
    const auto folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : folders) {
        auto* child = new QTreeWidgetItem(item);
        child->setText(0, info.fileName());
        child->setData(0, Qt::UserRole, info.absoluteFilePath());
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (folders.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

CPictureView::CPictureView(QWidget* parent, ElementHost* host, int number,
                           const ElementStyle& style)
    : QScrollArea(parent), CElement(this, host, number, style), label_(new QLabel)
{
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(label_);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FillPalette(this, style.foreground, style.background);
}

void CPictureView::SetPicture(const QImage& image)
{
    label_->setPixmap(QPixmap::fromImage(image));
    label_->resize(image.size());
}

void CPictureView::wheelEvent(QWheelEvent* event)
{
    const int notches = event->angleDelta().y() / 120;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * 10);
    event->accept();
}

CFreiView::CFreiView(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : QWidget(parent), CElement(this, host, number, style)
{
    setFocusPolicy(Qt::NoFocus);
}

void CFreiView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (style_.brush > 0) {
        QImage brush = ResourceImage(style_.brush);
        if (!brush.isNull()) {
            painter.fillRect(rect(), QBrush(brush));
            return;
        }
    }
    if (style_.background != kColorTransparent)
        painter.fillRect(rect(), ToQColor(style_.background));
}

}  // namespace kivrano
