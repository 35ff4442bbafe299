// CTabelle: binding, current cell, editors over the current cell, keys, write-back, scrolling.
// The painting of the three areas is in tabelle_paint.cpp.
#include "mask/table/tabelle.h"

#include "mask/elements/colors.h"
#include "mask/elements/combo_text.h"
#include "mask/elements/edit_rules.h"
#include "mask/elements/edit_text.h"
#include "mask/elements/key_codes.h"
#include "mask/elements/push_button.h"
#include "mask/table/menu_button.h"
#include "mask/table/table_keys.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>

namespace kivrano {

namespace {

constexpr int kTitleId = 12820;
constexpr int kCellAreaId = 12821;
constexpr int kInfoId = 12822;
constexpr int kHorizontalBarId = 12823;
constexpr int kVerticalBarId = 12824;
constexpr int kEdgeWidth = 2;

QString ControlName(int id)
{
    return QStringLiteral("ctl%1").arg(id);
}

}  // namespace

CTabelle::CTabelle(QWidget* parent, ElementHost* host, const MaskElement& record)
    : QWidget(parent),
      CElement(this, host, record.number, StyleOfElement(record)),
      record_(record),
      columns_(record.columns)
{
    if (columns_.size() > static_cast<std::size_t>(kMaxTableColumns))
        columns_.resize(kMaxTableColumns);
    if (record_.infoColumns.size() > static_cast<std::size_t>(kMaxInfoColumns))
        record_.infoColumns.resize(kMaxInfoColumns);
    comboItems_.resize(columns_.size());
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    FillPalette(this, record_.colorTitleForeground, record_.colorTitleBackground);
    ApplyFont();

    title_ = new CTabTitle(*this);
    cells_ = new CTabContext(*this);
    info_ = new CTabInfo(*this);
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    horizontal_->setObjectName(ControlName(kHorizontalBarId));
    vertical_ = new QScrollBar(Qt::Vertical, this);
    vertical_->setObjectName(ControlName(kVerticalBarId));
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            PlaceEditor();
            cells_->update();
            title_->update();
            info_->update();
        });
    }

    // Rows are as high as the tallest column's CYMIN and at least the font's line.
    rowHeight_ = QFontMetrics(font()).height() + 4;
    for (const MaskColumn& column : columns_)
        rowHeight_ = std::max(rowHeight_, column.cyMin);
    for (const MaskInfoColumn& column : record_.infoColumns)
        rowHeight_ = std::max(rowHeight_, column.cyMin);
    CreateEditors();
    ArrangeWindows();
}

// The editors are child widgets and die after the table's members; they must not report to a
// table that is half destroyed (a focus change while the window closes).
CTabelle::~CTabelle()
{
    for (QWidget* editor : editors_) {
        if (CElement* element = editor ? ElementOf(editor) : nullptr)
            element->DetachHost();
    }
}

CTabTitle::CTabTitle(CTabelle& table) : QWidget(&table), table_(table)
{
    setObjectName(ControlName(kTitleId));
}

CTabContext::CTabContext(CTabelle& table) : QWidget(&table), table_(table)
{
    setObjectName(ControlName(kCellAreaId));
}

CTabInfo::CTabInfo(CTabelle& table) : QWidget(&table), table_(table)
{
    setObjectName(ControlName(kInfoId));
}

// ---- binding ----

void CTabelle::Bind(CellAccessor accessor, void* first, std::size_t recordSize, int rowCount)
{
    binding_.Bind(std::move(accessor), first, recordSize, rowCount);
    ClampCurrent();
    Redraw();
}

void CTabelle::BindPointers(CellAccessor accessor, void* const* records, int rowCount)
{
    binding_.BindPointers(std::move(accessor), records, rowCount);
    ClampCurrent();
    Redraw();
}

void CTabelle::SetRowCount(int rowCount)
{
    binding_.SetRowCount(rowCount);
    ClampCurrent();
    Redraw();
}

void CTabelle::SetComboItems(int column, std::vector<std::string> items)
{
    if (column < 0 || column >= ColumnCount())
        return;
    comboItems_[static_cast<std::size_t>(column)] = std::move(items);
    Redraw();
}

void CTabelle::ClampCurrent()
{
    row_ = std::clamp(row_, 0, std::max(RowCount() - 1, 0));
    column_ = std::clamp(column_, 0, std::max(ColumnCount() - 1, 0));
}

void CTabelle::Redraw()
{
    ArrangeWindows();
    LoadEditor();
    update();
    title_->update();
    cells_->update();
    info_->update();
}

void CTabelle::RedrawRow(int row)
{
    if (row == row_)
        LoadEditor();
    const QRect rect = CellRect(row, 0);
    cells_->update(0, rect.y(), cells_->width(), rect.height());
    info_->update(0, rect.y(), info_->width(), rect.height());
}

// ---- geometry ----

void CTabelle::ArrangeWindows()
{
    // The windows lie inside the sunken edge.
    const int edge = EdgeWidth();
    TableLayoutInput input;
    input.width = std::max(width() - 2 * edge, 0);
    input.height = std::max(height() - 2 * edge, 0);
    input.titleHeight = record_.tabTitles ? record_.cyTabTitle : 0;
    for (const MaskColumn& column : columns_)
        input.columnWidths.push_back(column.cxMin);
    for (const MaskInfoColumn& column : record_.infoColumns)
        input.infoWidths.push_back(column.cxMin);
    input.rowHeight = rowHeight_;
    input.rowCount = RowCount();
    input.doubleScrollBar = record_.doubleScrollBar;
    layout_ = LayoutTable(input);

    auto place = [edge](QWidget* widget, const TableRect& rect, bool shown) {
        widget->setGeometry(rect.x + edge, rect.y + edge, rect.width, rect.height);
        widget->setVisible(shown && rect.width > 0 && rect.height > 0);
    };
    place(title_, layout_.title, true);
    place(info_, layout_.info, true);
    place(cells_, layout_.cells, true);
    place(horizontal_, layout_.horizontalBarRect, layout_.horizontalBar);
    place(vertical_, layout_.verticalBarRect, layout_.verticalBar);
    horizontal_->setRange(0, std::max(layout_.dataWidth - layout_.cells.width, 0));
    horizontal_->setPageStep(std::max(layout_.cells.width, 1));
    vertical_->setRange(0, std::max(layout_.dataHeight - layout_.cells.height, 0));
    vertical_->setPageStep(std::max(layout_.cells.height, 1));
    vertical_->setSingleStep(rowHeight_);
    PlaceEditor();
}

int CTabelle::EdgeWidth() const
{
    return record_.noBorder ? 0 : kEdgeWidth;
}

void CTabelle::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (EdgeWidth() == 0)
        return;
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, kEdgeWidth);
}

void CTabelle::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeWindows();
}

int CTabelle::HorizontalOffset() const
{
    return horizontal_->isVisible() ? horizontal_->value() : 0;
}
int CTabelle::VerticalOffset() const
{
    return vertical_->isVisible() ? vertical_->value() : 0;
}

int CTabelle::VisibleRows() const
{
    return std::max(layout_.cells.height / std::max(rowHeight_, 1), 1);
}

QRect CTabelle::CellRect(int row, int column) const
{
    int x = 0;
    for (int c = 0; c < column && c < ColumnCount(); ++c)
        x += columns_[static_cast<std::size_t>(c)].cxMin;
    const int width = column >= 0 && column < ColumnCount()
                          ? columns_[static_cast<std::size_t>(column)].cxMin
                          : 0;
    return QRect(x - HorizontalOffset(), row * rowHeight_ - VerticalOffset(), width, rowHeight_);
}

bool CTabelle::CellAt(const QPoint& point, int& row, int& column) const
{
    const int y = point.y() + VerticalOffset();
    const int x = point.x() + HorizontalOffset();
    if (y < 0 || x < 0)
        return false;
    row = y / std::max(rowHeight_, 1);
    if (row >= RowCount())
        return false;
    int left = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        const int width = columns_[static_cast<std::size_t>(c)].cxMin;
        if (x < left + width) {
            column = c;
            return true;
        }
        left += width;
    }
    return false;
}

void CTabelle::EnsureVisible(int row, int column)
{
    const QRect rect = CellRect(row, column);
    if (vertical_->isVisible()) {
        if (rect.top() < 0)
            vertical_->setValue(vertical_->value() + rect.top());
        else if (rect.bottom() >= layout_.cells.height)
            vertical_->setValue(vertical_->value() + rect.bottom() + 1 - layout_.cells.height);
    }
    if (horizontal_->isVisible()) {
        if (rect.left() < 0)
            horizontal_->setValue(horizontal_->value() + rect.left());
        else if (rect.right() >= layout_.cells.width)
            horizontal_->setValue(horizontal_->value() +
                                  std::min(rect.right() + 1 - layout_.cells.width, rect.left()));
    }
}

void CTabelle::ScrollByRows(int rows)
{
    vertical_->setValue(vertical_->value() + rows * rowHeight_);
}

// ---- texts ----

CellFormat CTabelle::FormatOf(int column) const
{
    const MaskColumn& c = columns_[static_cast<std::size_t>(column)];
    return CellFormat{c.kind, c.komma, c.comboSelString,
                      &comboItems_[static_cast<std::size_t>(column)]};
}

QString CTabelle::CellText(int row, int column) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    int length = 0;
    const void* field = binding_.Field(kDataColumn, row, column, &length);
    return QString::fromStdString(FieldText(FormatOf(column), field, length));
}

QString CTabelle::InfoText(int row, int infoColumn) const
{
    int length = 0;
    const void* field = binding_.Field(kInfoColumn, row, infoColumn, &length);
    return QString::fromStdString(FieldText(CellFormat{ColumnKind::EditText}, field, length));
}

bool CTabelle::CellFlag(int row, int column) const
{
    int length = 0;
    return FieldFlag(binding_.Field(kDataColumn, row, column, &length));
}

const void* CTabelle::RowColorRecord(int row) const
{
    int length = 0;
    return binding_.Field(kDataColumn, row, kRowColorColumn, &length);
}

const void* CTabelle::RowFontRecord(int row) const
{
    int length = 0;
    return binding_.Field(kDataColumn, row, kRowFontColumn, &length);
}

// ---- editors ----

void CTabelle::CreateEditors()
{
    editors_.assign(columns_.size(), nullptr);
    for (int column = 0; column < ColumnCount(); ++column) {
        QWidget* editor = CreateEditor(column);
        if (!editor)
            continue;
        editor->hide();
        editors_[static_cast<std::size_t>(column)] = editor;
    }
}

QWidget* CTabelle::CreateEditor(int column)
{
    const MaskColumn& c = columns_[static_cast<std::size_t>(column)];
    const ElementStyle style = StyleOfColumn(record_, c);
    switch (c.kind) {
        case ColumnKind::EditText:
        case ColumnKind::EditInt:
        case ColumnKind::EditDec:
        case ColumnKind::EditDate:
        case ColumnKind::EditTime:
        case ColumnKind::EditBet:
        case ColumnKind::EditFrei: return new CEditText(cells_, this, column, style);
        case ColumnKind::CheckButton: return new CCheckButton(cells_, this, column, style);
        case ColumnKind::ComboText: return new CComboText(cells_, this, column, style);
        case ColumnKind::MenuButton: return new CMenuButton(cells_, this, column, style);
        case ColumnKind::MenuIntButton: return new CMenuIntButton(cells_, this, column, style);
        case ColumnKind::MenuDecButton: return new CMenuDecButton(cells_, this, column, style);
        case ColumnKind::MenuDateButton: return new CMenuDateButton(cells_, this, column, style);
        case ColumnKind::MenuDtmButton: return new CMenuDtmButton(cells_, this, column, style);
        case ColumnKind::MenuBetButton: return new CMenuBetButton(cells_, this, column, style);
        case ColumnKind::MenuBoolButton: return new CMenuBoolButton(cells_, this, column, style);
        case ColumnKind::TabPushButton: return new CTabPushButton(cells_, this, column, style);
        case ColumnKind::TabPictureButton:
            return new CTabPictureButton(cells_, this, column, style);
        case ColumnKind::PictureCell: return new CTabPicture(cells_, this, column, style);
        case ColumnKind::FreiView: return nullptr;  // drawn by the application, not edited
    }
    return nullptr;
}

QWidget* CTabelle::Editor(int column) const
{
    if (column < 0 || column >= static_cast<int>(editors_.size()))
        return nullptr;
    return editors_[static_cast<std::size_t>(column)];
}

void CTabelle::PlaceEditor()
{
    for (int column = 0; column < static_cast<int>(editors_.size()); ++column) {
        QWidget* editor = editors_[static_cast<std::size_t>(column)];
        if (!editor)
            continue;
        const bool current = column == column_ && RowCount() > 0;
        if (current)
            editor->setGeometry(CellRect(row_, column_));
        editor->setVisible(current);
    }
}

void CTabelle::LoadEditor()
{
    QWidget* editor = Editor(column_);
    if (!editor || RowCount() == 0)
        return;
    const std::string text = CellText(row_, column_).toStdString();
    int length = 0;
    const void* field = binding_.Field(kDataColumn, row_, column_, &length);
    if (auto* check = qobject_cast<CCheckButton*>(editor)) {
        check->SetCheck(FieldFlag(field));
    } else if (auto* combo = qobject_cast<CComboText*>(editor)) {
        const auto& items = comboItems_[static_cast<std::size_t>(column_)];
        int selection = -1;
        if (columns_[static_cast<std::size_t>(column_)].comboSelString) {
            const auto found = std::find(items.begin(), items.end(), text);
            selection = found == items.end() ? -1 : static_cast<int>(found - items.begin());
        } else if (field) {
            selection = FieldIndex(field);
        }
        combo->Fill(items,
                    selection >= 0 && selection < static_cast<int>(items.size()) ? selection : -1);
    } else if (auto* element = ElementOf(editor)) {
        element->SetText(text);
    }
}

void CTabelle::WriteBack()
{
    QWidget* editor = Editor(column_);
    if (!editor || RowCount() == 0)
        return;
    const MaskColumn& column = columns_[static_cast<std::size_t>(column_)];
    if (column.readOnly || record_.readOnly)
        return;
    int length = 0;
    void* field = binding_.Field(kDataColumn, row_, column_, &length);
    if (!field)
        return;
    if (auto* check = qobject_cast<CCheckButton*>(editor)) {
        WriteFieldFlag(field, check->GetCheck());
    } else if (auto* combo = qobject_cast<CComboText*>(editor)) {
        if (column.comboSelString)
            WriteFieldText(FormatOf(column_), field, length, combo->SelectedText());
        else
            WriteFieldIndex(field, combo->GetSelection());
    } else if (IsEditColumn(column.kind)) {
        auto* edit = static_cast<CEditText*>(editor);
        if (!CurrentCellValid())
            return;
        WriteFieldText(FormatOf(column_), field, length, edit->QLineEdit::text().toStdString());
    }
    RedrawRow(row_);
}

bool CTabelle::CurrentCellValid() const
{
    const auto* edit = qobject_cast<const CEditText*>(Editor(column_));
    if (!edit || RowCount() == 0)
        return true;
    const MaskColumn& column = columns_[static_cast<std::size_t>(column_)];
    if (column.readOnly || record_.readOnly)
        return true;
    return edit->ValueValid();
}

// ---- moving ----

void CTabelle::SetCurrentCell(int row, int column)
{
    if (RowCount() == 0 || ColumnCount() == 0)
        return;
    MoveTo(std::clamp(row, 0, RowCount() - 1), std::clamp(column, 0, ColumnCount() - 1));
}

bool CTabelle::FocusInTable() const
{
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

void CTabelle::MoveTo(int row, int column)
{
    const bool hadFocus = FocusInTable();
    WriteBack();
    // While the editors change, the focus waits on the table itself: hiding the focused editor
    // would otherwise hand it to the next window of the mask.
    moving_ = true;
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    const int oldRow = row_;
    row_ = row;
    column_ = column;
    EnsureVisible(row_, column_);
    PlaceEditor();
    LoadEditor();
    RedrawRow(oldRow);
    RedrawRow(row_);
    moving_ = false;
    if (QWidget* editor = Editor(column_); editor && hadFocus)
        editor->setFocus(Qt::OtherFocusReason);
}

void CTabelle::FocusElement()
{
    if (QWidget* editor = Editor(column_); editor && editor->isVisible())
        editor->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void CTabelle::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (moving_)
        return;
    if (QWidget* editor = Editor(column_); editor && editor->isVisible())
        editor->setFocus(event->reason());
}

// ---- keys and events ----

void CTabelle::SendEvent(int event)
{
    if (event != KeyEscape)
        WriteBack();
    if (sink_) {
        sink_(number_, event);
    } else if (host_) {
        if (event == KeyEnter)
            host_->ElementPressed(number_);
        else
            host_->NavigateKey(number_, event);
    }
}

bool CTabelle::NavigateOut(int key)
{
    if (key != KeyEscape)
        WriteBack();
    if (host_)
        host_->NavigateKey(number_, key);
    return true;
}

void CTabelle::NavigateKey(int column, int key)
{
    if (column != column_)
        column_ = std::clamp(column, 0, std::max(ColumnCount() - 1, 0));
    TableKeyState state;
    state.row = row_;
    state.column = column_;
    state.rowCount = RowCount();
    state.columnCount = ColumnCount();
    state.pageRows = VisibleRows();
    state.cellValid = CurrentCellValid();
    state.menuButton =
        ColumnCount() > 0 && IsMenuButtonColumn(columns_[static_cast<std::size_t>(column_)].kind);
    const TableKeyResult result = TableKey(state, key);
    switch (result.action) {
        case TableKeyAction::Move: MoveTo(result.row, result.column); break;
        case TableKeyAction::SendEvent: SendEvent(result.code); break;
        case TableKeyAction::Navigate: NavigateOut(result.code); break;
        case TableKeyAction::EditorOwn:
            if (key == KeySpace) {
                if (auto* check = qobject_cast<CCheckButton*>(Editor(column_)))
                    check->Toggle();
            }
            break;
        case TableKeyAction::None:
            if (!state.cellValid) {
                const MaskColumn& c = columns_[static_cast<std::size_t>(column_)];
                const EditKind kind = EditKindOf(ElementKindOfColumn(c.kind));
                ShowRangeMessage(Editor(column_),
                                 RangeMessage(kind, c.limitMin, c.limitMax, c.komma));
                if (QWidget* editor = Editor(column_))
                    editor->setFocus(Qt::OtherFocusReason);
            }
            break;
    }
}

// A click on a menu button: the clicked cell is current, then event 13.
void CTabelle::ElementPressed(int column)
{
    if (column != column_)
        column_ = std::clamp(column, 0, std::max(ColumnCount() - 1, 0));
    SendEvent(KeyEnter);
}

void CTabelle::ElementFocusIn(int column)
{
    if (host_)
        host_->CellFocusIn(number_, column);
}

void CTabelle::ElementFocusOut(int column)
{
    if (column == column_)
        WriteBack();
    if (host_)
        host_->ElementFocusOut(number_);
}

bool CTabelle::NavigationFlag() const
{
    return host_ ? host_->NavigationFlag() : navigation_;
}

void CTabelle::SetNavigationFlag(bool on)
{
    navigation_ = on;
    if (host_)
        host_->SetNavigationFlag(on);
}

void CTabelle::ShowHelp(int column)
{
    if (host_)
        host_->ShowHelp(number_);
}

void CTabelle::ShowContextMenu(int column, QWidget* below)
{
    if (host_)
        host_->ShowContextMenu(number_, below);
}

void CTabelle::ShowRangeMessage(QWidget* field, const std::string& text)
{
    if (host_)
        host_->ShowRangeMessage(field, text);
}

void CTabelle::FunctionKeysChanged(int column)
{
    if (host_)
        host_->CellFunctionKeysChanged(number_, column);
}

uint32_t CTabelle::BackgroundColor() const
{
    return record_.colorBackground;
}

// ---- mouse ----

void CTabContext::mousePressEvent(QMouseEvent* event)
{
    int row = 0;
    int column = 0;
    if (event->button() != Qt::LeftButton ||
        !table_.CellAt(event->position().toPoint(), row, column)) {
        event->ignore();
        return;
    }
    event->accept();
    if (!table_.CurrentCellValid())
        return;
    table_.SetCurrentCell(row, column);
    if (QWidget* editor = table_.Editor(column))
        editor->setFocus(Qt::MouseFocusReason);
}

void CTabContext::wheelEvent(QWheelEvent* event)
{
    const int notches = event->angleDelta().y() / 120;
    table_.ScrollByRows(-3 * notches);
    event->accept();
}

}  // namespace kivrano
