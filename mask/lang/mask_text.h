// Text rules of the mask language: trimming, tokens and words, numbers, quoted texts, character
// codes written as (CHR n), and the Windows-1252 text of .msk files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivrano::masktext {

// Without blanks and tabs at both ends.
std::string_view Trim(std::string_view text);

// The line split at every comma, each token trimmed.
std::vector<std::string_view> SplitTokens(std::string_view line);

// Word `index` (0-based) of a token whose words are separated by single blanks: two blanks in a
// row make an empty word. Empty when the token has fewer words.
std::string_view Word(std::string_view token, int index);

// A decimal integer: optional minus sign and leading digits; no digits gives 0. Values beyond
// +-kNumberLimit are held at the limit, so later pixel sums cannot overflow.
inline constexpr int kNumberLimit = 1000000;
int ParseInt(std::string_view word);
bool StartsWithDigit(std::string_view word);

// A decimal fraction ("1.5", "-3", "2e2"); anything unreadable or not finite gives 0.
double ParseDouble(std::string_view word);

// The text value of a text keyword: everything after the first blank of `text`, trimmed; a
// leading quote is removed and the text ends before the next quote; a trailing quote is removed.
std::string QuotedText(std::string_view afterKeyword);

// Replaces every group "(CHR n)" by the character with the Windows-1252 code n (1..255), in UTF-8.
// Other parenthesised groups stay; an opening parenthesis drops the text of a group still open
// before it; an unclosed group at the end stays. Tokens without "(CHR " are returned unchanged.
std::string ReplaceCharacterCodes(std::string_view token);

// `text` (UTF-8) cut to at most `maxChars` characters.
std::string CutToChars(std::string_view text, int maxChars);

// Windows-1252 bytes as UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);
// The UTF-8 form of one Windows-1252 code.
std::string Windows1252CharToUtf8(unsigned char code);

}  // namespace kivrano::masktext
