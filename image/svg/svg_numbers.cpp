// Numbers and text helpers of the SVG reader and writer: a locale-independent number scanner and
// formatter, trimming, lower-casing, and the conversions between the file's 8-bit text and UTF-8.
#include "image/svg/svg_parse.h"
#include "system/encoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kivrano::svg {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

std::size_t SkipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

}  // namespace

bool NextNumber(std::string_view text, std::size_t& pos, double& value)
{
    while (pos < text.size() && IsSeparator(text[pos]))
        ++pos;
    std::size_t at = pos;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    const std::size_t intEnd = SkipDigits(text, at);
    std::size_t end = intEnd;
    if (end < text.size() && text[end] == '.')
        end = SkipDigits(text, end + 1);
    const bool hasDigits = intEnd > at || end > intEnd + 1;
    if (!hasDigits)
        return false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+'))
            ++exponent;
        const std::size_t exponentEnd = SkipDigits(text, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    const std::size_t first = text[pos] == '+' ? pos + 1 : pos;
    double parsed = 0;
    const auto result = std::from_chars(text.data() + first, text.data() + end, parsed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large: as large as allowed with its sign; too small (negative exponent): zero.
        const std::string_view digits = text.substr(first, end - first);
        const std::size_t mark = digits.find_first_of("eE");
        const std::string_view whole = digits.substr(0, std::min(mark, digits.find('.')));
        const bool tiny = mark != std::string_view::npos
                              ? mark + 1 < digits.size() && digits[mark + 1] == '-'
                              : whole.find_first_not_of("-0") == std::string_view::npos;
        parsed = tiny ? 0.0 : (text[pos] == '-' ? -kMaxNumber : kMaxNumber);
    }
    if (!std::isfinite(parsed))
        parsed = 0;
    value = std::clamp(parsed, -kMaxNumber, kMaxNumber);
    pos = end;
    return true;
}

std::vector<double> Numbers(std::string_view text)
{
    std::vector<double> numbers;
    std::size_t pos = 0;
    double value = 0;
    while (NextNumber(text, pos, value))
        numbers.push_back(value);
    return numbers;
}

double LeadingNumber(std::string_view text, std::string* rest)
{
    text = Trim(text);
    std::size_t pos = 0;
    double value = 0;
    if (!NextNumber(text, pos, value)) {
        value = 0;
        pos = 0;
    }
    if (rest)
        *rest = std::string(Trim(text.substr(pos)));
    return value;
}

std::string_view Trim(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string CutUtf8(std::string_view text, std::size_t bytes)
{
    std::string cut(text);
    CutToBytes(cut, bytes);
    return cut;
}

std::string ToLatin1(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(utf8, pos, code);
        if (length == 0) {
            out += '?';
            ++pos;
            continue;
        }
        out += code <= 0xFF ? static_cast<char>(code) : '?';
        pos += length;
    }
    return out;
}

std::string FormatNumber(double value)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (text.empty() || text == "-0")
        return std::string(1, '0');
    return text;
}

}  // namespace kivrano::svg
