// The date-time record with its German text forms, parsing and calendar arithmetic.
// Every operation accepts any field values: out-of-range records give defined results and never
// loop or overflow.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivrano {

struct DateTime {
    std::uint16_t year = 0;
    std::uint8_t month = 0;  // 1..12
    std::uint8_t day = 0;    // 1..31
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The local clock; Today is its date with the time of day zero.
DateTime Now();
DateTime Today();
// A time of the system clock (seconds since 1970) as local date and time.
DateTime LocalDateTime(long long seconds_since_epoch);

// The four-byte date record (year little-endian, month, day) as stored in lastupdate.txt.
std::array<std::uint8_t, 4> DateRecord(const DateTime& date);
DateTime DateFromRecord(const std::array<std::uint8_t, 4>& record);

// Text forms. FormatDate gives "__.__.____" when the year is 0.
std::string FormatDate(const DateTime& value);      // DD.MM.YYYY
std::string FormatTime(const DateTime& value);      // hh:mm:ss
std::string FormatDateTime(const DateTime& value);  // "%10s  %8s" of the two
std::string FormatDDMMYYYY(const DateTime& value);
std::string FormatDDMMYY(const DateTime& value);  // year - 2000, before 2000 year - 1900
std::string FormatYYYYMMDD(const DateTime& value);
std::string FormatHHMMSS(const DateTime& value);
std::string FormatDDMMYYYYhhmmss(const DateTime& value);
std::string FormatDDMMYYhhmmss(const DateTime& value);
std::string FormatYYYYMMDDhhmmss(const DateTime& value);  // sort key of file listings

// Parsing sets only the date part (ParseDate) or the time part (ParseTime) of the record and
// returns true when the text was understood; on false the record is left as it was, except that
// ParseDateTime clears it.
bool ParseDate(std::string_view text, DateTime& value);
bool ParseTime(std::string_view text, DateTime& value);
bool ParseDateTime(std::string_view text, DateTime& value);

// Days from a to b (negative when b is earlier); the times of day do not count.
long long DaysBetween(const DateTime& a, const DateTime& b);
// DaysBetween * 86400 plus the difference of the times of day.
long long SecondsBetween(const DateTime& a, const DateTime& b);

// Move the record by n seconds or days (n may be negative). A record whose date is not a valid
// calendar date, or a result outside the years 1..65535, leaves the record unchanged and gives
// false.
bool AddSeconds(DateTime& value, long long n);
bool AddDays(DateTime& value, long long n);

// 28..31 for the record's month and year (31 for a month outside 1..12).
int DaysInMonth(const DateTime& value);
// 0 for Monday .. 6 for Sunday.
int Weekday(const DateTime& value);

bool DateValid(const DateTime& value);  // an all-zero date is valid
bool TimeValid(const DateTime& value);
bool DateTimeValid(const DateTime& value);

}  // namespace kivrano
