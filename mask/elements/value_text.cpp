// German date, time and amount texts of the edit fields (see value_text.h), on the date, time
// and amount types of the system library.
#include "mask/elements/value_text.h"

#include "system/amount.h"
#include "system/date_time.h"

namespace kivrano {

namespace {

// An empty field and the placeholder of an empty date both stand for "no date".
bool IsEmptyDateText(const std::string& text)
{
    return text.find_first_not_of(" \t_.") == std::string::npos;
}

}  // namespace

std::string ReformatDateText(const std::string& text)
{
    DateTime date;
    if (IsEmptyDateText(text) || !ParseDate(text, date))
        return FormatDate(DateTime{});
    return FormatDate(date);
}

bool DateTextValid(const std::string& text)
{
    if (IsEmptyDateText(text))
        return true;
    DateTime date;
    return ParseDate(text, date) && DateValid(date);
}

std::string ReformatTimeText(const std::string& text)
{
    DateTime time;
    if (!ParseTime(text, time))
        time = DateTime{};
    return FormatTime(time);
}

bool TimeTextValid(const std::string& text)
{
    DateTime time;
    return ParseTime(text, time) && TimeValid(time);
}

std::string ReformatAmountText(const std::string& text)
{
    return FormatAmount(ParseAmount(text));
}

double AmountTextValue(const std::string& text)
{
    return AmountToDouble(ParseAmount(text));
}

}  // namespace kivrano
