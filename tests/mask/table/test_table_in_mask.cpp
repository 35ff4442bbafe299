// A TABELLE element in a real mask: built by the registered factory with the binding made before
// BuildMask, keys leaving the leftmost table as events, function keys as events, and the cell
// written back before a button's event reaches the application.
#include "mask/lang/load_mask.h"
#include "mask/table/tabelle.h"
#include "mask/table/table_windows.h"
#include "mask/ui/main_window.h"
#include "mask/ui/mask_manager.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <span>
#include <vector>

namespace kivrano {
namespace {

// Mask text read by LoadMaskFromFileBytes. Element 0 is the table, with a text column and an
// integer column limited to 0..2000. Element 1 is the button. Each column has its own FUNTEXT key
// number and help text, and the focus test reads these back by key index.
const char* kTableMask =
    "MASK\n"
    "ELEMENT TABELLE\n"
    "  XPOS 0, YPOS 0, CXMIN 300, CYMIN 120\n"
    "  TABTITLES\n"
    "  COLUMN EDITTEXT\n"
    "    CXMIN 120\n"
    "    TITLE 'Format'\n"
    "    FUNTEXT 4 'Suchen', HELPTEXT 'Name des Formats'\n"
    "  COLUMN EDITINT\n"
    "    CXMIN 60, LIMITMIN 0, LIMITMAX 2000\n"
    "    TITLE 'Pixel X'\n"
    "    FUNTEXT 6 'Messen', HELPTEXT 'Breite in Pixeln'\n"
    "ELEMENT PUSHBUTTON\n"
    "  XPOS 1, YPOS 0\n"
    "  TEXTVALUE 'OK'\n"
    "ENDMASK\n";

// The records bound to the table. BindTable is given sizeof(Row) as the stride, so the record for
// row 1 starts sizeof(Row) bytes after rows[0].
struct Row {
    char name[100];
    std::int32_t pixelX;
};

// The table calls this to reach a cell's storage inside a record. Only kDataColumn requests get an
// answer. Column 0 returns the name buffer and sets *length to its 100-byte capacity. Column 1
// returns the int32 and leaves *length unchanged. Any other column or kind returns nullptr.
void* RowAccessor(int kind, int column, void* record, int* length)
{
    auto* row = static_cast<Row*>(record);
    if (kind != kDataColumn)
        return nullptr;
    if (column == 0) {
        *length = sizeof row->name;
        return row->name;
    }
    return column == 1 ? &row->pixelX : nullptr;
}

// One callback from the mask: the mask's slot, the element index and the event code. The defaulted
// == lets a whole vector of events be compared at once.
struct Event {
    int slot, element, code;
    bool operator==(const Event&) const = default;
};

class TableInMask : public ::testing::Test {
protected:
    // The order of these steps matters. Table windows are registered before any mask is built. The
    // rows are filled before they are bound. BindTable sits between loading the mask and
    // BuildMask, so the factory finds the binding when it creates the table.
    void SetUp() override
    {
        MaskManager& manager = MaskManager::Instance();
        manager.InitMaskFramework(128, {});
        manager.Options() = WindowOptions{};
        manager.SetRangeMessageHandler([](QWidget*, const std::string&) {});
        RegisterTableWindows();
        window = std::make_unique<CMainFrame>();
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        // Key clicks are sent to QApplication::focusWidget, which needs an active window, so setup
        // waits until the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        std::strcpy(rows[0].name, "Passbild");
        rows[0].pixelX = 413;
        std::strcpy(rows[1].name, "Visum");
        rows[1].pixelX = 600;
        mask = manager.OpenMask(
            [this](int slot, int element, int code) {
                events.push_back({slot, element, code});
            },
            false);
        ASSERT_NE(mask, nullptr);
        const std::string text = kTableMask;
        ASSERT_EQ(LoadMaskFromFileBytes(
                      *mask, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
                  kLoadMaskRead);
        ASSERT_TRUE(BindTable(*mask, 0, RowAccessor, rows, sizeof(Row), 2));
        // Element 1 is the push button, so the binding is refused and BindTable returns false.
        EXPECT_FALSE(BindTable(*mask, 1, RowAccessor, rows, sizeof(Row), 2));  // not a table
        BuildMask(mask);
        ShowMask(mask);
        Settle();
        table = TableWindow(mask, 0);
        ASSERT_NE(table, nullptr);
        table->FocusElement();
        // Settling after FocusElement lets the table's editor take the focus before the tests
        // compare it with Editor(0).
        Settle();
    }

    void TearDown() override
    {
        MaskManager::Instance().CloseAllMasks();
        window.reset();
        Settle();
    }

    // Three rounds of processEvents also run events that were posted while earlier ones were
    // handled. DeferredDelete events are sent explicitly, because processEvents does not deliver
    // them.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The key goes to whichever widget holds the focus, the same target a user's key would reach.
    // Settling afterwards puts the resulting events and focus changes in place before the
    // assertions run.
    static void Key(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QTest::keyClick(target, key);
        Settle();
    }

    std::unique_ptr<CMainFrame> window;
    Row rows[2];
    CMask* mask = nullptr;
    CTabelle* table = nullptr;
    std::vector<Event> events;
};

TEST_F(TableInMask, BoundBeforeBuildAndLeftInColumnZeroSends37)
{
    // Two rows and "Visum" in row 1, column 0 show that the binding made before BuildMask was
    // taken.
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->CellText(1, 0), "Visum");
    ASSERT_EQ(QApplication::focusWidget(), table->Editor(0));
    // Home puts the caret at the start of column 0. Left then has nowhere to go in the leftmost
    // table and becomes event 37 for element 0. F5 becomes event 116.
    Key(Qt::Key_Home);
    Key(Qt::Key_Left);
    const int slot = MaskManager::Instance().TopSlot();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (Event{slot, 0, 37}));
    Key(Qt::Key_F5);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (Event{slot, 0, 116}));
}

TEST_F(TableInMask, EnterWalksTheRowAndAButtonEventFindsTheCellWritten)
{
    ASSERT_EQ(QApplication::focusWidget(), table->Editor(0));
    // Enter walks from column 0 to column 1, then from the last column to column 0 of the next
    // row. Neither step sends an event.
    Key(Qt::Key_Return);
    EXPECT_EQ(table->CurrentColumn(), 1);
    EXPECT_EQ(QApplication::focusWidget(), table->Editor(1));
    Key(Qt::Key_Return);
    EXPECT_EQ(table->CurrentRow(), 1);
    EXPECT_EQ(table->CurrentColumn(), 0);
    EXPECT_TRUE(events.empty());

    auto* edit = qobject_cast<QLineEdit*>(table->Editor(0));
    ASSERT_NE(edit, nullptr);
    // Selecting all makes the typed "Neu" replace "Visum" instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, "Neu");
    auto* button = ElementWindow(mask, 1);
    ASSERT_NE(button, nullptr);
    // Clearing here means any event found afterwards came from the click.
    events.clear();
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().element, 1);
    // The button's event has already been recorded by this point, so the cell must have been
    // written to rows[1] before the application received the event.
    EXPECT_STREQ(rows[1].name, "Neu");
}

// The function-key bar and the status bar show the labels and the help text of the column whose
// cell has the focus.
TEST_F(TableInMask, TheFocusedCellShowsItsColumnsLabelsAndHelp)
{
    MaskManager& manager = MaskManager::Instance();
    manager.Options().functionKeyBar = true;
    // keys is a reference to the manager's texts, so each read after a focus change shows the
    // current labels. Index 6 comes from column 1's FUNTEXT 6 and index 4 from column 0's FUNTEXT
    // 4.
    const auto& keys = manager.FunctionKeyTexts();
    table->SetCurrentCell(0, 1);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), table->Editor(1));
    EXPECT_EQ(keys[6], "Messen");
    EXPECT_EQ(keys[4], "");
    EXPECT_EQ(keys[1], "Hilfe");
    EXPECT_EQ(window->StatusText().toStdString(), "Breite in Pixeln");
    Key(Qt::Key_Return);  // to the first cell of the next row
    ASSERT_EQ(QApplication::focusWidget(), table->Editor(0));
    EXPECT_EQ(keys[4], "Suchen");
    EXPECT_EQ(keys[6], "");
    EXPECT_EQ(window->StatusText().toStdString(), "Name des Formats");
}

// A binding made for a mask that was closed before it was built is not taken by a table of a
// later mask, even when that mask's records land where the closed one's were.
TEST_F(TableInMask, ABindingOfAMaskClosedUnbuiltIsDropped)
{
    MaskManager& manager = MaskManager::Instance();
    const std::string text = kTableMask;
    const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size()};
    // Five rounds give a later mask several chances to land where the closed, unbuilt one was.
    for (int attempt = 0; attempt < 5; ++attempt) {
        CMask* unbuilt = manager.OpenMask({}, false);
        ASSERT_NE(unbuilt, nullptr);
        ASSERT_EQ(LoadMaskFromFileBytes(*unbuilt, bytes), kLoadMaskRead);
        ASSERT_TRUE(BindTable(*unbuilt, 0, RowAccessor, rows, sizeof(Row), 2));
        // The mask is closed before BuildMask, so its binding is never used. The later table must
        // then report 0 rows.
        manager.CloseTopMask();
        Settle();

        CMask* later = manager.OpenMask({}, false);
        ASSERT_NE(later, nullptr);
        ASSERT_EQ(LoadMaskFromFileBytes(*later, bytes), kLoadMaskRead);
        BuildMask(later);
        CTabelle* fresh = TableWindow(later, 0);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->RowCount(), 0) << "attempt " << attempt;
        manager.CloseTopMask();
        Settle();
    }
}

}  // namespace
}  // namespace kivrano
