// Text rules of the mask language (see mask_text.h).
#include "mask/lang/mask_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kivrano::masktext {

std::string_view Trim(std::string_view text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SplitTokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    while (true) {
        auto comma = line.find(',');
        tokens.push_back(Trim(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        line.remove_prefix(comma + 1);
    }
    return tokens;
}

std::string_view Word(std::string_view token, int index)
{
    for (int i = 0; i < index; ++i) {
        auto blank = token.find(' ');
        if (blank == std::string_view::npos)
            return {};
        token.remove_prefix(blank + 1);
    }
    return token.substr(0, token.find(' '));
}

bool StartsWithDigit(std::string_view word)
{
    return !word.empty() && word.front() >= '0' && word.front() <= '9';
}

int ParseInt(std::string_view word)
{
    bool negative = !word.empty() && word.front() == '-';
    if (negative)
        word.remove_prefix(1);
    std::int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > kNumberLimit) {
            value = kNumberLimit;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

double ParseDouble(std::string_view word)
{
    double value = 0.0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+')
        ++first;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

std::string QuotedText(std::string_view afterKeyword)
{
    auto blank = afterKeyword.find(' ');
    if (blank == std::string_view::npos)
        return {};
    std::string_view text = Trim(afterKeyword.substr(blank + 1));
    if (!text.empty() && text.front() == '\'') {
        text.remove_prefix(1);
        text = text.substr(0, text.find('\''));
    }
    if (!text.empty() && text.back() == '\'')
        text.remove_suffix(1);
    return std::string(text);
}

namespace {

// The code of a group "(CHR n)" with n in 1..255, or 0 when the group is anything else.
int CharacterCode(std::string_view group)
{
    constexpr std::string_view prefix = "(CHR ";
    if (group.size() <= prefix.size() + 1 || group.substr(0, prefix.size()) != prefix ||
        group.back() != ')')
        return 0;
    std::string_view digits = group.substr(prefix.size(), group.size() - prefix.size() - 1);
    if (digits.empty() || digits.size() > 3)
        return 0;
    int code = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        code = code * 10 + (c - '0');
    }
    return code <= 255 ? code : 0;
}

}  // namespace

std::string ReplaceCharacterCodes(std::string_view token)
{
    if (token.find("(CHR ") == std::string_view::npos)
        return std::string(token);
    std::string out;
    std::string group;
    bool inGroup = false;
    for (char c : token) {
        // For "a(b(CHR 65)" the second "(" discards "(b", so the result is "a" followed by the
        // character of code 65.
        if (c == '(') {
            group.assign(1, '(');  // a group still open is dropped
            inGroup = true;
        } else if (c == ')' && inGroup) {
            group += ')';
            int code = CharacterCode(group);
            out += code != 0 ? Windows1252CharToUtf8(static_cast<unsigned char>(code)) : group;
            inGroup = false;
        } else if (inGroup) {
            group += c;
        } else {
            out += c;
        }
    }
    if (inGroup)
        out += group;
    return out;
}

std::string CutToChars(std::string_view text, int maxChars)
{
    std::size_t i = 0;
    int chars = 0;
    while (i < text.size() && chars < maxChars) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        i += length;
        ++chars;
    }
    return std::string(text.substr(0, std::min(i, text.size())));
}

namespace {

// Unicode code points of the Windows-1252 codes 0x80..0x9F; the five unassigned codes keep the
// C1 control of the same number.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string Windows1252CharToUtf8(unsigned char code)
{
    std::string out;
    AppendUtf8(out, code >= 0x80 && code < 0xA0 ? kHighControls[code - 0x80] : code);
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto code = static_cast<unsigned char>(c);
        AppendUtf8(out, code >= 0x80 && code < 0xA0 ? kHighControls[code - 0x80] : code);
    }
    return out;
}

}  // namespace kivrano::masktext
