// The typed-character filters, reformatting and range checks of the edit kinds.
#include "mask/elements/edit_rules.h"
#include "mask/elements/element_style.h"
#include "tests/support/german_locale.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

struct TypedCase {
    EditKind kind;
    const char* text;
    int selStart, selEnd;
    char typed;
    char expected;  // '\0' when the character is dropped
};

void PrintTo(const TypedCase& c, std::ostream* out)
{
    *out << "kind" << static_cast<int>(c.kind) << " '" << c.text << "' + '" << c.typed << "'";
}

class TypedCharacter : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedCharacter, AcceptsMapsOrDrops)
{
    const TypedCase& c = GetParam();
    EXPECT_EQ(FilterTypedChar(c.kind, c.text, c.selStart, c.selEnd, c.typed, false), c.expected)
        << "text '" << c.text << "' typed '" << c.typed << "'";
}

INSTANTIATE_TEST_SUITE_P(
    EditKinds, TypedCharacter,
    ::testing::Values(TypedCase{EditKind::Int, "", 0, 0, '-', '-'},
                      TypedCase{EditKind::Int, "12", 2, 2, '-', '\0'},  // minus only first
                      TypedCase{EditKind::Int, "12", 0, 2, '-', '-'},   // replacing the selection
                      TypedCase{EditKind::Int, "-", 0, 0, '-', '\0'},   // a second leading minus
                      TypedCase{EditKind::Int, "12", 1, 1, 'a', '\0'},
                      TypedCase{EditKind::Dec, "3", 1, 1, ',', '.'},     // a comma becomes a point
                      TypedCase{EditKind::Dec, "3.5", 3, 3, '.', '\0'},  // one point only
                      TypedCase{EditKind::Dec, "3.5", 0, 3, '.', '.'},  // the old point is replaced
                      TypedCase{EditKind::Dec, "3", 0, 0, '-', '-'},
                      TypedCase{EditKind::Dec, "3", 1, 1, '-', '\0'},
                      TypedCase{EditKind::Date, "12", 2, 2, '.', '.'},
                      TypedCase{EditKind::Date, "12", 2, 2, ':', '\0'},
                      TypedCase{EditKind::Time, "12", 2, 2, ':', ':'},
                      TypedCase{EditKind::Time, "12", 2, 2, '.', '\0'},
                      TypedCase{EditKind::Bet, "3", 1, 1, '.', ','},  // a point becomes a comma
                      TypedCase{EditKind::Bet, "3,5", 3, 3, ',', '\0'},
                      TypedCase{EditKind::Text, "x", 1, 1, '#', '#'},
                      TypedCase{EditKind::Frei, "x", 1, 1, ',', ','},
                      TypedCase{EditKind::Int, "12", 5, 9, '3', '3'},  // positions beyond the text
                      TypedCase{EditKind::Int, "12", 1, 1, '\b', '\b'},  // backspace always
                      // Typed with the caret placed by a click: the field still holds the '_' of an
                      // empty date or the thousands point of a formatted amount.
                      TypedCase{EditKind::Date, "__.__.____", 0, 0, '1', '1'},
                      TypedCase{EditKind::Date, "__.__.____", 3, 3, '.', '.'},
                      TypedCase{EditKind::Date, "__.__.____", 0, 0, '_',
                                '\0'},  // '_' is never typed
                      TypedCase{EditKind::Date, "__.__.____", 0, 0, 'x', '\0'},
                      TypedCase{EditKind::Bet, "1.234,50", 8, 8, '9', '9'},
                      TypedCase{EditKind::Bet, "1.234,50", 1, 1, '.', '\0'},  // a second comma
                      TypedCase{EditKind::Bet, "1.234,50", 0, 0, '-', '-'},
                      TypedCase{EditKind::Bet, "1.234,50", 2, 2, 'x', '\0'}));

TEST(EditRules, ReadOnlyAmountAcceptsNothing)
{
    EXPECT_EQ(FilterTypedChar(EditKind::Bet, "1", 1, 1, '2', true), '\0');
    EXPECT_EQ(FilterTypedChar(EditKind::Bet, "1", 1, 1, '2', false), '2');
}

struct LeaveCase {
    EditKind kind;
    const char* text;
    int komma;
    const char* expected;
};

void PrintTo(const LeaveCase& c, std::ostream* out)
{
    *out << "kind" << static_cast<int>(c.kind) << " '" << c.text << "'";
}

class ReformatOnLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(ReformatOnLeaving, WritesTheValueBack)
{
    const LeaveCase& c = GetParam();
    EXPECT_EQ(ReformatOnLeave(c.kind, c.text, c.komma), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EditKinds, ReformatOnLeaving,
    ::testing::Values(LeaveCase{EditKind::Int, "150", 0, "150"},
                      LeaveCase{EditKind::Int, "12-3", 0, "12"},  // leading digits only
                      LeaveCase{EditKind::Int, "-7", 0, "-7"},
                      LeaveCase{EditKind::Int, "99999999999999", 0, "2147483647"},
                      LeaveCase{EditKind::Dec, "3.5", 2, "3.50"},
                      LeaveCase{EditKind::Dec, "3,5", 1, "3.5"},
                      LeaveCase{EditKind::Dec, "3.5", -1, "3.500000"},
                      LeaveCase{EditKind::Date, "", 0, "__.__.____"},
                      LeaveCase{EditKind::Date, "1.2.10", 0, "01.02.2010"},
                      LeaveCase{EditKind::Date, "31.02.2010", 0, "31.02.2010"},
                      LeaveCase{EditKind::Date, "12", 0, "__.__.____"},
                      LeaveCase{EditKind::Date, "20091231", 0, "31.12.2009"},
                      LeaveCase{EditKind::Time, "7:5:3", 0, "07:05:03"},
                      LeaveCase{EditKind::Time, "xx", 0, "00:00:00"},
                      LeaveCase{EditKind::Bet, "1234567,05", 0, "1.234.567,05"},
                      LeaveCase{EditKind::Bet, "-0,5", 0, "-0,50"},
                      LeaveCase{EditKind::Bet, "", 0, "0,00"},
                      LeaveCase{EditKind::Text, " a ", 0, " a "}));

TEST(EditRules, RangeCheckOnlyWithARange)
{
    EXPECT_FALSE(ValueInRange(EditKind::Int, "150", 1, 99));
    EXPECT_TRUE(ValueInRange(EditKind::Int, "99", 1, 99));
    EXPECT_TRUE(ValueInRange(EditKind::Int, "1", 1, 99));
    EXPECT_FALSE(ValueInRange(EditKind::Int, "0", 1, 99));
    EXPECT_TRUE(ValueInRange(EditKind::Int, "150", 0, 0));  // equal limits: no range
    EXPECT_FALSE(ValueInRange(EditKind::Dec, "2000.1", 0, 2000));
    EXPECT_TRUE(ValueInRange(EditKind::Dec, "2000.0", 0, 2000));
    EXPECT_FALSE(ValueInRange(EditKind::Bet, "-0,01", 0, 10));
    EXPECT_FALSE(ValueInRange(EditKind::Date, "31.02.2010", 0, 0));
    EXPECT_TRUE(ValueInRange(EditKind::Date, "29.02.2008", 0, 0));
    EXPECT_TRUE(ValueInRange(EditKind::Date, "__.__.____", 0, 0));  // an empty date is valid
    EXPECT_FALSE(ValueInRange(EditKind::Time, "24:00:00", 0, 0));
    EXPECT_TRUE(ValueInRange(EditKind::Time, "23:59:59", 0, 0));
}

TEST(EditRules, RangeMessageCarriesTheLimitsOfNumbers)
{
    EXPECT_EQ(RangeMessage(EditKind::Int, 1, 99, 0),
              "Außerhalb des Gültigkeitsbereichs !\n1  ...  99");
    EXPECT_EQ(RangeMessage(EditKind::Dec, 0, 2000, 1),
              "Außerhalb des Gültigkeitsbereichs !\n0.0  ...  2000.0");
    EXPECT_EQ(RangeMessage(EditKind::Date, 0, 0, 0), "Außerhalb des Gültigkeitsbereichs !");
}

// Every column kind gets the element kind of its editor and, through it, its edit kind.
TEST(EditRules, ColumnKindsMapToTheirEditorsKinds)
{
    struct Case {
        ColumnKind column;
        ElementKind element;
        EditKind edit;
    };
    const Case cases[] = {
        {ColumnKind::EditText, ElementKind::EditText, EditKind::Text},
        {ColumnKind::EditInt, ElementKind::EditInt, EditKind::Int},
        {ColumnKind::EditDec, ElementKind::EditDec, EditKind::Dec},
        {ColumnKind::EditDate, ElementKind::EditDate, EditKind::Date},
        {ColumnKind::EditTime, ElementKind::EditTime, EditKind::Time},
        {ColumnKind::EditBet, ElementKind::EditBet, EditKind::Bet},
        {ColumnKind::EditFrei, ElementKind::EditFrei, EditKind::Frei},
        {ColumnKind::CheckButton, ElementKind::CheckButton, EditKind::Text},
        {ColumnKind::ComboText, ElementKind::ComboText, EditKind::Text},
        {ColumnKind::MenuDecButton, ElementKind::PushButton, EditKind::Text},
        {ColumnKind::PictureCell, ElementKind::PushButton, EditKind::Text},
        {ColumnKind::FreiView, ElementKind::FreiView, EditKind::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ColumnKindWord(c.column)));
        EXPECT_EQ(ElementKindOfColumn(c.column), c.element);
        EXPECT_EQ(EditKindOf(ElementKindOfColumn(c.column)), c.edit);
        EXPECT_EQ(IsEditKind(c.element),
                  c.edit != EditKind::Text || c.element == ElementKind::EditText);
    }
}

// A style made without a record means what a fresh record means (decimal places, font, colours).
TEST(EditRules, StyleDefaultsAreThoseOfAFreshRecord)
{
    EXPECT_TRUE(StyleOfElement(MaskElement{}) == ElementStyle{});
    MaskElement table;
    table.kind = ElementKind::Tabelle;
    MaskColumn column;
    column.kind = ColumnKind::EditDec;
    column.komma = 3;
    table.readOnly = true;
    const ElementStyle cell = StyleOfColumn(table, column);
    EXPECT_EQ(cell.kind, ElementKind::EditDec);
    EXPECT_EQ(cell.komma, 3);
    EXPECT_TRUE(cell.readOnly);  // a read-only table makes every cell read-only
}

// The decimal texts are read and written the same under a German process locale, whose decimal
// point is ','.
TEST(EditRules, DecimalTextsIgnoreTheProcessLocale)
{
    test::GermanLocale german;
    ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing: run tools/setup --test";
    EXPECT_DOUBLE_EQ(ReadDecValue("3,50"), 3.5);
    EXPECT_DOUBLE_EQ(ReadDecValue("-0.25"), -0.25);
    EXPECT_EQ(FormatDecValue(3.5, 2), "3.50");
    EXPECT_EQ(FormatDecValue(3.5, -1), "3.500000");
    EXPECT_EQ(ReformatOnLeave(EditKind::Dec, "3,5", 2), "3.50");
    EXPECT_FALSE(ValueInRange(EditKind::Dec, "3,5", 0, 3.25));
    EXPECT_EQ(RangeMessage(EditKind::Dec, 1.5, 3.25, 2),
              "Außerhalb des Gültigkeitsbereichs !\n1.50  ...  3.25");
}

// Texts that are no number, or a number beyond a double, read as 0.
TEST(EditRules, DecimalTextsThatAreNoNumberReadAsZero)
{
    for (const char* text : {"", "  ", "abc", "-", ".", "nan", "inf", "+"})
        EXPECT_DOUBLE_EQ(ReadDecValue(text), 0.0) << "'" << text << "'";
    EXPECT_DOUBLE_EQ(ReadDecValue(std::string(400, '9')), 0.0);
    EXPECT_DOUBLE_EQ(ReadDecValue(" +2.5x"), 2.5);  // the number at the start is read
    EXPECT_EQ(FormatDecValue(1e300, 2).size(), 301u + 3u);
}

}  // namespace
}  // namespace kivrano
