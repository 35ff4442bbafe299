// Input rules of the edit element kinds (see edit_rules.h).
#include "mask/elements/edit_rules.h"

#include "mask/elements/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kivrano {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A '-' is allowed only as the first character.
bool MinusOnlyFirst(const std::string& text)
{
    return text.find('-', 1) == std::string::npos;
}

bool OnlyChars(const std::string& text, const char* extra)
{
    return std::all_of(text.begin(), text.end(), [extra](char c) {
        return IsDigit(c) || (c != '\0' && std::char_traits<char>::find(
                                               extra, std::char_traits<char>::length(extra), c));
    });
}

}  // namespace

EditKind EditKindOf(ElementKind kind)
{
    switch (kind) {
        case ElementKind::EditInt: return EditKind::Int;
        case ElementKind::EditDec: return EditKind::Dec;
        case ElementKind::EditDate: return EditKind::Date;
        case ElementKind::EditTime: return EditKind::Time;
        case ElementKind::EditBet: return EditKind::Bet;
        case ElementKind::EditFrei: return EditKind::Frei;
        default: return EditKind::Text;
    }
}

bool IsValueKind(EditKind kind)
{
    return kind != EditKind::Text && kind != EditKind::Frei;
}

bool TextAllowed(EditKind kind, const std::string& text, bool readOnly)
{
    switch (kind) {
        case EditKind::Int: return OnlyChars(text, "-") && MinusOnlyFirst(text);
        case EditKind::Dec:
            return OnlyChars(text, "-.") && MinusOnlyFirst(text) &&
                   std::count(text.begin(), text.end(), '.') <= 1;
        case EditKind::Date: return OnlyChars(text, "._");  // '_' marks the places of an empty date
        case EditKind::Time: return OnlyChars(text, ":");
        case EditKind::Bet:  // '.' groups the thousands of a formatted amount
            return !readOnly && OnlyChars(text, "-,.") && MinusOnlyFirst(text) &&
                   std::count(text.begin(), text.end(), ',') <= 1;
        case EditKind::Text:
        case EditKind::Frei: return true;
    }
    return true;
}

bool TypedCharAllowed(EditKind kind, char typed)
{
    switch (kind) {
        case EditKind::Int: return IsDigit(typed) || typed == '-';
        case EditKind::Dec: return IsDigit(typed) || typed == '-' || typed == '.';
        case EditKind::Date: return IsDigit(typed) || typed == '.';
        case EditKind::Time: return IsDigit(typed) || typed == ':';
        case EditKind::Bet: return IsDigit(typed) || typed == '-' || typed == ',';
        case EditKind::Text:
        case EditKind::Frei: return true;
    }
    return true;
}

char FilterTypedChar(EditKind kind, const std::string& text, int selStart, int selEnd, char typed,
                     bool readOnly)
{
    if (typed == '\b')
        return typed;
    if (kind == EditKind::Dec && typed == ',')
        typed = '.';
    if (kind == EditKind::Bet && typed == '.')
        typed = ',';
    if (!TypedCharAllowed(kind, typed))
        return '\0';
    const int size = static_cast<int>(text.size());
    int from = std::clamp(std::min(selStart, selEnd), 0, size);
    int to = std::clamp(std::max(selStart, selEnd), 0, size);
    std::string after(text.begin(), text.begin() + from);
    after.push_back(typed);
    after.append(text.begin() + to, text.end());
    return TextAllowed(kind, after, readOnly) ? typed : '\0';
}

int ReadIntValue(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483647LL)  // saturate instead of overflowing on long digit runs
            value = 2147483647LL + (negative ? 1 : 0);
    }
    return static_cast<int>(negative ? -value : value);
}

double ReadDecValue(const std::string& text)
{
    // Read without the process locale: a German locale must not turn "3.50" into 3.
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return 0.0;
    std::string copy = text.substr(begin);
    std::replace(copy.begin(), copy.end(), ',', '.');
    if (copy[0] == '+')
        copy.erase(0, 1);
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(copy.data(), copy.data() + copy.size(), value, std::chars_format::fixed);
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;  // no number, or one beyond the range of a double
    return value;
}

std::string FormatIntValue(int value)
{
    return std::to_string(value);
}

std::string FormatDecValue(double value, int komma)
{
    // Written without the process locale, always with '.' as the decimal point.
    const int places = komma < 0 ? 6 : std::min(komma, 15);
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    if (error != std::errc())
        return "0";
    return std::string(buffer, end);
}

std::string ReformatOnLeave(EditKind kind, const std::string& text, int komma)
{
    switch (kind) {
        case EditKind::Int: return FormatIntValue(ReadIntValue(text));
        case EditKind::Dec: return FormatDecValue(ReadDecValue(text), komma);
        case EditKind::Date: return ReformatDateText(text);
        case EditKind::Time: return ReformatTimeText(text);
        case EditKind::Bet: return ReformatAmountText(text);
        case EditKind::Text:
        case EditKind::Frei: break;
    }
    return text;
}

bool ValueInRange(EditKind kind, const std::string& text, double minimum, double maximum)
{
    const bool ranged = minimum < maximum;
    switch (kind) {
        case EditKind::Int: {
            int value = ReadIntValue(text);
            return !ranged || (value >= minimum && value <= maximum);
        }
        case EditKind::Dec: {
            double value = ReadDecValue(text);
            return !ranged || (value >= minimum && value <= maximum);
        }
        case EditKind::Bet: {
            double value = AmountTextValue(text);
            return !ranged || (value >= minimum && value <= maximum);
        }
        case EditKind::Date: return DateTextValid(text);
        case EditKind::Time: return TimeTextValid(text);
        case EditKind::Text:
        case EditKind::Frei: break;
    }
    return true;
}

std::string RangeMessage(EditKind kind, double minimum, double maximum, int komma)
{
    std::string message = "Außerhalb des Gültigkeitsbereichs !";
    if (kind == EditKind::Int) {
        message += "\n" + FormatIntValue(static_cast<int>(minimum)) + "  ...  " +
                   FormatIntValue(static_cast<int>(maximum));
    } else if (kind == EditKind::Dec) {
        message +=
            "\n" + FormatDecValue(minimum, komma) + "  ...  " + FormatDecValue(maximum, komma);
    }
    return message;
}

std::string InitialEditText(EditKind kind)
{
    switch (kind) {
        case EditKind::Date: return "__.__.____";
        case EditKind::Time: return "00:00:00";
        case EditKind::Bet: return "0,00";
        default: return {};
    }
}

}  // namespace kivrano
