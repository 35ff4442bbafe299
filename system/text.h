// Small text helpers: trimming, quotes, upper-casing, replacing, hexadecimal and lenient
// numbers, bounded copies. Texts are UTF-8 unless a function says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivrano {

// Removes blanks and tabs at both ends, in place.
void Trim(std::string& text);

// Trim, then every run of blanks inside becomes a single blank.
void TrimCollapse(std::string& text);

// A text beginning with "'" loses it and ends at the next "'"; a final "'" is removed.
void StripQuotes(std::string& text);

// Works on 8-bit Windows-1252 text: the two-byte UTF-8 forms of Ä Ö Ü ä ö ü ß that slipped into
// such a text become the single Windows-1252 characters.
void FixUtf8Umlauts(std::string& bytes);

// Upper-cases ASCII letters and maps ä, ö, ü to Ä, Ö, Ü; other characters stay.
std::string UpperGerman(std::string_view text);

// Upper-cases ASCII letters only.
std::string UpperAscii(std::string_view text);

// Every occurrence of find replaced by replace; the result is cut to 2999 bytes (never inside a
// character). An empty find gives the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replace);

// A UTF-16 text as UTF-8, cut to 999 characters and trimmed; the text "null" becomes empty.
// Unpaired surrogates become '?'.
std::string WideToAnsi(std::u16string_view wide);

// Value of a hex digit (0-9, a-f, A-F), or -1 for any other character.
int HexDigit(char c);

// Hexadecimal number of the hex digits of the text (upper or lower case, other characters
// skipped). Digits beyond 32 bits shift the oldest ones out.
std::uint32_t HexValue(std::string_view text);

// The byte of the first two characters read as hex digits (a non-digit counts 0); 0 for a text
// shorter than two characters.
int HexByte(std::string_view text);

// x + 0.5 for x >= 0, x - 0.5 below 0, truncated; NaN gives 0 and values beyond the 64-bit range
// give its ends.
std::int64_t RoundHalfAway(double x);

// Copies at most size - 1 bytes of text into target (never splitting a UTF-8 character) and
// zeroes the rest of the target. Returns true when the text was cut. size 0 writes nothing.
bool BoundedCopy(char* target, std::size_t size, std::string_view text);

// Lenient integer: leading blanks and tabs skipped, an optional sign, then the digits up to the
// first other character; no digits give 0; values beyond the int range give its ends.
int LenientInt(std::string_view text);

// Lenient decimal number with '.' as decimal point (no exponent); no digits give 0.
double LenientDouble(std::string_view text);

// The text of a number rounded to exactly one decimal, with a point, whatever the process locale
// says.
std::string FormatOneDecimal(double value);

// A number in general notation with at most significant_digits digits (1 to 17, 6 by default),
// trailing zeros dropped, always with a point, whatever the process locale or the C++ global
// locale say; not finite gives "0".
std::string FormatDecimal(double value, int significant_digits = 6);

}  // namespace kivrano
