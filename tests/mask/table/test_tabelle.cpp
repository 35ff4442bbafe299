// CTabelle on screen: editors over the current cell, Enter through the row and to the next one,
// write-back cut to the reported length, invalid values kept, menu-button events, keys leaving
// the table, pointer mode and rebinding.
#include "mask/elements/combo_text.h"
#include "mask/elements/edit_text.h"
#include "mask/elements/key_codes.h"
#include "mask/elements/push_button.h"
#include "mask/table/tabelle.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kivrano {
namespace {

// Records what the table reports to its mask.
class RecordingHost : public ElementHost {
public:
    // Each key the table passes on to its mask is kept as an (element, key) pair for the tests to
    // compare.
    void NavigateKey(int element, int key) override { keys.emplace_back(element, key); }
    void ElementPressed(int element) override { presses.push_back(element); }
    void ElementFocusIn(int) override {}
    void ElementFocusOut(int) override {}
    // Kept in a field so the table reads back what it set.
    bool NavigationFlag() const override { return navigation; }
    void SetNavigationFlag(bool on) override { navigation = on; }
    void ShowHelp(int) override {}
    void ShowContextMenu(int, QWidget*) override {}
    void ShowRangeMessage(QWidget*, const std::string& text) override
    {
        rangeMessages.push_back(text);
    }
    bool IsDefaultElement(int) const override { return false; }
    void FunctionKeysChanged(int) override {}
    void SetRadioChecked(int, bool) override {}
    uint32_t BackgroundColor() const override { return 0xC0C0C0; }

    std::vector<std::pair<int, int>> keys;
    std::vector<int> presses;
    std::vector<std::string> rangeMessages;
    bool navigation = false;
};

// The record the accessor maps columns onto; the 100-byte name keeps at most 99 characters plus
// the terminator when written back.
struct Format {
    char name[100];
    std::int32_t pixelX;
    std::uint8_t landscape;
    std::uint8_t active;
};

// For info columns it sets the length before checking the column, and returns the name only for
// column 0. For data columns only the text reports a length, and any column past 3 yields nullptr,
// which CellText shows as an empty text.
void* FormatAccessor(int kind, int column, void* record, int* length)
{
    auto* format = static_cast<Format*>(record);
    if (kind == kInfoColumn) {
        *length = sizeof format->name;
        return column == 0 ? format->name : nullptr;
    }
    switch (column) {
        case 0: *length = sizeof format->name; return format->name;
        case 1: return &format->pixelX;
        case 2: return &format->landscape;
        case 3: return &format->active;
        default: return nullptr;
    }
}

MaskColumn MakeColumn(ColumnKind kind, int width)
{
    MaskColumn column;
    column.kind = kind;
    column.cxMin = width;
    column.colorForeground = 0x000000;
    column.colorBackground = 0xFFFFFF;
    return column;
}

MaskElement FormatTableRecord()
{
    MaskElement record;
    // Element number 4 is what the event sink and the host's key pairs report as the element.
    record.number = 4;
    record.kind = ElementKind::Tabelle;
    record.tabTitles = true;
    record.colorBackground = 0xFFFFFF;
    record.colorTitleBackground = 0xC0C0C0;
    record.columns.push_back(MakeColumn(ColumnKind::EditText, 120));
    MaskColumn pixels = MakeColumn(ColumnKind::EditInt, 60);
    // The 0..2000 range makes 5000 fail in the invalid-value test, while 300 and the stored 413
    // pass.
    pixels.limitMin = 0;
    pixels.limitMax = 2000;
    pixels.textAlign = ALIGN_RIGHT;
    record.columns.push_back(pixels);
    record.columns.push_back(MakeColumn(ColumnKind::MenuBoolButton, 30));
    record.columns.push_back(MakeColumn(ColumnKind::CheckButton, 30));
    // Each column's number equals its index, matching the accessor's case labels.
    for (int i = 0; i < 4; ++i)
        record.columns[static_cast<std::size_t>(i)].number = i;
    return record;
}

class TabelleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Zeroing first terminates every name and leaves landscape and active at 0 unless set
        // below, so only row 1 is landscape.
        std::memset(formats, 0, sizeof formats);
        std::strcpy(formats[0].name, "Passbild");
        formats[0].pixelX = 413;
        std::strcpy(formats[1].name, "Visum");
        formats[1].pixelX = 600;
        formats[1].landscape = 1;
        std::strcpy(formats[2].name, "Portrait");
        formats[2].pixelX = 1200;
        // Without a parent the table is owned by the unique_ptr. Host and formats are declared
        // before it, so they are destroyed after it.
        table = std::make_unique<CTabelle>(nullptr, &host, FormatTableRecord());
        table->resize(400, 200);
        table->Bind(FormatAccessor, formats, sizeof(Format), 3);
        // The sink reads the current row and column when the event arrives, so tests see which
        // cell was current at that moment.
        table->SetEventSink([this](int element, int event) {
            events.push_back({element, event, table->CurrentRow(), table->CurrentColumn()});
        });
        table->show();
    }

    // Assumes the column's editor is a CEditText; the tests use it for columns 0 and 1 only.
    CEditText* Edit(int column) { return static_cast<CEditText*>(table->Editor(column)); }

    void Replace(int column, const QString& text)
    {
        // Selecting everything first makes the typed text replace the cell's text instead of being
        // inserted into it.
        Edit(column)->selectAll();
        QTest::keyClicks(Edit(column), text);
    }

    struct Event {
        int element, event, row, column;
    };

    RecordingHost host;
    // The block the table reads and writes in place, so tests check write-back by reading these
    // records directly.
    Format formats[3];
    std::unique_ptr<CTabelle> table;
    std::vector<Event> events;
};

TEST_F(TabelleTest, EnterWalksTheRowWritesBackAndGoesToTheNextRow)
{
    ASSERT_EQ(table->CurrentRow(), 0);
    ASSERT_EQ(table->CurrentColumn(), 0);
    // Only the current column's editor is shown, laid over the current cell's rectangle.
    EXPECT_TRUE(Edit(0)->isVisible());
    EXPECT_EQ(Edit(0)->geometry(), table->CellRect(0, 0));
    EXPECT_EQ(Edit(0)->QLineEdit::text(), "Passbild");

    // A 100-byte text field keeps 99 characters of a longer text.
    Replace(0, QString(150, 'k'));
    // Enter writes the cell back, then moves to column 1.
    QTest::keyClick(Edit(0), Qt::Key_Return);
    EXPECT_EQ(std::string(formats[0].name), std::string(99, 'k'));
    EXPECT_EQ(table->CurrentColumn(), 1);
    EXPECT_TRUE(Edit(1)->isVisible());
    EXPECT_FALSE(Edit(0)->isVisible());
    EXPECT_EQ(Edit(1)->geometry(), table->CellRect(0, 1));

    Replace(1, "300");
    QTest::keyClick(Edit(1), Qt::Key_Return);
    // 300 lies within 0..2000, so it is written and Enter moves on.
    EXPECT_EQ(formats[0].pixelX, 300);
    EXPECT_EQ(table->CurrentColumn(), 2);

    // Column 2 is a menu button: Enter is event 13 with the cell current, Space event 32.
    QTest::keyClick(table->Editor(2), Qt::Key_Return);
    QTest::keyClick(table->Editor(2), Qt::Key_Space);
    ASSERT_EQ(events.size(), 2u);
    // Events carry the table's element number, and row 0, column 2 show the cell stayed current
    // while they were sent.
    EXPECT_EQ(events[0].element, 4);
    EXPECT_EQ(events[0].event, 13);
    EXPECT_EQ(events[0].row, 0);
    EXPECT_EQ(events[0].column, 2);
    EXPECT_EQ(events[1].event, 32);
    // Neither key moves on from a menu button column.
    EXPECT_EQ(table->CurrentColumn(), 2);

    // Move on with Right; Space toggles the check box, Enter in the last column writes it and
    // goes to column 0 of the next row.
    QTest::keyClick(table->Editor(2), Qt::Key_Right);
    ASSERT_EQ(table->CurrentColumn(), 3);
    // Space turns the check box on; the written value 1 is checked after Enter.
    QTest::keyClick(table->Editor(3), Qt::Key_Space);
    QTest::keyClick(table->Editor(3), Qt::Key_Return);
    EXPECT_EQ(formats[0].active, 1);
    EXPECT_EQ(table->CurrentRow(), 1);
    EXPECT_EQ(table->CurrentColumn(), 0);
    EXPECT_EQ(Edit(0)->QLineEdit::text(), "Visum");
    EXPECT_EQ(Edit(0)->geometry(), table->CellRect(1, 0));
}

TEST_F(TabelleTest, InvalidValueStaysInTheCellAndIsNotWritten)
{
    // Enter in column 0 writes the unchanged name and moves to the number column.
    QTest::keyClick(Edit(0), Qt::Key_Return);
    ASSERT_EQ(table->CurrentColumn(), 1);
    // 5000 exceeds limitMax 2000: Enter does not move, Down does not leave, pixelX keeps 413, and
    // the table reports through ShowRangeMessage while host.keys stays empty.
    Replace(1, "5000");
    QTest::keyClick(Edit(1), Qt::Key_Return);
    QTest::keyClick(Edit(1), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(table->CurrentRow(), 0);
    EXPECT_EQ(table->CurrentColumn(), 1);
    EXPECT_EQ(formats[0].pixelX, 413);
    EXPECT_FALSE(host.rangeMessages.empty());
    EXPECT_TRUE(host.keys.empty());
}

TEST_F(TabelleTest, KeysAtTheEdgesLeaveTheTableOrDoNothing)
{
    // Home stays with the editor and is not reported; Left in column 0 and Up in row 0 leave the
    // table, so the host gets exactly two keys.
    QTest::keyClick(Edit(0), Qt::Key_Home);
    QTest::keyClick(Edit(0), Qt::Key_Left);
    QTest::keyClick(Edit(0), Qt::Key_Up);
    ASSERT_EQ(host.keys.size(), 2u);
    EXPECT_EQ(host.keys[0], std::make_pair(4, 37));
    EXPECT_EQ(host.keys[1], std::make_pair(4, 38));

    // Row 2, column 3 is the last cell, so Enter there moves nowhere.
    table->SetCurrentCell(2, 3);
    ASSERT_EQ(table->CurrentRow(), 2);
    QTest::keyClick(table->Editor(3), Qt::Key_Return);  // last cell of the last row
    EXPECT_EQ(table->CurrentRow(), 2);
    EXPECT_EQ(table->CurrentColumn(), 3);
    QTest::keyClick(table->Editor(3), Qt::Key_Down);
    // Down in the last row leaves the table as a third key; F5 goes to the event sink instead of
    // the host.
    QTest::keyClick(table->Editor(3), Qt::Key_F5);
    ASSERT_EQ(host.keys.size(), 3u);
    EXPECT_EQ(host.keys[2], std::make_pair(4, 40));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, 116);

    QTest::keyClick(table->Editor(3), Qt::Key_PageUp);
    EXPECT_EQ(table->CurrentRow(), 0);  // three rows all fit: a page reaches the first
}

TEST_F(TabelleTest, ShowsFieldsInTheirFormsAndFollowsRebinding)
{
    // Column 2 shows the flag as J or N: row 1 is landscape, row 0 is not. Column 7 has no field
    // in the accessor and shows an empty text.
    EXPECT_EQ(table->CellText(1, 2), "J");
    EXPECT_EQ(table->CellText(0, 2), "N");
    EXPECT_EQ(table->CellText(2, 1), "1200");
    EXPECT_EQ(table->CellText(2, 7), "");

    Format extra[2] = {};
    std::strcpy(extra[0].name, "Sonder");
    std::strcpy(extra[1].name, "Rolle");
    // Pointer order sets row order: row 0 is "Rolle", row 1 is "Sonder".
    void* pointers[2] = {&extra[1], &extra[0]};
    table->SetCurrentCell(2, 0);
    // Current row 2 lies past the two new rows and is pulled back to 1, whose name the column 0
    // editor shows.
    table->BindPointers(FormatAccessor, pointers, 2);
    EXPECT_EQ(table->CurrentRow(), 1);  // kept within the new rows
    EXPECT_EQ(Edit(0)->QLineEdit::text(), "Sonder");
    EXPECT_EQ(table->CellText(0, 0), "Rolle");

    // The record changes without the table being told; after Redraw the editor shows the new name.
    std::strcpy(extra[0].name, "Neu");
    table->Redraw();
    EXPECT_EQ(Edit(0)->QLineEdit::text(), "Neu");

    // With no rows the editor is hidden, and SetCurrentCell leaves the current row at 0.
    table->SetRowCount(0);
    EXPECT_FALSE(Edit(0)->isVisible());
    table->SetCurrentCell(5, 5);  // nothing to make current
    EXPECT_EQ(table->CurrentRow(), 0);
}

TEST_F(TabelleTest, ManyRowsGetABarAndMovingScrollsTheCurrentRowIntoView)
{
    std::vector<Format> many(40);
    for (int i = 0; i < 40; ++i)
        std::snprintf(many[static_cast<std::size_t>(i)].name, sizeof many[0].name, "Format %d", i);
    // Rebinding to 40 records at the fixture's 200-pixel height brings the vertical bar.
    table->Bind(FormatAccessor, many.data(), sizeof(Format), 40);
    EXPECT_TRUE(table->Layout().verticalBar);
    const int page = table->VisibleRows();
    ASSERT_GT(page, 1);
    QTest::keyClick(Edit(0), Qt::Key_PageDown);
    // One PageDown from row 0 moves by exactly one page of visible rows.
    EXPECT_EQ(table->CurrentRow(), page);
    QTest::keyClick(Edit(0), Qt::Key_PageDown);
    QTest::keyClick(Edit(0), Qt::Key_PageDown);
    // After three pages the current row lies past the first view, so the table must have scrolled
    // it inside the cell area, with the editor and its text following.
    const QRect cell = table->CellRect(table->CurrentRow(), 0);
    EXPECT_GE(cell.top(), 0);
    EXPECT_LE(cell.bottom(), table->Layout().cells.height);
    EXPECT_EQ(Edit(0)->geometry(), cell);
    EXPECT_EQ(Edit(0)->QLineEdit::text(), QString("Format %1").arg(table->CurrentRow()));
}

// Needs a real window with a second widget so the focus can move away; leaving the table writes
// the cell back without Enter.
TEST(Tabelle, FocusLeavingTheTableWritesTheCellBack)
{
    QWidget window;
    RecordingHost host;
    // Both widgets are children of window, which deletes them when it goes out of scope.
    auto* table = new CTabelle(&window, &host, FormatTableRecord());
    auto* elsewhere = new QLineEdit(&window);
    table->setGeometry(0, 0, 400, 150);
    elsewhere->setGeometry(0, 160, 100, 20);
    Format format{};
    std::strcpy(format.name, "alt");
    table->Bind(FormatAccessor, &format, sizeof format, 1);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table->FocusElement();
    auto* edit = static_cast<CEditText*>(table->Editor(0));
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, "neu");
    elsewhere->setFocus(Qt::MouseFocusReason);
    EXPECT_STREQ(format.name, "neu");
}

// Built without a host; with noBorder the cell area starts at the left edge just below the titles
// and spans the full 400 pixels.
TEST(Tabelle, NoBorderLeavesOutTheEdge)
{
    MaskElement record = FormatTableRecord();
    record.noBorder = true;
    CTabelle table(nullptr, nullptr, record);
    table.resize(400, 150);
    table.show();
    EXPECT_EQ(table.CellArea()->geometry().topLeft(), QPoint(0, record.cyTabTitle));
    EXPECT_EQ(table.CellArea()->width(), 400);
}

// At 400 pixels the 40-pixel info column fits. At 100, narrower than the 120-pixel text column,
// the info area gets width 0 and is hidden, and a horizontal bar appears.
TEST(Tabelle, NarrowerThanItsWidestColumnHidesTheInfoArea)
{
    MaskElement record = FormatTableRecord();
    MaskInfoColumn info;
    info.cxMin = 40;
    record.infoColumns.push_back(info);
    CTabelle table(nullptr, nullptr, record);
    Format format{};
    std::strcpy(format.name, "Info");
    table.resize(400, 150);
    table.Bind(FormatAccessor, &format, sizeof format, 1);
    table.show();
    EXPECT_EQ(table.Layout().infoWidth, 40);
    EXPECT_EQ(table.CellArea()->x(), 2 + 40);  // inside the sunken edge, right of the info area
    EXPECT_EQ(table.InfoText(0, 0), "Info");
    EXPECT_TRUE(table.findChild<CTabInfo*>()->isVisible());

    table.resize(100, 150);
    EXPECT_EQ(table.Layout().infoWidth, 0);
    EXPECT_FALSE(table.findChild<CTabInfo*>()->isVisible());
    EXPECT_TRUE(table.Layout().horizontalBar);
    // Painting with no host and a scrolled view must hold.
    const QImage image = table.grab().toImage();
    EXPECT_EQ(image.width(), 100);
}

// The printer index and an 8-byte paper text, matching the two combo columns.
struct PrinterChoice {
    std::int32_t printer;
    char paper[8];
};

// Only data columns have fields: column 0 gives the index without a length, column 1 the text with
// its 8-byte size.
void* PrinterAccessor(int kind, int column, void* record, int* length)
{
    auto* choice = static_cast<PrinterChoice*>(record);
    if (kind != kDataColumn)
        return nullptr;
    if (column == 0)
        return &choice->printer;
    if (column == 1) {
        *length = sizeof choice->paper;
        return choice->paper;
    }
    return nullptr;
}

TEST(Tabelle, ComboCellsShowAndWriteTheIndexOrTheSelectedText)
{
    MaskElement record;
    record.number = 2;
    // Column 0 stores the item index; column 1, with comboSelString, stores the chosen item's
    // text.
    record.columns.push_back(MakeColumn(ColumnKind::ComboText, 120));
    MaskColumn paper = MakeColumn(ColumnKind::ComboText, 120);
    paper.comboSelString = true;
    paper.number = 1;
    record.columns.push_back(paper);
    RecordingHost host;
    CTabelle table(nullptr, &host, record);
    // Row 0 selects item 1 and paper "A4"; row 1 holds index 7, past the three items.
    PrinterChoice choices[2] = {{1, "A4"}, {7, "Rolle"}};
    table.resize(300, 120);
    table.SetComboItems(0, {"Drucker 1", "Drucker 2", "Drucker 3"});
    table.SetComboItems(1, {"A4", "Rolle 10x15 cm lang"});
    table.Bind(PrinterAccessor, choices, sizeof(PrinterChoice), 2);
    table.show();

    EXPECT_EQ(table.CellText(0, 0), "Drucker 2");
    EXPECT_EQ(table.CellText(1, 0), "");  // index 7 names no item
    auto* combo = qobject_cast<CComboText*>(table.Editor(0));
    ASSERT_NE(combo, nullptr);
    // The editor opens on row 0's stored index.
    EXPECT_EQ(combo->GetSelection(), 1);

    // The operator picks the third printer; Enter writes the index and moves on.
    combo->setCurrentIndex(2);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(choices[0].printer, 2);
    ASSERT_EQ(table.CurrentColumn(), 1);
    auto* paperCombo = qobject_cast<CComboText*>(table.Editor(1));
    ASSERT_NE(paperCombo, nullptr);
    EXPECT_EQ(paperCombo->SelectedText(), "A4");

    // The selected text is cut to the field's size; F5 clears the selection.
    paperCombo->setCurrentIndex(1);
    // Down writes the selected text cut to 8 bytes: "Rolle 10x15 cm lang" keeps 7 characters plus
    // the terminator, giving "Rolle 1", then moves to row 1.
    QTest::keyClick(paperCombo, Qt::Key_Down);
    EXPECT_STREQ(choices[0].paper, "Rolle 1");
    EXPECT_EQ(table.CurrentRow(), 1);
    QTest::keyClick(paperCombo, Qt::Key_F5);
    EXPECT_EQ(paperCombo->GetSelection(), -1);
    // With nothing selected, Up writes an empty text over row 1's "Rolle" before moving.
    QTest::keyClick(paperCombo, Qt::Key_Up);
    EXPECT_STREQ(choices[1].paper, "");
}

}  // namespace
}  // namespace kivrano
