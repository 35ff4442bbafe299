// Input rules of the edit element kinds: which typed characters a field accepts, how its text is
// rewritten from its value when the field is left, and the range check with its message. Plain
// C++ so that the mask fields and the table cell editors share one set of rules.
#pragma once

#include "mask/lang/mask_types.h"

#include <string>

namespace kivrano {

// The edit kinds: what an edit field holds and how it is typed.
enum class EditKind { Text, Int, Dec, Date, Time, Bet, Frei };

// The edit kind of an element kind; Text for the kinds that are no edit field.
EditKind EditKindOf(ElementKind kind);

// True for the kinds that hold a value with a range or a validity check.
bool IsValueKind(EditKind kind);

// The character the field stores for `typed` when it replaces [selStart, selEnd) of `text`, after
// the kind's mapping (a ',' typed into an EDITDEC becomes '.', a '.' typed into an EDITBET ','),
// or '\0' when the kind drops it: the character is not one the kind takes from the keyboard, or
// the text would hold what the field may not (see TextAllowed). Positions outside the
// text are clamped. Backspace (8) is always accepted.
char FilterTypedChar(EditKind kind, const std::string& text, int selStart, int selEnd, char typed,
                     bool readOnly);

// True when the field of the kind may hold `text` (the check a paste goes through): besides what
// can be typed, the '_' places of an empty date and the thousands points of a formatted amount.
bool TextAllowed(EditKind kind, const std::string& text, bool readOnly);

// Value reading: leading digits after an optional '-' (an EDITINT), and the decimal value of an
// EDITDEC text with ',' read as '.'. Both are read without the process locale; text that does
// not start with a number reads as 0.
int ReadIntValue(const std::string& text);
double ReadDecValue(const std::string& text);

// The text of an EDITINT value ("%i") and of an EDITDEC value: fixed point with `komma` decimal
// places, six when `komma` is negative, always with '.' whatever the process locale.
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
