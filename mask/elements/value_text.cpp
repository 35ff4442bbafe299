// German date, time and amount texts of the edit fields (see value_text.h).
#include "mask/elements/value_text.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kivrano {

namespace {

struct Date {
    int year = 0, month = 0, day = 0;
    bool empty() const { return year == 0 && month == 0 && day == 0; }
};

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int Number(std::string_view text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        if (value < 100000000)
            value = value * 10 + (c - '0');
    }
    return value;
}

int CenturyYear(int year)
{
    if (year >= 100)
        return year;
    return year <= 50 ? 2000 + year : 1900 + year;
}

bool ParseDateText(const std::string& raw, Date& date)
{
    std::string text = Trimmed(raw);
    if (text.empty() || text == "__.__.____") {
        date = {};
        return true;
    }
    size_t first = text.find('.');
    size_t second = first == std::string::npos ? first : text.find('.', first + 1);
    if (second != std::string::npos && text.find('.', second + 1) == std::string::npos) {
        std::string_view view(text);
        date.day = Number(view.substr(0, first));
        date.month = Number(view.substr(first + 1, second - first - 1));
        date.year = Number(view.substr(second + 1));
        if (!date.empty())
            date.year = CenturyYear(date.year);
        return true;
    }
    if (text.size() == 9)
        text = "0" + text;
    std::string_view view(text);
    switch (text.size()) {
    case 6:
        date = {CenturyYear(Number(view.substr(4, 2))), Number(view.substr(2, 2)),
                Number(view.substr(0, 2))};
        return true;
    case 8:
        date = {Number(view.substr(4, 4)), Number(view.substr(2, 2)), Number(view.substr(0, 2))};
        if (date.year < 1900)
            date = {Number(view.substr(0, 4)), Number(view.substr(4, 2)),
                    Number(view.substr(6, 2))};
        return true;
    case 10:
        date = {Number(view.substr(6, 4)), Number(view.substr(3, 2)), Number(view.substr(0, 2))};
        return true;
    default:
        return false;
    }
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

bool DateExists(const Date& date)
{
    if (date.empty())
        return true;
    return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month) && date.year <= 9999;
}

bool ParseTimeText(const std::string& raw, int& hour, int& minute, int& second)
{
    std::string text = Trimmed(raw);
    size_t first = text.find(':');
    size_t last = first == std::string::npos ? first : text.find(':', first + 1);
    std::string_view view(text);
    if (last != std::string::npos && text.find(':', last + 1) == std::string::npos) {
        hour = Number(view.substr(0, first));
        minute = Number(view.substr(first + 1, last - first - 1));
        second = Number(view.substr(last + 1));
        return true;
    }
    if (text.size() == 6) {
        hour = Number(view.substr(0, 2));
        minute = Number(view.substr(2, 2));
        second = Number(view.substr(4, 2));
        return true;
    }
    return false;
}

// Cents of an amount text: the last '.' or ',' separates the cents, other '.' are ignored.
long long AmountCents(const std::string& raw)
{
    std::string text = Trimmed(raw);
    bool negative = !text.empty() && text[0] == '-';
    size_t separator = text.find_last_of(".,");
    std::string unitsPart = separator == std::string::npos ? text : text.substr(0, separator);
    std::string centsPart = separator == std::string::npos ? "" : text.substr(separator + 1);
    long long units = 0;
    for (char c : unitsPart) {
        if (c >= '0' && c <= '9' && units < 100000000000LL)
            units = units * 10 + (c - '0');
    }
    int cents = 0;
    int digits = 0;
    for (char c : centsPart) {
        if (c < '0' || c > '9' || digits == 2)
            break;
        cents = cents * 10 + (c - '0');
        ++digits;
    }
    if (digits == 1)
        cents *= 10;
    long long total = units * 100 + cents;
    return negative ? -total : total;
}

}  // namespace

std::string ReformatDateText(const std::string& text)
{
    Date date;
    if (!ParseDateText(text, date) || date.empty())
        return "__.__.____";
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02i.%02i.%04i", date.day, date.month, date.year);
    return buffer;
}

bool DateTextValid(const std::string& text)
{
    Date date;
    return ParseDateText(text, date) && DateExists(date);
}

std::string ReformatTimeText(const std::string& text)
{
    int hour = 0, minute = 0, second = 0;
    if (!ParseTimeText(text, hour, minute, second))
        hour = minute = second = 0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02i:%02i:%02i", hour, minute, second);
    return buffer;
}

bool TimeTextValid(const std::string& text)
{
    int hour = 0, minute = 0, second = 0;
    return ParseTimeText(text, hour, minute, second) && hour < 24 && minute < 60 && second < 60;
}

std::string ReformatAmountText(const std::string& text)
{
    long long cents = AmountCents(text);
    if (cents == 0)
        return "0,00";
    bool negative = cents < 0;
    if (negative)
        cents = -cents;
    std::string units = std::to_string(cents / 100);
    for (int at = static_cast<int>(units.size()) - 3; at > 0; at -= 3)
        units.insert(static_cast<size_t>(at), ".");
    char tail[8];
    std::snprintf(tail, sizeof tail, ",%02i", static_cast<int>(cents % 100));
    return (negative ? "-" : "") + units + tail;
}

double AmountTextValue(const std::string& text)
{
    return static_cast<double>(AmountCents(text)) / 100.0;
}

}  // namespace kivrano
