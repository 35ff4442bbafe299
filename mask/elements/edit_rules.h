// Input rules of the edit element kinds: which typed characters a field accepts, how its text is
// rewritten from its value when the field is left, and the range check with its message. Plain
// C++ so that the mask fields and the table cell editors share one set of rules.
#pragma once

#include <string>

namespace kivrano {

// The edit kinds, numbered as the element kind codes of the mask language.
enum class EditKind { Text = 0, Int = 1, Dec = 2, Date = 3, Time = 4, Bet = 5, Frei = 6 };

// True for the kinds that hold a value with a range or a validity check.
bool IsValueKind(EditKind kind);

// The character the field stores for `typed` when it replaces [selStart, selEnd) of `text`, after
// the kind's mapping (a ',' typed into an EDITDEC becomes '.', a '.' typed into an EDITBET ','),
// or '\0' when the kind drops it because the text would become invalid. Positions outside the
// text are clamped. Backspace (8) is always accepted.
char FilterTypedChar(EditKind kind, const std::string& text, int selStart, int selEnd, char typed,
                     bool readOnly);

// True when every character of `text` is allowed for the kind (the check a paste goes through).
bool TextAllowed(EditKind kind, const std::string& text, bool readOnly);

// Value reading: leading digits after an optional '-' (an EDITINT), and the decimal value of an
// EDITDEC text with ',' read as '.'.
int ReadIntValue(const std::string& text);
double ReadDecValue(const std::string& text);

// The text of an EDITINT value ("%i") and of an EDITDEC value: fixed point with `komma` decimal
// places, six when `komma` is negative.
std::string FormatIntValue(int value);
std::string FormatDecValue(double value, int komma);

// The text a value kind shows after it was left, made from its value. Date, time and amount use
// the German notations; an unreadable date becomes "__.__.____". Text kinds return `text`.
std::string ReformatOnLeave(EditKind kind, const std::string& text, int komma);

// True when the value of the field passes its check: a number within [minimum, maximum] (only when
// minimum < maximum), a valid date or time. Text kinds always pass.
bool ValueInRange(EditKind kind, const std::string& text, double minimum, double maximum);

// The message shown when a value fails the check: "Außerhalb des Gültigkeitsbereichs !" and, for
// EDITINT and EDITDEC with a range, a second line with the limits.
std::string RangeMessage(EditKind kind, double minimum, double maximum, int komma);

// The text a field of the kind starts with ("__.__.____", "00:00:00", "0,00" or empty).
std::string InitialEditText(EditKind kind);

}  // namespace kivrano
