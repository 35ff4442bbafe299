// DateTime: text forms, parsing, day counting and arithmetic across month, year and leap days.
#include "system/date_time.h"
#include "tests/support/case_label.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

DateTime Date(int day, int month, int year, int hour = 0, int minute = 0, int second = 0)
{
    DateTime value;
    value.year = static_cast<std::uint16_t>(year);
    value.month = static_cast<std::uint8_t>(month);
    value.day = static_cast<std::uint8_t>(day);
    value.hour = static_cast<std::uint8_t>(hour);
    value.minute = static_cast<std::uint8_t>(minute);
    value.second = static_cast<std::uint8_t>(second);
    return value;
}

TEST(DateTimeText, AllFormsOfOneRecord)
{
    DateTime value = Date(5, 3, 2009, 7, 8, 9);
    EXPECT_EQ(FormatDate(value), "05.03.2009");
    EXPECT_EQ(FormatTime(value), "07:08:09");
    EXPECT_EQ(FormatDateTime(value), "05.03.2009  07:08:09");
    EXPECT_EQ(FormatDDMMYYYY(value), "05032009");
    EXPECT_EQ(FormatDDMMYY(value), "050309");
    EXPECT_EQ(FormatYYYYMMDD(value), "20090305");
    EXPECT_EQ(FormatHHMMSS(value), "070809");
    EXPECT_EQ(FormatDDMMYYYYhhmmss(value), "05032009070809");
    EXPECT_EQ(FormatDDMMYYhhmmss(value), "050309070809");
    EXPECT_EQ(FormatYYYYMMDDhhmmss(value), "20090305070809");
}

TEST(DateTimeText, EmptyDateAndTwentiethCenturyShortYear)
{
    EXPECT_EQ(FormatDate(DateTime{}), "__.__.____");
    EXPECT_EQ(FormatDateTime(DateTime{}), "__.__.____  00:00:00");
    EXPECT_EQ(FormatDDMMYY(Date(31, 12, 1999)), "311299");
}

TEST(DateTimeText, DateRecordIsYearLittleEndianMonthDay)
{
    auto record = DateRecord(Date(24, 12, 2010));
    EXPECT_EQ(record, (std::array<std::uint8_t, 4>{0xDA, 0x07, 12, 24}));
    EXPECT_EQ(DateFromRecord(record), Date(24, 12, 2010));
}

struct ParseDateCase {
    const char* text;
    bool understood;
    int day, month, year;
};

void PrintTo(const ParseDateCase& c, std::ostream* out)
{
    *out << test::CaseLabel(c.text);
}

class ParseDateTable : public ::testing::TestWithParam<ParseDateCase> {};

TEST_P(ParseDateTable, GivesTheDate)
{
    const ParseDateCase& c = GetParam();
    DateTime value = Date(9, 9, 1999, 11, 12, 13);
    EXPECT_EQ(ParseDate(c.text, value), c.understood) << c.text;
    if (c.understood)
        EXPECT_EQ(value, Date(c.day, c.month, c.year, 11, 12, 13)) << c.text;
    else
        EXPECT_EQ(value, Date(9, 9, 1999, 11, 12, 13)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ParseDateTable,
    ::testing::Values(
        ParseDateCase{"24.12.2010", true, 24, 12, 2010},
        ParseDateCase{"  1.2.09\t", true, 1, 2, 2009}, ParseDateCase{"1.2.50", true, 1, 2, 2050},
        ParseDateCase{"1.2.51", true, 1, 2, 1951}, ParseDateCase{"0.0.0", true, 0, 0, 0},
        ParseDateCase{"290210", true, 29, 2, 2010},  // taken without checking
        ParseDateCase{"010199", true, 1, 1, 1999}, ParseDateCase{"31122009", true, 31, 12, 2009},
        ParseDateCase{"20091231", true, 31, 12, 2009},
        ParseDateCase{"1-12-2009", true, 1, 12, 2009},
        ParseDateCase{"01/12/2009", true, 1, 12, 2009}, ParseDateCase{"1.2.3.4", false, 0, 0, 0},
        ParseDateCase{"12345", false, 0, 0, 0}, ParseDateCase{"ab12cd", false, 0, 0, 0},
        ParseDateCase{"", false, 0, 0, 0}, ParseDateCase{"1.1.99999", false, 0, 0, 0}));

TEST(DateTimeParse, SixDigitFebruaryTwentyNinthOfACommonYearIsNotValid)
{
    DateTime value;
    ASSERT_TRUE(ParseDate("290210", value));
    EXPECT_FALSE(DateValid(value));
    ASSERT_TRUE(ParseDate("290208", value));
    EXPECT_TRUE(DateValid(value));
}

TEST(DateTimeParse, TimesAndJoinedForms)
{
    DateTime value;
    EXPECT_TRUE(ParseTime("7:08:9", value));
    EXPECT_EQ(FormatTime(value), "07:08:09");
    EXPECT_TRUE(ParseTime("235959", value));
    EXPECT_EQ(FormatTime(value), "23:59:59");
    EXPECT_FALSE(ParseTime("12:00", value));
    EXPECT_FALSE(ParseTime("12a456", value));

    EXPECT_TRUE(ParseDateTime("241210183000", value));
    EXPECT_EQ(value, Date(24, 12, 2010, 18, 30, 0));
    EXPECT_TRUE(ParseDateTime("24122010183001", value));
    EXPECT_EQ(value, Date(24, 12, 2010, 18, 30, 1));
    EXPECT_TRUE(ParseDateTime(" 24.12.2010   18:30:02", value));
    EXPECT_EQ(value, Date(24, 12, 2010, 18, 30, 2));
    EXPECT_FALSE(ParseDateTime("24.12.2010 half past six", value));
    EXPECT_EQ(value, DateTime{});  // cleared on failure
    value = Date(1, 1, 2000);
    EXPECT_FALSE(ParseDateTime("24.12.2010", value));
    EXPECT_EQ(value, DateTime{});
}

struct DaysCase {
    DateTime a, b;
    long long days;
};

void PrintTo(const DaysCase& c, std::ostream* out)
{
    *out << FormatDate(c.a) << "-" << FormatDate(c.b);
}

class DaysBetweenTable : public ::testing::TestWithParam<DaysCase> {};

TEST_P(DaysBetweenTable, CountsBothWays)
{
    const DaysCase& c = GetParam();
    EXPECT_EQ(DaysBetween(c.a, c.b), c.days);
    EXPECT_EQ(DaysBetween(c.b, c.a), -c.days);
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, DaysBetweenTable,
    ::testing::Values(DaysCase{Date(31, 12, 2009), Date(1, 1, 2010), 1},
                      DaysCase{Date(28, 2, 2008), Date(1, 3, 2008), 2},  // over the leap day
                      DaysCase{Date(28, 2, 2009), Date(1, 3, 2009), 1},
                      DaysCase{Date(1, 1, 2008), Date(1, 1, 2009), 366},
                      DaysCase{Date(1, 3, 1900), Date(1, 3, 1901), 365},  // 1900: no leap day
                      DaysCase{Date(28, 2, 2000), Date(1, 3, 2000), 2},   // 2000: leap day
                      DaysCase{Date(15, 6, 2010), Date(15, 6, 2010), 0},
                      DaysCase{Date(19, 9, 2005), Date(31, 8, 2009), 1442}));

TEST(DateTimeArithmetic, SecondsBetweenAddsTheTimesOfDay)
{
    EXPECT_EQ(SecondsBetween(Date(31, 12, 2009, 23, 59, 50), Date(1, 1, 2010, 0, 0, 10)), 20);
    EXPECT_EQ(SecondsBetween(Date(1, 1, 2010, 0, 0, 10), Date(31, 12, 2009, 23, 59, 50)), -20);
}

TEST(DateTimeArithmetic, WeekdaysFromMonday)
{
    EXPECT_EQ(Weekday(Date(31, 8, 2009)), 0);
    EXPECT_EQ(Weekday(Date(19, 9, 2005)), 0);
    EXPECT_EQ(Weekday(Date(18, 9, 2005)), 6);   // before the reference day
    EXPECT_EQ(Weekday(Date(12, 12, 2026)), 5);  // a Saturday
    EXPECT_EQ(Weekday(Date(29, 2, 2000)), 1);
}

TEST(DateTimeArithmetic, DaysInMonthAndValidity)
{
    EXPECT_EQ(DaysInMonth(Date(1, 2, 2008)), 29);
    EXPECT_EQ(DaysInMonth(Date(1, 2, 1900)), 28);
    EXPECT_EQ(DaysInMonth(Date(1, 2, 2000)), 29);
    EXPECT_EQ(DaysInMonth(Date(1, 4, 2009)), 30);
    EXPECT_EQ(DaysInMonth(Date(1, 12, 2009)), 31);
    EXPECT_TRUE(DateValid(DateTime{}));
    EXPECT_FALSE(DateValid(Date(31, 4, 2009)));
    EXPECT_FALSE(DateValid(Date(1, 13, 2009)));
    EXPECT_FALSE(DateValid(Date(0, 1, 2009)));
    EXPECT_TRUE(TimeValid(Date(1, 1, 2009, 23, 59, 59)));
    EXPECT_FALSE(TimeValid(Date(1, 1, 2009, 24, 0, 0)));
    EXPECT_FALSE(TimeValid(Date(1, 1, 2009, 0, 60, 0)));
    EXPECT_FALSE(DateTimeValid(Date(31, 4, 2009, 1, 2, 3)));
    EXPECT_TRUE(DateTimeValid(Date(30, 4, 2009, 1, 2, 3)));
}

TEST(DateTimeArithmetic, AddDaysAndSecondsCrossMonthYearAndLeapDay)
{
    DateTime value = Date(28, 2, 2008);
    ASSERT_TRUE(AddDays(value, 1));
    EXPECT_EQ(value, Date(29, 2, 2008));
    ASSERT_TRUE(AddDays(value, 1));
    EXPECT_EQ(value, Date(1, 3, 2008));
    ASSERT_TRUE(AddDays(value, -366));
    EXPECT_EQ(value, Date(1, 3, 2007));

    value = Date(31, 12, 2009, 23, 59, 30);
    ASSERT_TRUE(AddSeconds(value, 45));
    EXPECT_EQ(value, Date(1, 1, 2010, 0, 0, 15));
    ASSERT_TRUE(AddSeconds(value, -45));
    EXPECT_EQ(value, Date(31, 12, 2009, 23, 59, 30));
    ASSERT_TRUE(AddSeconds(value, 3 * 86400 + 1));
    EXPECT_EQ(value, Date(3, 1, 2010, 23, 59, 31));
}

TEST(DateTimeArithmetic, AddingIsUndoneBySubtractingOverManyDates)
{
    DateTime start = Date(1, 1, 1999, 12, 0, 0);
    for (long long n : {1LL, 59LL, 365LL, 1461LL, 36524LL, 146097LL}) {
        DateTime value = start;
        ASSERT_TRUE(AddDays(value, n));
        EXPECT_EQ(DaysBetween(start, value), n);
        ASSERT_TRUE(AddDays(value, -n));
        EXPECT_EQ(value, start);
    }
}

TEST(DateTimeArithmetic, BadRecordsAndHugeStepsAreRefusedUnchanged)
{
    DateTime invalid = Date(31, 2, 2009);
    EXPECT_FALSE(AddDays(invalid, 1));
    EXPECT_EQ(invalid, Date(31, 2, 2009));
    DateTime zero;
    EXPECT_FALSE(AddDays(zero, 1));
    DateTime value = Date(1, 1, 2009);
    EXPECT_FALSE(AddDays(value, 1LL << 40));
    EXPECT_FALSE(AddSeconds(value, 1LL << 62));
    EXPECT_FALSE(AddDays(value, -2009LL * 366));  // before the year 1
    DateTime last = Date(31, 12, 65535);
    EXPECT_FALSE(AddDays(last, 1));  // beyond the 16-bit year
    EXPECT_EQ(value, Date(1, 1, 2009));
    EXPECT_EQ(last, Date(31, 12, 65535));

    // Counting from a month outside 1..12 still ends and gives a number.
    DateTime wild = Date(40, 200, 65535);
    long long days = DaysBetween(Date(1, 1, 1), wild);
    EXPECT_GT(days, 0);
    EXPECT_GE(Weekday(wild), 0);
    EXPECT_LE(Weekday(wild), 6);
}

TEST(DateTimeClock, NowIsAValidRecordOfThisCentury)
{
    DateTime now = Now();
    EXPECT_TRUE(DateTimeValid(now));
    EXPECT_GE(now.year, 2020);
    EXPECT_LT(now.year, 2200);
    DateTime today = Today();
    EXPECT_EQ(today.hour + today.minute + today.second, 0);
    EXPECT_LE(std::abs(DaysBetween(today, now)), 1);
}

}  // namespace
}  // namespace kivrano
