// The German date, time and amount texts of the edit fields: reading a field's text as a value,
// checking it and writing it back in its normal form.
#pragma once

#include <string>

namespace kivrano {

// "dd.mm.yyyy" of the date the text stands for, "__.__.____" when it cannot be read or is empty.
std::string ReformatDateText(const std::string& text);
// True when the text is an empty date or a date that exists.
bool DateTextValid(const std::string& text);

// "hh:mm:ss" of the time the text stands for, "00:00:00" when it cannot be read.
std::string ReformatTimeText(const std::string& text);
// True when the text reads as a time of day.
bool TimeTextValid(const std::string& text);

// The amount in German notation ("1.234,50"), and its value as a double.
std::string ReformatAmountText(const std::string& text);
double AmountTextValue(const std::string& text);

}  // namespace kivrano
