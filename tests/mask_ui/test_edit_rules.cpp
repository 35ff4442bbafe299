// The typed-character filters, reformatting and range checks of the edit kinds.
#include <gtest/gtest.h>

#include "mask/elements/edit_rules.h"

namespace kivrano {
namespace {

struct TypedCase {
    EditKind kind;
    const char* text;
    int selStart, selEnd;
    char typed;
    char expected;  // '\0' when the character is dropped
};

class TypedCharacter : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedCharacter, AcceptsMapsOrDrops)
{
    const TypedCase& c = GetParam();
    EXPECT_EQ(FilterTypedChar(c.kind, c.text, c.selStart, c.selEnd, c.typed, false), c.expected)
        << "text '" << c.text << "' typed '" << c.typed << "'";
}

INSTANTIATE_TEST_SUITE_P(
    EditKinds, TypedCharacter,
    ::testing::Values(
        TypedCase{EditKind::Int, "", 0, 0, '-', '-'},
        TypedCase{EditKind::Int, "12", 2, 2, '-', '\0'},         // minus only first
        TypedCase{EditKind::Int, "12", 0, 2, '-', '-'},          // replacing the selection
        TypedCase{EditKind::Int, "-", 0, 0, '-', '\0'},          // a second leading minus
        TypedCase{EditKind::Int, "12", 1, 1, 'a', '\0'},
        TypedCase{EditKind::Dec, "3", 1, 1, ',', '.'},           // a comma becomes a point
        TypedCase{EditKind::Dec, "3.5", 3, 3, '.', '\0'},        // one point only
        TypedCase{EditKind::Dec, "3.5", 0, 3, '.', '.'},         // the old point is replaced
        TypedCase{EditKind::Dec, "3", 0, 0, '-', '-'},
        TypedCase{EditKind::Dec, "3", 1, 1, '-', '\0'},
        TypedCase{EditKind::Date, "12", 2, 2, '.', '.'},
        TypedCase{EditKind::Date, "12", 2, 2, ':', '\0'},
        TypedCase{EditKind::Time, "12", 2, 2, ':', ':'},
        TypedCase{EditKind::Time, "12", 2, 2, '.', '\0'},
        TypedCase{EditKind::Bet, "3", 1, 1, '.', ','},           // a point becomes a comma
        TypedCase{EditKind::Bet, "3,5", 3, 3, ',', '\0'},
        TypedCase{EditKind::Text, "x", 1, 1, '#', '#'},
        TypedCase{EditKind::Frei, "x", 1, 1, ',', ','},
        TypedCase{EditKind::Int, "12", 5, 9, '3', '3'},          // positions beyond the text
        TypedCase{EditKind::Int, "12", 1, 1, '\b', '\b'}));      // backspace always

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
    EXPECT_TRUE(ValueInRange(EditKind::Int, "150", 0, 0));     // equal limits: no range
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

}  // namespace
}  // namespace kivrano
