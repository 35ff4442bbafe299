// Small text helpers; see text.h.
#include "system/text.h"

#include "system/encoding.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace kivrano {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    return pos;
}

}  // namespace

void Trim(std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    text = text.substr(begin, end - begin);
}

void TrimCollapse(std::string& text)
{
    Trim(text);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    text = std::move(out);
}

void StripQuotes(std::string& text)
{
    if (!text.empty() && text.front() == '\'') {
        std::size_t close = text.find('\'', 1);
        text = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        return;
    }
    if (!text.empty() && text.back() == '\'')
        text.pop_back();
}

void FixUtf8Umlauts(std::string& bytes)
{
    // Second bytes after 0xC3 and their Windows-1252 characters.
    static constexpr struct {
        unsigned char second;
        unsigned char single;
    } kUmlauts[] = {{0x84, 0xC4}, {0x96, 0xD6}, {0x9C, 0xDC}, {0xA4, 0xE4},
                    {0xB6, 0xF6}, {0xBC, 0xFC}, {0x9F, 0xDF}};
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) == 0xC3 && i + 1 < bytes.size()) {
            auto second = static_cast<unsigned char>(bytes[i + 1]);
            bool replaced = false;
            for (const auto& umlaut : kUmlauts) {
                if (umlaut.second == second) {
                    out += static_cast<char>(umlaut.single);
                    replaced = true;
                    break;
                }
            }
            if (replaced) {
                ++i;
                continue;
            }
        }
        out += bytes[i];
    }
    bytes = std::move(out);
}

std::string UpperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string UpperGerman(std::string_view text)
{
    std::string out = UpperAscii(text);
    // ä ö ü are C3 A4, C3 B6, C3 BC; their capitals C3 84, C3 96, C3 9C.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (static_cast<unsigned char>(out[i]) != 0xC3)
            continue;
        auto& second = reinterpret_cast<unsigned char&>(out[i + 1]);
        if (second == 0xA4 || second == 0xB6 || second == 0xBC)
            second = static_cast<unsigned char>(second - 0x20);
        ++i;
    }
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replace)
{
    constexpr std::size_t kMaxResult = 2999;
    std::string out;
    if (find.empty()) {
        out = text;
    } else {
        std::size_t pos = 0;
        while (pos < text.size() && out.size() <= kMaxResult) {
            std::size_t hit = text.find(find, pos);
            if (hit == std::string_view::npos) {
                out.append(text.substr(pos));
                break;
            }
            out.append(text.substr(pos, hit - pos));
            out.append(replace);
            pos = hit + find.size();
        }
    }
    CutToBytes(out, kMaxResult);
    return out;
}

std::string WideToAnsi(std::u16string_view wide)
{
    std::string out;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            out += '?';
        } else {
            AppendUtf8(out, unit);
        }
    }
    CutToCharacters(out, 999);
    Trim(out);
    if (out == "null")
        out.clear();
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::uint32_t HexValue(std::string_view text)
{
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit >= 0)
            value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

int HexByte(std::string_view text)
{
    if (text.size() < 2)
        return 0;
    int high = HexDigit(text[0]);
    int low = HexDigit(text[1]);
    return (high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low);
}

std::int64_t RoundHalfAway(double x)
{
    if (std::isnan(x))
        return 0;
    double rounded = x >= 0 ? x + 0.5 : x - 0.5;
    // 2^63 as a double; everything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (rounded >= kLimit)
        return INT64_MAX;
    if (rounded <= -kLimit)
        return INT64_MIN;
    return static_cast<std::int64_t>(rounded);
}

bool BoundedCopy(char* target, std::size_t size, std::string_view text)
{
    if (size == 0 || target == nullptr)
        return !text.empty();
    std::string copy(text);
    CutToBytes(copy, size - 1);
    std::memset(target, 0, size);
    std::memcpy(target, copy.data(), copy.size());
    return copy.size() < text.size();
}

int LenientInt(std::string_view text)
{
    std::size_t pos = SkipBlanks(text);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;  // keep saturating, never overflow
        ++pos;
    }
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

double LenientDouble(std::string_view text)
{
    std::size_t pos = SkipBlanks(text);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Gather the digits and one decimal point, then convert without the process locale.
    std::string number;
    bool seen_point = false;
    while (pos < text.size()) {
        char c = text[pos];
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == '.' && !seen_point) {
            seen_point = true;
            number += c;
        } else {
            break;
        }
        ++pos;
    }
    double value = 0;
    if (number.find_first_of("0123456789") != std::string::npos) {
        auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::fixed);
        if (result.ec != std::errc() || !std::isfinite(value))
            value = 0;
    }
    return negative ? -value : value;
}

std::string FormatOneDecimal(double value)
{
    if (!std::isfinite(value))
        return "0.0";
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

std::string FormatDecimal(double value, int significant_digits)
{
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                std::clamp(significant_digits, 1, 17));
    return std::string(buffer, result.ptr);
}

}  // namespace kivrano
