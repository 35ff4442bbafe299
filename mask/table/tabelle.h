// CTabelle: the TABELLE element. It shows the application's records as rows and their fields as
// columns and lets the operator edit them in place: the editor window of the current column lies
// over the current cell, and a value is written straight back into the record when the cell is
// left. Keys from the editors follow the table's rules (table_keys.h); keys that leave the table go
// to the table's host as NavigateKey with the table's element number.
//
// Windows: title row CTabTitle (12820), cell area CTabContext (12821), info area CTabInfo
// (12822), horizontal scroll bar (12823) and vertical scroll bar (12824), placed by LayoutTable.
//
// Use: create it for its MaskElement, bind records (Bind or BindPointers), and show it. After the
// application changed records, call Redraw or RedrawRow. Events for the mask (13 and 32 from
// menu-button columns, 112 to 123 for function keys) go to the event sink; without one, 13 goes to
// the host as a press and the others as NavigateKey.
#pragma once

#include "mask/elements/element.h"
#include "mask/elements/element_host.h"
#include "mask/lang/cmask.h"
#include "mask/table/cell_value.h"
#include "mask/table/table_binding.h"
#include "mask/table/table_layout.h"

#include <QWidget>

#include <functional>
#include <vector>

class QScrollBar;

namespace kivrano {

class CTabelle;

// The three painted areas of a table.
class CTabTitle : public QWidget {
    Q_OBJECT
public:
    explicit CTabTitle(CTabelle& table);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CTabelle& table_;
};

class CTabContext : public QWidget {
    Q_OBJECT
public:
    explicit CTabContext(CTabelle& table);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CTabelle& table_;
};

class CTabInfo : public QWidget {
    Q_OBJECT
public:
    explicit CTabInfo(CTabelle& table);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CTabelle& table_;
};

class CTabelle : public QWidget, public CElement, public ElementHost {
    Q_OBJECT
public:
    using EventSink = std::function<void(int element, int event)>;

    CTabelle(QWidget* parent, ElementHost* host, const MaskElement& record);
    ~CTabelle() override;

    // Binding. The row count may change later; the current row stays within it.
    void Bind(CellAccessor accessor, void* first, std::size_t recordSize, int rowCount);
    void BindPointers(CellAccessor accessor, void* const* records, int rowCount);
    void SetRowCount(int rowCount);
    int RowCount() const { return binding_.RowCount(); }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }

    int CurrentRow() const { return row_; }
    int CurrentColumn() const { return column_; }
    // Makes a cell current (clamped to the table) after writing the old one back.
    void SetCurrentCell(int row, int column);

    // The items a COMBOTEXT column shows and offers.
    void SetComboItems(int column, std::vector<std::string> items);

    // Shows the records again after the application changed them.
    void Redraw();
    void RedrawRow(int row);

    void SetEventSink(EventSink sink) { sink_ = std::move(sink); }

    // Writes the current editor's value into its record (a read-only cell is not written).
    void WriteBack();
    // The current editor's value passes its check.
    bool CurrentCellValid() const;

    // For the painted areas and for tests.
    const TableLayout& Layout() const { return layout_; }
    int RowHeight() const { return rowHeight_; }
    int VisibleRows() const;
    QRect CellRect(int row, int column) const;  // in the cell area's coordinates
    QString CellText(int row, int column) const;
    QString InfoText(int row, int infoColumn) const;
    bool CellFlag(int row, int column) const;
    // The row's colour and font records (accessor columns -2 and -1), null when there are none.
    const void* RowColorRecord(int row) const;
    const void* RowFontRecord(int row) const;
    QWidget* Editor(int column) const;
    const MaskElement& Record() const { return record_; }
    const MaskColumn& Column(int column) const
    {
        return columns_[static_cast<std::size_t>(column)];
    }
    CTabContext* CellArea() const { return cells_; }
    // The row and column at a point of the cell area, false outside the cells.
    bool CellAt(const QPoint& point, int& row, int& column) const;
    int HorizontalOffset() const;
    int VerticalOffset() const;
    void ScrollByRows(int rows);

    // ElementHost for the cell editors: element numbers are column numbers.
    void NavigateKey(int column, int key) override;
    void ElementPressed(int column) override;
    // An editor got the focus: the mask learns that the table has it.
    void ElementFocusIn(int column) override;
    // An editor lost the focus (also to a window outside the table): its value is written back.
    void ElementFocusOut(int column) override;
    bool NavigationFlag() const override;
    void SetNavigationFlag(bool on) override;
    void ShowHelp(int column) override;
    void ShowContextMenu(int column, QWidget* below) override;
    void ShowRangeMessage(QWidget* field, const std::string& text) override;
    bool IsDefaultElement(int column) const override { return false; }
    void FunctionKeysChanged(int column) override;
    void SetRadioChecked(int column, bool on) override {}
    uint32_t BackgroundColor() const override;

    void FocusElement() override;
    // Called by the mask before every event but Escape.
    void EndCellEdit() override { WriteBack(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The sunken edge round the table (none with NOBORDER).
    void paintEvent(QPaintEvent* event) override;

private:
    CellFormat FormatOf(int column) const;
    void CreateEditors();
    QWidget* CreateEditor(int column);
    void ArrangeWindows();
    void ClampCurrent();
    void MoveTo(int row, int column);
    bool FocusInTable() const;
    int EdgeWidth() const;
    void EnsureVisible(int row, int column);
    void PlaceEditor();
    void LoadEditor();
    void SendEvent(int event);
    bool NavigateOut(int key);

    MaskElement record_;
    std::vector<MaskColumn> columns_;
    std::vector<std::vector<std::string>> comboItems_;
    TableBinding binding_;
    EventSink sink_;
    int row_ = 0;
    int column_ = 0;
    int rowHeight_ = 19;
    TableLayout layout_;
    std::vector<QWidget*> editors_;
    bool navigation_ = false;
    bool moving_ = false;

    CTabTitle* title_ = nullptr;
    CTabContext* cells_ = nullptr;
    CTabInfo* info_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
};

}  // namespace kivrano
