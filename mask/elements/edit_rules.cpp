// Input rules of the edit element kinds (see edit_rules.h).
#include "mask/elements/edit_rules.h"

#include "mask/elements/value_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kivrano {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

bool IsValueKind(EditKind kind)
{
    return kind != EditKind::Text && kind != EditKind::Frei;
}

bool TextAllowed(EditKind kind, const std::string& text, bool readOnly)
{
    switch (kind) {
    case EditKind::Int:
        return OnlyChars(text, "-") && MinusOnlyFirst(text);
    case EditKind::Dec:
        return OnlyChars(text, "-.") && MinusOnlyFirst(text) &&
               std::count(text.begin(), text.end(), '.') <= 1;
    case EditKind::Date:
        return OnlyChars(text, ".");
    case EditKind::Time:
        return OnlyChars(text, ":");
    case EditKind::Bet:
        return !readOnly && OnlyChars(text, "-,") && MinusOnlyFirst(text) &&
               std::count(text.begin(), text.end(), ',') <= 1;
    case EditKind::Text:
    case EditKind::Frei:
        return true;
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
    std::string copy = text;
    std::replace(copy.begin(), copy.end(), ',', '.');
    return std::strtod(copy.c_str(), nullptr);
}

std::string FormatIntValue(int value)
{
    return std::to_string(value);
}

std::string FormatDecValue(double value, int komma)
{
    char buffer[400];
    if (komma < 0)
        std::snprintf(buffer, sizeof buffer, "%lf", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.*lf", std::min(komma, 15), value);
    return buffer;
}

std::string ReformatOnLeave(EditKind kind, const std::string& text, int komma)
{
    switch (kind) {
    case EditKind::Int:
        return FormatIntValue(ReadIntValue(text));
    case EditKind::Dec:
        return FormatDecValue(ReadDecValue(text), komma);
    case EditKind::Date:
        return ReformatDateText(text);
    case EditKind::Time:
        return ReformatTimeText(text);
    case EditKind::Bet:
        return ReformatAmountText(text);
    case EditKind::Text:
    case EditKind::Frei:
        break;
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
    case EditKind::Date:
        return DateTextValid(text);
    case EditKind::Time:
        return TimeTextValid(text);
    case EditKind::Text:
    case EditKind::Frei:
        break;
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
        message += "\n" + FormatDecValue(minimum, komma) + "  ...  " +
                   FormatDecValue(maximum, komma);
    }
    return message;
}

std::string InitialEditText(EditKind kind)
{
    switch (kind) {
    case EditKind::Date:
        return "__.__.____";
    case EditKind::Time:
        return "00:00:00";
    case EditKind::Bet:
        return "0,00";
    default:
        return {};
    }
}

}  // namespace kivrano
