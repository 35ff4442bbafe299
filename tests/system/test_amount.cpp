// Amount: German text forms, parsing, rounding from doubles and sign-aware arithmetic.
#include "system/amount.h"
#include "tests/support/case_label.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

Amount Make(std::uint32_t units, int cents, bool negative = false)
{
    Amount amount;
    amount.units = units;
    amount.cents = static_cast<std::uint8_t>(cents);
    amount.negative = negative ? 1 : 0;
    return amount;
}

struct FormatCase {
    Amount amount;
    const char* text;
    const char* plain;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << (c.amount.negative ? "minus_" : "") << c.amount.units << "_" << int(c.amount.cents);
}

class FormatAmountTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatAmountTable, GroupsThousandsAndWritesCents)
{
    EXPECT_EQ(FormatAmount(GetParam().amount), GetParam().text);
    EXPECT_EQ(FormatAmountPlain(GetParam().amount), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, FormatAmountTable,
    ::testing::Values(FormatCase{Make(1234567, 5), "1.234.567,05", "123456705"},
                      FormatCase{Make(0, 50, true), "-0,50", "-050"},
                      FormatCase{Make(0, 0), "0,00", ""},
                      FormatCase{Make(0, 0, true), "0,00", ""},  // the flag of zero is ignored
                      FormatCase{Make(999, 99), "999,99", "99999"},
                      FormatCase{Make(1000, 0, true), "-1.000,00", "-100000"},
                      FormatCase{Make(4294967295u, 99), "4.294.967.295,99", "429496729599"}));

struct ParseCase {
    const char* text;
    long long cents;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << test::CaseLabel(c.text);
}

class ParseAmountTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAmountTable, LastSeparatorIsTheDecimalPoint)
{
    EXPECT_EQ(AmountToCents(ParseAmount(GetParam().text)), GetParam().cents) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAmountTable,
    ::testing::Values(ParseCase{"1.234,5", 123450}, ParseCase{"12.5", 1250},
                      ParseCase{"12,05", 1205}, ParseCase{"-3,10", -310}, ParseCase{"  -0,5", -50},
                      ParseCase{"1.234.567,891", 123456789}, ParseCase{"42", 4200},
                      ParseCase{"", 0}, ParseCase{"abc", 0},
                      ParseCase{"99999999999,99", 429496729599LL}));  // units saturate

TEST(Amount, FromDoubleRoundsCentsWithPointFortyNine)
{
    EXPECT_EQ(AmountToCents(AmountFromDouble(0.005)), 0);
    EXPECT_EQ(AmountToCents(AmountFromDouble(0.006)), 1);
    EXPECT_EQ(AmountToCents(AmountFromDouble(-0.006)), -1);
    EXPECT_EQ(AmountToCents(AmountFromDouble(12.34)), 1234);
    EXPECT_EQ(AmountToCents(AmountFromDouble(std::nan(""))), 0);
    EXPECT_EQ(AmountToCents(AmountFromDouble(1e300)), 429496729599LL);
    EXPECT_EQ(AmountToCents(AmountFromDouble(-1e300)), -429496729599LL);
    EXPECT_DOUBLE_EQ(AmountToDouble(Make(12, 34, true)), -12.34);
    Amount from_cents = AmountFromCents(-1205);
    EXPECT_EQ(from_cents.units, 12u);
    EXPECT_EQ(from_cents.cents, 5);
    EXPECT_EQ(from_cents.negative, 1);
    EXPECT_EQ(AmountToCents(AmountFromInt(-7)), -700);
}

struct AddCase {
    long long a, b, sum;
};

void PrintTo(const AddCase& c, std::ostream* out)
{
    *out << c.a << "_" << c.b;
}

class AddAmountTable : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddAmountTable, CarriesBorrowsAndTakesTheSignOfTheLarger)
{
    const AddCase& c = GetParam();
    Amount a = AmountFromCents(c.a);
    Amount b = AmountFromCents(c.b);
    EXPECT_EQ(AmountToCents(AddAmount(a, b)), c.sum);
    EXPECT_EQ(AmountToCents(SubtractAmount(AmountFromCents(c.sum), b)), c.a);
}

INSTANTIATE_TEST_SUITE_P(Sums, AddAmountTable,
                         ::testing::Values(AddCase{150, 175, 325}, AddCase{-150, -175, -325},
                                           AddCase{150, -175, -25}, AddCase{-150, 175, 25},
                                           AddCase{1000, -1, 999}, AddCase{5, -5, 0}));

TEST(Amount, AdditionSaturatesInsteadOfWrapping)
{
    Amount most = Make(4294967295u, 99);
    EXPECT_EQ(AmountToCents(AddAmount(most, most)), 429496729599LL);
    EXPECT_EQ(AmountToCents(SubtractAmount(NegateAmount(most), most)), -429496729599LL);
}

TEST(Amount, MultiplyDivideAndCompare)
{
    Amount price = Make(2, 50);
    EXPECT_EQ(AmountToCents(MultiplyAmount(price, 3)), 750);
    EXPECT_EQ(AmountToCents(MultiplyAmount(price, -0.5)), -125);
    EXPECT_EQ(AmountToCents(DivideAmount(price, 4)), 62);  // 0.625 -> 62 cents
    EXPECT_EQ(AmountToCents(DivideAmount(price, 2.0)), 125);
    EXPECT_TRUE(AmountIsZero(DivideAmount(price, 0)));
    EXPECT_TRUE(AmountIsZero(DivideAmount(price, 0.0)));

    EXPECT_TRUE(AmountEqual(Make(0, 0, true), Make(0, 0)));
    EXPECT_TRUE(AmountLess(Make(5, 0, true), Make(1, 0)));
    EXPECT_FALSE(AmountLess(Make(1, 0), Make(1, 0)));
    EXPECT_TRUE(AmountLessOrEqual(Make(1, 0), Make(1, 0)));
    EXPECT_TRUE(AmountLess(Make(1, 1), Make(1, 2)));
    EXPECT_EQ(AmountToCents(NegateAmount(Make(3, 0))), -300);
}

}  // namespace
}  // namespace kivrano
