// Date-time record: text forms, parsing and calendar arithmetic; see date_time.h.
#include "system/date_time.h"

#include "system/text.h"

#include <cstdio>
#include <ctime>

namespace kivrano {

namespace {

// Fills the three integers into a 64-byte buffer. Every format passed in fits that buffer for the
// field ranges of DateTime.
std::string Printf(const char* format, int a, int b, int c)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

bool IsLeapYear(long long year)
{
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonthOf(long long year, int month)
{
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        case 2: return IsLeapYear(year) ? 29 : 28;
        // Any month outside 4, 6, 9, 11 and 2, including out-of-range values such as 0, counts 31
        // days.
        default: return 31;
    }
}

// Days since 1 March of year 0 of the first of the month (proleptic Gregorian calendar).
long long DayNumberOfMonthStart(long long year, int month)
{
    // Clamping keeps shifted_month within 0..11 for month 0 or 13.
    if (month < 1)
        month = 1;
    if (month > 12)
        month = 12;
    // The computed year starts on 1 March, so the leap day falls on the last day of the year.
    // January and February therefore belong to the previous year. Flooring with y - 399 makes the
    // 400-year eras work for negative years too.
    long long y = month <= 2 ? year - 1 : year;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long year_of_era = y - era * 400;
    int shifted_month = month > 2 ? month - 3 : month + 9;
    // Cumulative days of the months counted from March: 0 gives 0, 1 gives 31, and 11 (February)
    // gives 337.
    long long day_of_year = (153 * shifted_month + 2) / 5;
    long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // For example, 1 March 2000 gives y = 2000, era = 5, year_of_era = 0 and day_of_era = 0, so
    // the result is 5 * 146097 = 730485.
    return era * 146097 + day_of_era;
}

// The day number of a date. The day counts from the first of its month even when it lies beyond
// the month's end, which is what walking month by month from one date to the other gives.
long long DayNumber(const DateTime& value)
{
    // Day 0 counts as the last day of the previous month.
    return DayNumberOfMonthStart(value.year, value.month) + value.day - 1;
}

void SetFromDayNumber(DateTime& value, long long day_number)
{
    // Floor division into eras of 146097 days, the inverse of DayNumberOfMonthStart.
    long long era = (day_number >= 0 ? day_number : day_number - 146096) / 146097;
    long long day_of_era = day_number - era * 146097;
    // Subtracting one day per 1460 and per 146096 days, and adding one per 36524, removes the leap
    // days before dividing by 365. This gives the year within the era.
    long long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    long long shifted_month = (5 * day_of_year + 2) / 153;
    int day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    // January and February belong to the computed year that started the previous March, so they
    // get one year added. For example, 730485 gives era 5, day_of_year 0 and shifted_month 0,
    // which is 1 March 2000. Only the date fields are set; the time fields keep their values.
    long long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    // Years outside 0..65535 wrap on this cast. AddDays detects that with its round trip.
    value.year = static_cast<std::uint16_t>(year);
    value.month = static_cast<std::uint8_t>(month);
    value.day = static_cast<std::uint8_t>(day);
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

int Digits(std::string_view text)
{
    return LenientInt(text);
}

// Years of two digits: 0..50 are 2000..2050, 51..99 are 1951..1999.
int ExpandYear(int year)
{
    if (year >= 100)
        return year;
    return year <= 50 ? 2000 + year : 1900 + year;
}

// Only the storage ranges are checked, so 31.02.2020 is stored as given; calendar validity is left
// to DateValid. On false, value is left unchanged.
bool StoreDate(DateTime& value, int day, int month, int year)
{
    if (day < 0 || day > 255 || month < 0 || month > 255 || year < 0 || year > 65535)
        return false;
    value.day = static_cast<std::uint8_t>(day);
    value.month = static_cast<std::uint8_t>(month);
    value.year = static_cast<std::uint16_t>(year);
    return true;
}

// Likewise, 25:00:00 is stored; TimeValid rejects it.
bool StoreTime(DateTime& value, int hour, int minute, int second)
{
    if (hour < 0 || hour > 255 || minute < 0 || minute > 255 || second < 0 || second > 255)
        return false;
    value.hour = static_cast<std::uint8_t>(hour);
    value.minute = static_cast<std::uint8_t>(minute);
    value.second = static_cast<std::uint8_t>(second);
    return true;
}

// DD, MM and YY or YYYY packed without separators.
bool ParsePackedDate(std::string_view text, DateTime& value)
{
    if (!AllDigits(text))
        return false;
    // Six digits are DDMMYY, with the same 50 pivot as ExpandYear.
    if (text.size() == 6) {
        int year = Digits(text.substr(4, 2));
        return StoreDate(value, Digits(text.substr(0, 2)), Digits(text.substr(2, 2)),
                         year <= 50 ? 2000 + year : 1900 + year);
    }
    if (text.size() == 8) {
        int last_four = Digits(text.substr(4, 4));
        // For example, "20240315" has last four digits 0315 = 315, so it is read as 15.03.2024,
        // while "15032024" has 2024 and is read as DDMMYYYY.
        if (last_four < 1900)  // the text is YYYYMMDD
            return StoreDate(value, Digits(text.substr(6, 2)), Digits(text.substr(4, 2)),
                             Digits(text.substr(0, 4)));
        return StoreDate(value, Digits(text.substr(0, 2)), Digits(text.substr(2, 2)), last_four);
    }
    return false;
}

}  // namespace

DateTime Now()
{
    return LocalDateTime(std::time(nullptr));
}

DateTime LocalDateTime(long long seconds_since_epoch)
{
    std::time_t time = static_cast<std::time_t>(seconds_since_epoch);
    std::tm local{};
    // localtime_r fills the caller's struct instead of shared static storage. On failure the
    // all-zero record comes back.
    if (localtime_r(&time, &local) == nullptr)
        return DateTime{};
    DateTime value;
    value.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    value.month = static_cast<std::uint8_t>(local.tm_mon + 1);
    value.day = static_cast<std::uint8_t>(local.tm_mday);
    value.hour = static_cast<std::uint8_t>(local.tm_hour);
    value.minute = static_cast<std::uint8_t>(local.tm_min);
    // A leap second (60) is kept as the last second of the minute.
    value.second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    return value;
}

DateTime Today()
{
    DateTime value = Now();
    value.hour = value.minute = value.second = 0;
    return value;
}

std::array<std::uint8_t, 4> DateRecord(const DateTime& date)
{
    // The year goes little-endian into the first two bytes, followed by month and day. For
    // example, 2024 = 7 * 256 + 232 gives the bytes 232, 7.
    return {static_cast<std::uint8_t>(date.year & 0xFF), static_cast<std::uint8_t>(date.year >> 8),
            date.month, date.day};
}

DateTime DateFromRecord(const std::array<std::uint8_t, 4>& record)
{
    DateTime value;
    // Inverse of DateRecord. The time fields keep their defaults.
    value.year = static_cast<std::uint16_t>(record[0] | (record[1] << 8));
    value.month = record[2];
    value.day = record[3];
    return value;
}

std::string FormatDate(const DateTime& value)
{
    // Year 0 marks an empty date. The placeholder has the same width, 10 characters, as a
    // formatted date.
    if (value.year == 0)
        return "__.__.____";
    return Printf("%02i.%02i.%04i", value.day, value.month, value.year);
}

std::string FormatTime(const DateTime& value)
{
    return Printf("%02i:%02i:%02i", value.hour, value.minute, value.second);
}

std::string FormatDateTime(const DateTime& value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%10s  %8s", FormatDate(value).c_str(),
                  FormatTime(value).c_str());
    return buffer;
}

std::string FormatDDMMYYYY(const DateTime& value)
{
    return Printf("%02i%02i%04i", value.day, value.month, value.year);
}

std::string FormatDDMMYY(const DateTime& value)
{
    // For example, 1999 gives 99 and 2024 gives 24.
    int year = value.year >= 2000 ? value.year - 2000 : value.year - 1900;
    return Printf("%02i%02i%02i", value.day, value.month, year);
}

std::string FormatYYYYMMDD(const DateTime& value)
{
    return Printf("%04i%02i%02i", value.year, value.month, value.day);
}

std::string FormatHHMMSS(const DateTime& value)
{
    return Printf("%02i%02i%02i", value.hour, value.minute, value.second);
}

std::string FormatDDMMYYYYhhmmss(const DateTime& value)
{
    return FormatDDMMYYYY(value) + FormatHHMMSS(value);
}

std::string FormatDDMMYYhhmmss(const DateTime& value)
{
    return FormatDDMMYY(value) + FormatHHMMSS(value);
}

std::string FormatYYYYMMDDhhmmss(const DateTime& value)
{
    return FormatYYYYMMDD(value) + FormatHHMMSS(value);
}

bool ParseDate(std::string_view input, DateTime& value)
{
    std::string text(input);
    Trim(text);
    std::size_t first_dot = text.find('.');
    std::size_t second_dot =
        first_dot == std::string::npos ? std::string::npos : text.find('.', first_dot + 1);
    bool two_dots =
        second_dot != std::string::npos && text.find('.', second_dot + 1) == std::string::npos;
    // Exactly two dots: day, month and year are read leniently, and a two-digit year is expanded,
    // so "1.3.24" is 01.03.2024.
    if (two_dots) {
        std::string_view view(text);
        int day = Digits(view.substr(0, first_dot));
        int month = Digits(view.substr(first_dot + 1, second_dot - first_dot - 1));
        int year = Digits(view.substr(second_dot + 1));
        // An all-zero date is stored as the empty date directly, because ExpandYear would turn
        // year 0 into 2000.
        if (day == 0 && month == 0 && year == 0)
            return StoreDate(value, 0, 0, 0);
        return StoreDate(value, day, month, ExpandYear(year));
    }
    // A single-digit day gets its leading zero, so "1/03/2024" is handled like "01/03/2024".
    if (text.size() == 9)
        text.insert(text.begin(), '0');
    if (text.size() == 10) {
        std::string_view view(text);
        // With ten characters, the separators at positions 2 and 5 may be any characters; only the
        // digit groups are checked.
        if (!AllDigits(view.substr(0, 2)) || !AllDigits(view.substr(3, 2)) ||
            !AllDigits(view.substr(6, 4)))
            return false;
        return StoreDate(value, Digits(view.substr(0, 2)), Digits(view.substr(3, 2)),
                         Digits(view.substr(6, 4)));
    }
    return ParsePackedDate(text, value);
}

bool ParseTime(std::string_view input, DateTime& value)
{
    std::string text(input);
    Trim(text);
    std::size_t first = text.find(':');
    std::size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
    // Exactly two colons: H:M:S, read leniently. Otherwise only six packed digits are accepted, so
    // "10:00" fails.
    if (second != std::string::npos && text.find(':', second + 1) == std::string::npos) {
        std::string_view view(text);
        return StoreTime(value, Digits(view.substr(0, first)),
                         Digits(view.substr(first + 1, second - first - 1)),
                         Digits(view.substr(second + 1)));
    }
    if (text.size() == 6 && AllDigits(text)) {
        std::string_view view(text);
        return StoreTime(value, Digits(view.substr(0, 2)), Digits(view.substr(2, 2)),
                         Digits(view.substr(4, 2)));
    }
    return false;
}

bool ParseDateTime(std::string_view input, DateTime& value)
{
    std::string text(input);
    Trim(text);
    DateTime parsed;
    bool understood;
    // A length of 12 or 14 means packed text: the last six characters are HHMMSS, and everything
    // before them goes to ParseDate's packed forms.
    if (text.size() == 12 || text.size() == 14) {
        std::size_t date_length = text.size() - 6;
        understood = ParseDate(std::string_view(text).substr(0, date_length), parsed) &&
                     ParseTime(std::string_view(text).substr(date_length), parsed);
    } else {
        // Split at the first blank that follows a non-blank.
        std::size_t split = text.find_first_of(" \t");
        understood = split != std::string::npos &&
                     ParseDate(std::string_view(text).substr(0, split), parsed) &&
                     ParseTime(std::string_view(text).substr(split + 1), parsed);
    }
    // Parsing goes into a temporary, so a half-understood input leaves no partial fields behind.
    // Any failure resets value to the zero record.
    value = understood ? parsed : DateTime{};
    return understood;
}

long long DaysBetween(const DateTime& a, const DateTime& b)
{
    // Positive when b lies after a. The time of day is ignored.
    return DayNumber(b) - DayNumber(a);
}

long long SecondsBetween(const DateTime& a, const DateTime& b)
{
    long long time_a = a.hour * 3600LL + a.minute * 60LL + a.second;
    long long time_b = b.hour * 3600LL + b.minute * 60LL + b.second;
    // For example, a = day 1 23:00 and b = day 2 01:00 give 86400 + 3600 - 82800 = 7200.
    return DaysBetween(a, b) * 86400 + time_b - time_a;
}

bool AddDays(DateTime& value, long long n)
{
    // An invalid date, including the empty 00.00.0000, is refused before any arithmetic.
    if (value.month < 1 || value.month > 12 || value.day < 1 || value.day > DaysInMonth(value))
        return false;
    // The limit keeps the target day number far from overflow, and beyond it no year could fit 16
    // bits anyway. On failure, value is left unchanged.
    constexpr long long kMaxDays = 65536LL * 366;
    if (n > kMaxDays || n < -kMaxDays)
        return false;
    DateTime moved = value;
    long long target = DayNumber(value) + n;
    SetFromDayNumber(moved, target);
    if (DayNumber(moved) != target || moved.year < 1)
        return false;  // the year left 1..65535 and was cut on storing
    value = moved;
    return true;
}

bool AddSeconds(DateTime& value, long long n)
{
    constexpr long long kMaxSeconds = 65536LL * 366 * 86400;
    if (n > kMaxSeconds || n < -kMaxSeconds)
        return false;
    long long total = value.hour * 3600LL + value.minute * 60LL + value.second + n;
    // Floor division for negative totals. For example, total = -1 gives days = -1 and rest =
    // 86399, which is 23:59:59 on the previous day.
    long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    long long rest = total - days * 86400;
    DateTime moved = value;
    // The date goes through AddDays only when a day is crossed, so a move within the same day does
    // not check the date.
    if (days != 0 && !AddDays(moved, days))
        return false;
    moved.hour = static_cast<std::uint8_t>(rest / 3600);
    moved.minute = static_cast<std::uint8_t>(rest / 60 % 60);
    moved.second = static_cast<std::uint8_t>(rest % 60);
    value = moved;
    return true;
}

int DaysInMonth(const DateTime& value)
{
    return DaysInMonthOf(value.year, value.month);
}

int Weekday(const DateTime& value)
{
    DateTime monday;
    monday.year = 2005;
    monday.month = 9;
    monday.day = 19;
    // 0 is the weekday of 19.09.2005, counting up by one per day. C++'s % keeps the sign, so
    // 18.09.2005 gives -1, which is corrected to 6.
    long long days = DaysBetween(monday, value) % 7;
    return static_cast<int>(days < 0 ? days + 7 : days);
}

bool DateValid(const DateTime& value)
{
    // The empty all-zero date counts as valid.
    if (value.year == 0 && value.month == 0 && value.day == 0)
        return true;
    return value.month >= 1 && value.month <= 12 && value.day >= 1 &&
           value.day <= DaysInMonth(value);
}

bool TimeValid(const DateTime& value)
{
    // Second 60 is refused, which matches LocalDateTime's folding of leap seconds to 59.
    return value.hour < 24 && value.minute < 60 && value.second < 60;
}

bool DateTimeValid(const DateTime& value)
{
    return DateValid(value) && TimeValid(value);
}

}  // namespace kivrano
