// Module sequences of interleaved 2 of 5 and EAN-13, built from the standard code tables.
#include "image/barcode/barcode.h"

#include <algorithm>

namespace kivrano {
namespace {

// Interleaved 2 of 5: five elements per digit, '1' marks a wide element.
constexpr std::array<std::string_view, 10> kInterleavedPatterns = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010"};

// EAN-13 L codes; G codes are the R codes reversed, R codes the L codes inverted.
constexpr std::array<std::string_view, 10> kEanL = {"0001101", "0011001", "0010011", "0111101",
                                                    "0100011", "0110001", "0101111", "0111011",
                                                    "0110111", "0001011"};
constexpr std::array<std::string_view, 10> kEanG = {"0100111", "0110011", "0011011", "0100001",
                                                    "0011101", "0111001", "0000101", "0010001",
                                                    "0001001", "0010111"};
constexpr std::array<std::string_view, 10> kEanR = {"1110010", "1100110", "1101100", "1000010",
                                                    "1011100", "1001110", "1010000", "1000100",
                                                    "1001000", "1110100"};
// Which of L ('0') or G ('1') codes each of the six left digits uses, chosen by the first digit.
constexpr std::array<std::string_view, 10> kEanParity = {"000000", "001011", "001101", "001110",
                                                         "010011", "011001", "011100", "010101",
                                                         "010110", "011010"};

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The first 12 characters of `text`, padded on the left with zeros to 12.
std::string TwelveDigits(std::string_view text)
{
    text = text.substr(0, 12);
    return std::string(12 - text.size(), '0') + std::string(text);
}

// Appends `count` copies of `value` at `at` and advances it.
void Put(InterleavedModules& modules, int& at, int count, std::uint8_t value)
{
    for (int i = 0; i < count; ++i)
        modules[at++] = value;
}

void PutCode(EanHalf& half, int digitIndex, std::string_view code)
{
    for (int i = 0; i < 7; ++i)
        half[digitIndex * 7 + i] = code[i] == '1' ? 1 : 0;
}

}  // namespace

int Interleaved2of5(InterleavedModules& modules, std::string_view text, bool narrow)
{
    if (text.size() > kInterleavedMaxDigits || !AllDigits(text))
        return -1;
    if (text.empty())
        return 0;
    const std::string digits = (text.size() % 2 ? "0" : "") + std::string(text);
    const int thin = narrow ? 1 : 2;
    const int wide = narrow ? 2 : 5;
    int at = 0;
    for (int i = 0; i < 2; ++i) {  // start: narrow bar, narrow space, twice
        Put(modules, at, thin, 1);
        Put(modules, at, thin, 0);
    }
    for (std::size_t pair = 0; pair < digits.size(); pair += 2) {
        const std::string_view bars = kInterleavedPatterns[digits[pair] - '0'];
        const std::string_view spaces = kInterleavedPatterns[digits[pair + 1] - '0'];
        for (int element = 0; element < 5; ++element) {
            Put(modules, at, bars[element] == '1' ? wide : thin, 1);
            Put(modules, at, spaces[element] == '1' ? wide : thin, 0);
        }
    }
    Put(modules, at, wide, 1);  // stop: wide bar, narrow space, narrow bar
    Put(modules, at, thin, 0);
    Put(modules, at, thin, 1);
    return at;
}

int Ean13CheckDigit(std::string_view text)
{
    const std::string digits = TwelveDigits(text);
    if (!AllDigits(digits))
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

bool Ean13Modules(EanHalf& left, EanHalf& right, std::string& text)
{
    std::string digits = TwelveDigits(text);
    if (!AllDigits(digits))
        return false;
    digits += static_cast<char>('0' + Ean13CheckDigit(digits));
    const std::string_view parity = kEanParity[digits[0] - '0'];
    for (int i = 0; i < 6; ++i) {
        const int leftDigit = digits[1 + i] - '0';
        PutCode(left, i, parity[i] == '1' ? kEanG[leftDigit] : kEanL[leftDigit]);
        PutCode(right, i, kEanR[digits[7 + i] - '0']);
    }
    text = digits;
    return true;
}

}  // namespace kivrano
