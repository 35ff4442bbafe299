// The table's plain core: records through the cell accessor (block and pointer mode), field texts
// and write-back by column kind, the layout of its areas and bars, and the keyboard rules.
#include "mask/elements/key_codes.h"
#include "mask/table/cell_value.h"
#include "mask/table/table_binding.h"
#include "mask/table/table_keys.h"
#include "mask/table/table_layout.h"
#include "system/amount.h"
#include "system/date_time.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace kivrano {
namespace {

struct Format {
    char name[100];
    std::int32_t pixelX;
    std::uint8_t landscape;
};

void* FormatAccessor(int kind, int column, void* record, int* length)
{
    auto* format = static_cast<Format*>(record);
    if (kind != kDataColumn)
        return nullptr;
    switch (column) {
        case 0: *length = sizeof format->name; return format->name;
        case 1: return &format->pixelX;
        case 2: return &format->landscape;
        default: return nullptr;
    }
}

TEST(TableBinding, BlockAndPointerModesReachTheSameRecords)
{
    Format formats[3] = {{"Passbild", 413, 0}, {"Visum", 600, 1}, {"Portrait", 1200, 0}};
    TableBinding block;
    EXPECT_FALSE(block.IsBound());
    EXPECT_EQ(block.Field(kDataColumn, 0, 0, nullptr), nullptr);
    block.Bind(FormatAccessor, formats, sizeof(Format), 3);
    EXPECT_EQ(block.Record(1), &formats[1]);
    int length = -1;
    EXPECT_EQ(block.Field(kDataColumn, 2, 1, &length), &formats[2].pixelX);
    EXPECT_EQ(block.Field(kDataColumn, 0, 0, &length), formats[0].name);
    EXPECT_EQ(length, 100);
    EXPECT_EQ(block.Record(3), nullptr);
    EXPECT_EQ(block.Record(-1), nullptr);
    EXPECT_EQ(block.Field(kDataColumn, 0, 7, &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(block.Field(kInfoColumn, 0, 0, &length), nullptr);

    void* pointers[2] = {&formats[2], &formats[0]};
    TableBinding byPointer;
    byPointer.BindPointers(FormatAccessor, pointers, 2);
    EXPECT_EQ(byPointer.RowCount(), 2);
    EXPECT_EQ(byPointer.Record(0), &formats[2]);
    EXPECT_EQ(byPointer.Field(kDataColumn, 1, 1, &length), &formats[0].pixelX);
    byPointer.SetRowCount(-4);
    EXPECT_EQ(byPointer.RowCount(), 0);
    EXPECT_EQ(byPointer.Record(0), nullptr);
}

// One record holding a field of every value kind, unaligned on purpose.
#pragma pack(push, 1)
struct AllKinds {
    char pad;
    std::int32_t number;
    double decimal;
    std::uint8_t date[4];
    std::uint8_t time[4];
    Amount amount;
    DateTime stamp;
    std::uint8_t flag;
    std::int32_t comboIndex;
    char comboText[8];
};
#pragma pack(pop)

struct TextCase {
    ColumnKind kind;
    std::size_t offset;
    int length;
    const char* expected;
    bool comboSelString = false;
};

class FieldTextCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(FieldTextCase, ShowsTheFieldInItsForm)
{
    AllKinds record{};
    record.number = -42;
    record.decimal = 3.14159;
    const std::uint8_t date[4] = {0xEA, 0x07, 12, 24};  // 2026-12-24
    std::memcpy(record.date, date, 4);
    const std::uint8_t time[4] = {8, 5, 9, 0};
    std::memcpy(record.time, time, 4);
    record.amount = Amount{1234567, 5, 0};
    record.stamp = DateTime{2026, 1, 2, 3, 4, 5};
    record.flag = 1;
    record.comboIndex = 1;
    std::memcpy(record.comboText, "Rolle", 6);
    const std::vector<std::string> items = {"Drucker 1", "Drucker 2"};

    const TextCase& c = GetParam();
    CellFormat format{c.kind, 2, c.comboSelString, &items};
    const auto* field = reinterpret_cast<const char*>(&record) + c.offset;
    EXPECT_EQ(FieldText(format, field, c.length), c.expected);
    EXPECT_EQ(FieldText(format, nullptr, c.length), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldTextCase,
    ::testing::Values(
        TextCase{ColumnKind::EditInt, offsetof(AllKinds, number), 0, "-42"},
        TextCase{ColumnKind::MenuIntButton, offsetof(AllKinds, number), 0, "-42"},
        TextCase{ColumnKind::EditDec, offsetof(AllKinds, decimal), 0, "3.14"},
        TextCase{ColumnKind::EditDate, offsetof(AllKinds, date), 0, "24.12.2026"},
        TextCase{ColumnKind::MenuDateButton, offsetof(AllKinds, date), 0, "24.12.2026"},
        TextCase{ColumnKind::EditTime, offsetof(AllKinds, time), 0, "08:05:09"},
        TextCase{ColumnKind::EditBet, offsetof(AllKinds, amount), 0, "1.234.567,05"},
        TextCase{ColumnKind::MenuDtmButton, offsetof(AllKinds, stamp), 0, "02.01.2026  03:04:05"},
        TextCase{ColumnKind::MenuBoolButton, offsetof(AllKinds, flag), 0, "J"},
        TextCase{ColumnKind::MenuBoolButton, offsetof(AllKinds, pad), 0, "N"},
        TextCase{ColumnKind::CheckButton, offsetof(AllKinds, flag), 0, ""},
        TextCase{ColumnKind::ComboText, offsetof(AllKinds, comboIndex), 0, "Drucker 2"},
        TextCase{ColumnKind::ComboText, offsetof(AllKinds, comboText), 8, "Rolle", true},
        TextCase{ColumnKind::MenuButton, offsetof(AllKinds, comboText), 8, "Rolle"},
        TextCase{ColumnKind::EditText, offsetof(AllKinds, comboText), 3, "Ro"},
        TextCase{ColumnKind::EditText, offsetof(AllKinds, comboText), 0, ""}));

TEST(FieldText, TextWithoutTerminatorEndsBeforeItsLastByteAndBadComboIndexShowsNothing)
{
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(FieldText({ColumnKind::EditText}, unterminated, 4), "abc");
    const std::int32_t index = 7;
    const std::vector<std::string> items = {"x"};
    EXPECT_EQ(FieldText({ColumnKind::ComboText, 2, false, &items}, &index, 0), "");
    const std::int32_t negative = -1;
    EXPECT_EQ(FieldText({ColumnKind::ComboText, 2, false, &items}, &negative, 0), "");
    EXPECT_EQ(FieldText({ColumnKind::ComboText, 2, false, nullptr}, &negative, 0), "");
}

TEST(WriteFieldText, HundredCharacterColumnKeepsNinetyNine)
{
    char name[100];
    std::memset(name, 'x', sizeof name);
    const std::string typed(150, 'k');
    ASSERT_TRUE(WriteFieldText({ColumnKind::EditText}, name, sizeof name, typed));
    EXPECT_EQ(std::string(name), std::string(99, 'k'));
    EXPECT_EQ(name[99], '\0');

    // Without a reported size nothing is written.
    char untouched[4] = {'a', 'b', 'c', 0};
    EXPECT_FALSE(WriteFieldText({ColumnKind::EditText}, untouched, 0, "neu"));
    EXPECT_STREQ(untouched, "abc");
    EXPECT_FALSE(WriteFieldText({ColumnKind::EditText}, nullptr, 10, "neu"));
    // Menu buttons show a value, they do not edit it.
    EXPECT_FALSE(WriteFieldText({ColumnKind::MenuButton}, untouched, 4, "neu"));
    EXPECT_STREQ(untouched, "abc");
}

TEST(WriteFieldText, ValueKindsRoundTripThroughTheirTexts)
{
    AllKinds record{};
    auto* base = reinterpret_cast<char*>(&record);
    ASSERT_TRUE(
        WriteFieldText({ColumnKind::EditInt}, base + offsetof(AllKinds, number), 0, "-1234"));
    EXPECT_EQ(FieldText({ColumnKind::EditInt}, base + offsetof(AllKinds, number), 0), "-1234");
    ASSERT_TRUE(
        WriteFieldText({ColumnKind::EditDec, 1}, base + offsetof(AllKinds, decimal), 0, "12,75"));
    EXPECT_EQ(FieldText({ColumnKind::EditDec, 1}, base + offsetof(AllKinds, decimal), 0), "12.8");
    ASSERT_TRUE(
        WriteFieldText({ColumnKind::EditDate}, base + offsetof(AllKinds, date), 0, "01.03.2027"));
    EXPECT_EQ(record.date[0] | (record.date[1] << 8), 2027);
    EXPECT_EQ(FieldText({ColumnKind::EditDate}, base + offsetof(AllKinds, date), 0), "01.03.2027");
    ASSERT_TRUE(
        WriteFieldText({ColumnKind::EditTime}, base + offsetof(AllKinds, time), 0, "23:59:58"));
    EXPECT_EQ(FieldText({ColumnKind::EditTime}, base + offsetof(AllKinds, time), 0), "23:59:58");
    ASSERT_TRUE(
        WriteFieldText({ColumnKind::EditBet}, base + offsetof(AllKinds, amount), 0, "-1.000,50"));
    EXPECT_EQ(FieldText({ColumnKind::EditBet}, base + offsetof(AllKinds, amount), 0), "-1.000,50");

    // An unreadable date is not written.
    EXPECT_FALSE(
        WriteFieldText({ColumnKind::EditDate}, base + offsetof(AllKinds, date), 0, "kein Datum"));
    EXPECT_EQ(FieldText({ColumnKind::EditDate}, base + offsetof(AllKinds, date), 0), "01.03.2027");

    WriteFieldFlag(base + offsetof(AllKinds, flag), true);
    EXPECT_EQ(record.flag, 1);
    EXPECT_TRUE(FieldFlag(&record.flag));
    WriteFieldIndex(base + offsetof(AllKinds, comboIndex), 2);
    EXPECT_EQ(FieldIndex(base + offsetof(AllKinds, comboIndex)), 2);
    EXPECT_EQ(FieldIndex(nullptr), -1);
    EXPECT_FALSE(FieldFlag(nullptr));
}

struct LayoutCase {
    const char* name;
    TableLayoutInput input;
    int infoWidth;
    bool horizontal;
    bool vertical;
};

class TableLayoutCase : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TableLayoutCase, BarsAndInfoWidth)
{
    const LayoutCase& c = GetParam();
    const TableLayout layout = LayoutTable(c.input);
    EXPECT_EQ(layout.infoWidth, c.infoWidth);
    EXPECT_EQ(layout.horizontalBar, c.horizontal);
    EXPECT_EQ(layout.verticalBar, c.vertical);
    // The areas tile the client rectangle.
    const int bar = c.input.doubleScrollBar ? 32 : 16;
    const int right = c.input.width - (c.vertical ? bar : 0);
    const int bottom = c.input.height - (c.horizontal ? bar : 0);
    EXPECT_EQ(layout.cells.x, layout.infoWidth);
    EXPECT_EQ(layout.cells.x + layout.cells.width, right);
    EXPECT_EQ(layout.cells.y, c.input.titleHeight);
    EXPECT_EQ(layout.cells.y + layout.cells.height, bottom);
    EXPECT_EQ(layout.title.height, c.input.titleHeight);
    EXPECT_EQ(layout.info.width, layout.infoWidth);
    EXPECT_EQ(layout.verticalBarRect.width, c.vertical ? bar : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableLayoutCase,
    ::testing::Values(
        LayoutCase{"AllFits", {400, 200, 16, {100, 50, 50}, {20}, 19, 5, false}, 20, false, false},
        LayoutCase{"TallNeedsVertical",
                   {400, 200, 16, {100, 50, 50}, {20}, 19, 30, false},
                   20,
                   false,
                   true},
        // 380 wide data fits beside the info column only until the vertical bar takes 16.
        LayoutCase{"VerticalBarForcesHorizontal",
                   {400, 200, 0, {190, 190}, {10}, 19, 11, false},
                   10,
                   true,
                   true},
        // A horizontal bar alone, then the lower height makes the vertical one needed too.
        LayoutCase{
            "HorizontalThenVertical", {300, 200, 16, {200, 200}, {}, 19, 9, false}, 0, true, true},
        LayoutCase{"NarrowerThanWidestColumnHidesInfo",
                   {90, 200, 0, {100, 20}, {30, 30}, 19, 2, false},
                   0,
                   true,
                   false},
        LayoutCase{"InfoShrinksToLeaveTheWidestColumn",
                   {150, 100, 0, {100}, {80}, 19, 2, false},
                   50,
                   false,
                   false},
        LayoutCase{"DoubleBars", {200, 100, 0, {100, 100, 100}, {}, 19, 2, true}, 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    TableKeyState state;
    int key;
    TableKeyResult expected;
};

class TableKeyCase : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TableKeyCase, Rule)
{
    EXPECT_EQ(TableKey(GetParam().state, GetParam().key), GetParam().expected);
}

using A = TableKeyAction;
// rows 5, columns 3, 2 visible rows
constexpr TableKeyState At(int row, int column, bool valid = true, bool menu = false)
{
    return {row, column, 5, 3, 2, valid, menu};
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TableKeyCase,
    ::testing::Values(
        KeyCase{"EnterNextColumn", At(1, 0), KeyEnter, {A::Move, 1, 1, 0}},
        KeyCase{"EnterLastColumnGoesToNextRow", At(1, 2), KeyEnter, {A::Move, 2, 0, 0}},
        KeyCase{"EnterLastCellDoesNothing", At(4, 2), KeyEnter, {A::None, 0, 0, 0}},
        KeyCase{"EnterInvalidStays", At(1, 0, false), KeyEnter, {A::None, 0, 0, 0}},
        KeyCase{"EnterMenuButtonSends13", At(1, 0, true, true), KeyEnter, {A::SendEvent, 0, 0, 13}},
        KeyCase{"SpaceMenuButtonSends32", At(1, 0, true, true), KeySpace, {A::SendEvent, 0, 0, 32}},
        KeyCase{"SpaceInEditorIsItsOwn", At(1, 0), KeySpace, {A::EditorOwn, 0, 0, 0}},
        KeyCase{"FunctionKeySent", At(0, 0, false), KeyF5, {A::SendEvent, 0, 0, KeyF5}},
        KeyCase{"TabLeaves", At(2, 1), KeyTab, {A::Navigate, 0, 0, KeyTab}},
        KeyCase{"TabInvalidStays", At(2, 1, false), KeyTab, {A::None, 0, 0, 0}},
        KeyCase{"BackTabLeaves", At(2, 1), KeyBackTab, {A::Navigate, 0, 0, KeyBackTab}},
        KeyCase{
            "EscapeLeavesEvenInvalid", At(2, 1, false), KeyEscape, {A::Navigate, 0, 0, KeyEscape}},
        KeyCase{"LeftInColumn0Leaves", At(3, 0), KeyLeft, {A::Navigate, 0, 0, KeyLeft}},
        KeyCase{"LeftMoves", At(3, 2), KeyLeft, {A::Move, 3, 1, 0}},
        KeyCase{"UpInRow0Leaves", At(0, 1), KeyUp, {A::Navigate, 0, 0, KeyUp}},
        KeyCase{"RightAtLastColumnLeaves", At(0, 2), KeyRight, {A::Navigate, 0, 0, KeyRight}},
        KeyCase{"DownMoves", At(0, 2), KeyDown, {A::Move, 1, 2, 0}},
        KeyCase{"DownAtLastRowLeaves", At(4, 2), KeyDown, {A::Navigate, 0, 0, KeyDown}},
        KeyCase{"ArrowInvalidStays", At(3, 0, false), KeyLeft, {A::None, 0, 0, 0}},
        KeyCase{"PageDownByVisibleRows", At(1, 1), KeyPageDown, {A::Move, 3, 1, 0}},
        KeyCase{"PageDownStopsAtLastRow", At(3, 1), KeyPageDown, {A::Move, 4, 1, 0}},
        KeyCase{"PageDownAtLastRowNothing", At(4, 1), KeyPageDown, {A::None, 0, 0, 0}},
        KeyCase{"PageUpStopsAtFirstRow", At(1, 1), KeyPageUp, {A::Move, 0, 1, 0}},
        KeyCase{"PageInvalidStays", At(3, 1, false), KeyPageUp, {A::None, 0, 0, 0}},
        KeyCase{"EmptyTableEnterNothing",
                TableKeyState{0, 0, 0, 3, 2, true, false},
                KeyEnter,
                {A::None, 0, 0, 0}},
        KeyCase{"EmptyTableRightLeaves",
                TableKeyState{0, 0, 0, 3, 2, true, false},
                KeyRight,
                {A::Navigate, 0, 0, KeyRight}},
        KeyCase{"EmptyTablePageNothing",
                TableKeyState{0, 0, 0, 3, 2, true, false},
                KeyPageDown,
                {A::None, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivrano
