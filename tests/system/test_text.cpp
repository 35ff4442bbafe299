// The small text helpers: trimming, quotes, upper-casing, replacing, hex, rounding, bounded copies
// and lenient numbers.
#include "system/text.h"
#include "tests/support/case_label.h"
#include "tests/support/german_locale.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

struct InPlaceCase {
    const char* name;
    void (*operation)(std::string&);
    const char* input;
    const char* output;
};

void PrintTo(const InPlaceCase& c, std::ostream* out)
{
    *out << c.name << "_" << test::CaseLabel(c.input);
}

class InPlaceTable : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(InPlaceTable, ChangesTheText)
{
    std::string text = GetParam().input;
    GetParam().operation(text);
    EXPECT_EQ(text, GetParam().output) << "input: " << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, InPlaceTable,
    ::testing::Values(InPlaceCase{"Trim", Trim, " \t a  b \t", "a  b"},
                      InPlaceCase{"Trim", Trim, " \t ", ""}, InPlaceCase{"Trim", Trim, "x", "x"},
                      InPlaceCase{"TrimCollapse", TrimCollapse, "  a   b  c ", "a b c"},
                      InPlaceCase{"StripQuotes", StripQuotes, "'abc'def", "abc"},
                      InPlaceCase{"StripQuotes", StripQuotes, "'abc", "abc"},
                      InPlaceCase{"StripQuotes", StripQuotes, "abc'", "abc"},
                      InPlaceCase{"StripQuotes", StripQuotes, "a'b", "a'b"},
                      InPlaceCase{"StripQuotes", StripQuotes, "'", ""},
                      InPlaceCase{"FixUtf8Umlauts", FixUtf8Umlauts,
                                  "Gr\xC3\xB6\xC3\x9F"
                                  "e \xC3\x84",
                                  "Gr\xF6\xDF"
                                  "e \xC4"},
                      InPlaceCase{"FixUtf8Umlauts", FixUtf8Umlauts, "\xC3\xA9\xC3",
                                  "\xC3\xA9\xC3"}));

TEST(Text, UpperGermanMapsUmlautsUpperAsciiDoesNot)
{
    EXPECT_EQ(UpperGerman("m\u00E4\u00F6\u00FCchen \u00DF 1a"),
              "M\u00C4\u00D6\u00DCCHEN \u00DF 1A");
    EXPECT_EQ(UpperAscii("m\u00E4x"), "M\u00E4X");
}

TEST(Text, ReplaceAllReplacesEveryOccurrenceAndCapsTheResult)
{
    EXPECT_EQ(ReplaceAll("a-b-c", "-", "--"), "a--b--c");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("abc", "z", "x"), "abc");
    std::string big = ReplaceAll(std::string(2000, 'a'), "a", "\u00E4");  // 4000 bytes wanted
    EXPECT_EQ(big.size(), 2998u);  // 2999 would split an umlaut
    EXPECT_EQ(big.substr(0, 2), "\u00E4");
}

TEST(Text, WideToAnsiConvertsCutsTrimsAndDropsNull)
{
    EXPECT_EQ(WideToAnsi(u"  Dr\u00FCcker 1 "), "Dr\u00FCcker 1");
    EXPECT_EQ(WideToAnsi(u"null"), "");
    EXPECT_EQ(WideToAnsi(u"a\xD800"
                         u"b"),
              "a?b");  // unpaired surrogate
    EXPECT_EQ(WideToAnsi(u"\xD83D\xDE00"), "\U0001F600");
    EXPECT_EQ(WideToAnsi(std::u16string(1500, u'x')).size(), 999u);
}

TEST(Text, HexValuesSkipOtherCharacters)
{
    EXPECT_EQ(HexValue("1aF"), 0x1AFu);
    EXPECT_EQ(HexValue("0x 12-34"), 0x1234u);
    EXPECT_EQ(HexValue(""), 0u);
    EXPECT_EQ(HexValue("123456789"), 0x23456789u);  // the oldest digit is shifted out
    EXPECT_EQ(HexByte("fF"), 255);
    EXPECT_EQ(HexByte("0a"), 10);
    EXPECT_EQ(HexByte("g1"), 1);
    EXPECT_EQ(HexByte("1"), 0);
}

TEST(Text, RoundHalfAwayFromZero)
{
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(2.49), 2);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(-2.49), -2);
    EXPECT_EQ(RoundHalfAway(std::nan("")), 0);
    EXPECT_EQ(RoundHalfAway(1e300), INT64_MAX);
    EXPECT_EQ(RoundHalfAway(-1e300), INT64_MIN);
}

TEST(Text, BoundedCopyCutsAndZeroesTheRest)
{
    char target[6];
    std::memset(target, 'x', sizeof target);
    EXPECT_FALSE(BoundedCopy(target, sizeof target, "abc"));
    EXPECT_STREQ(target, "abc");
    EXPECT_EQ(target[4], '\0');
    EXPECT_EQ(target[5], '\0');
    EXPECT_TRUE(BoundedCopy(target, sizeof target, "abcdefgh"));
    EXPECT_STREQ(target, "abcde");
    EXPECT_TRUE(BoundedCopy(target, sizeof target, "abcd\u00E4"));  // no half umlaut
    EXPECT_STREQ(target, "abcd");
    EXPECT_TRUE(BoundedCopy(target, 0, "a"));
    EXPECT_STREQ(target, "abcd");  // size 0 writes nothing
}

struct NumberCase {
    const char* text;
    int integer;
    double decimal;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << test::CaseLabel(c.text);
}

class LenientNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LenientNumberTable, TakesTheLeadingNumber)
{
    EXPECT_EQ(LenientInt(GetParam().text), GetParam().integer) << GetParam().text;
    EXPECT_DOUBLE_EQ(LenientDouble(GetParam().text), GetParam().decimal) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Fields, LenientNumberTable,
                         ::testing::Values(NumberCase{"42", 42, 42}, NumberCase{"  -7x", -7, -7},
                                           NumberCase{"+3", 3, 3}, NumberCase{"12.75cm", 12, 12.75},
                                           NumberCase{"", 0, 0}, NumberCase{"abc", 0, 0},
                                           NumberCase{"-", 0, 0}, NumberCase{" 1 2", 1, 1},
                                           NumberCase{".5", 0, 0.5}, NumberCase{"1e3", 1, 1},
                                           NumberCase{"99999999999", INT_MAX, 99999999999.0},
                                           NumberCase{"-99999999999", INT_MIN, -99999999999.0}));

TEST(Text, OneDecimalIgnoresTheProcessLocale)
{
    EXPECT_EQ(FormatOneDecimal(0), "0.0");
    EXPECT_EQ(FormatOneDecimal(12.34), "12.3");
    EXPECT_EQ(FormatOneDecimal(12.36), "12.4");
    EXPECT_EQ(FormatOneDecimal(-1.5), "-1.5");
    EXPECT_EQ(FormatOneDecimal(std::nan("")), "0.0");
}

// Under a German locale, as a Qt application sets it, decimals keep their point both ways.
TEST(Text, DecimalsRoundTripUnderACommaLocale)
{
    test::GermanLocale german;
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is missing: run tools/setup --test";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 3.5);
    ASSERT_STREQ(printed, "3,5") << "the locale does not use a decimal comma";
    for (double value : {3.5, -0.5, 1234.5, 15.2}) {
        EXPECT_DOUBLE_EQ(LenientDouble(FormatOneDecimal(value)), value) << FormatOneDecimal(value);
        EXPECT_DOUBLE_EQ(LenientDouble(FormatDecimal(value)), value) << FormatDecimal(value);
    }
    EXPECT_EQ(FormatOneDecimal(3.5), "3.5");
    EXPECT_DOUBLE_EQ(LenientDouble("3.5"), 3.5);
    EXPECT_DOUBLE_EQ(LenientDouble("3,5"), 3.0);  // a comma is a field separator, never a point
}

TEST(Text, FormatDecimalPrintsLikeTheCLocale)
{
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {3.5, 6, "3.5"},
        {0.004f, 6, "0.004"},
        {3053.4375, 6, "3053.44"},
        {1e-7, 6, "1e-07"},
        {123456789, 6, "1.23457e+08"},
        {-2, 6, "-2"},
        {1.0 / 3, 17, "0.33333333333333331"},
        {2.5, 0, "2"},
        {std::nan(""), 6, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDecimal(c.value, c.digits), c.text) << c.value;
}

}  // namespace
}  // namespace kivrano
