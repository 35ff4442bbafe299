// Module sequences of interleaved 2 of 5 and EAN-13: lengths, refusals, check digits and the
// exact start and stop patterns.
#include "image/barcode/barcode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kivrano {
namespace {

struct InterleavedCase {
    std::string text;
    bool narrow;
    int modules;
};

class InterleavedLength : public testing::TestWithParam<InterleavedCase> {};

TEST_P(InterleavedLength, CountsModulesOrRefuses)
{
    InterleavedModules modules{};
    EXPECT_EQ(Interleaved2of5(modules, GetParam().text, GetParam().narrow), GetParam().modules);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterleavedLength,
                         testing::Values(
                             // 1 2 3 becomes 0 1 2 3: start 8, two pairs of 32, stop 9.
                             InterleavedCase{"123", false, 81}, InterleavedCase{"0123", false, 81},
                             InterleavedCase{"1234567890123456", false, kInterleavedMaxModules},
                             InterleavedCase{"12", true, 4 + 14 + 4}, InterleavedCase{"", false, 0},
                             InterleavedCase{"12345678901234567", false, -1},  // 17 digits
                             InterleavedCase{"12a4", false, -1}, InterleavedCase{"12 4", true, -1},
                             InterleavedCase{"-1", false, -1}),
                         [](const testing::TestParamInfo<InterleavedCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

std::string AsText(const InterleavedModules& modules, int from, int count)
{
    std::string text;
    for (int i = from; i < from + count; ++i)
        text += static_cast<char>('0' + modules[i]);
    return text;
}

TEST(Interleaved2of5, WritesStartPairsAndStopPatterns)
{
    InterleavedModules modules{};
    ASSERT_EQ(Interleaved2of5(modules, "38", false), 8 + 32 + 9);
    EXPECT_EQ(AsText(modules, 0, 8), "11001100");
    // 3 = "11000" as bars, 8 = "10010" as spaces: wide bar, wide space, wide bar, narrow...
    EXPECT_EQ(AsText(modules, 8, 32), "11111000001111100110011000001100");
    EXPECT_EQ(AsText(modules, 40, 9), "111110011");

    ASSERT_EQ(Interleaved2of5(modules, "38", true), 4 + 14 + 4);
    EXPECT_EQ(AsText(modules, 0, 4), "1010");
    EXPECT_EQ(AsText(modules, 4, 14), "11001101010010");
    EXPECT_EQ(AsText(modules, 18, 4), "1101");
}

TEST(Interleaved2of5, RefusalLeavesModulesUntouched)
{
    InterleavedModules modules{};
    modules.fill(7);
    EXPECT_EQ(Interleaved2of5(modules, "1x", false), -1);
    EXPECT_EQ(modules[0], 7);
}

TEST(Ean13CheckDigit, KnownCodes)
{
    const struct {
        const char* text;
        int check;
    } cases[] = {
        {"400638133393", 1},
        {"590123412345", 7},
        {"978030640615", 7},
        {"4006381333931", 1},  // cut to twelve characters first
        {"123", 6},            // 000000000123
        {"", 0},
        {"40063813339x", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ean13CheckDigit(c.text), c.check) << c.text;
}

TEST(Ean13Modules, PadsAppendsCheckAndEncodesHalves)
{
    EanHalf left{}, right{};
    std::string text = "123";
    ASSERT_TRUE(Ean13Modules(left, right, text));
    EXPECT_EQ(text, "0000000001236");
    // First digit 0: all six left digits use L codes; L(0) = 0001101.
    const std::vector<std::uint8_t> lZero = {0, 0, 0, 1, 1, 0, 1};
    for (int digit = 0; digit < 6; ++digit)
        EXPECT_EQ(std::vector<std::uint8_t>(left.begin() + 7 * digit, left.begin() + 7 * digit + 7),
                  lZero);
    // Right digits 0 0 1 2 3 6 in R codes.
    const std::string expectedRight = "111001011100101100110110110010000101010000";
    std::string rightText;
    for (auto m : right)
        rightText += static_cast<char>('0' + m);
    EXPECT_EQ(rightText, expectedRight);
}

TEST(Ean13Modules, FirstDigitSelectsGCodes)
{
    EanHalf left{}, right{};
    std::string text = "100000000000";  // parity of 1: L L G L G G
    ASSERT_TRUE(Ean13Modules(left, right, text));
    const std::string l0 = "0001101", g0 = "0100111";
    std::string leftText;
    for (auto m : left)
        leftText += static_cast<char>('0' + m);
    EXPECT_EQ(leftText, l0 + l0 + g0 + l0 + g0 + g0);
}

TEST(Ean13Modules, RefusesLettersWithoutTouchingText)
{
    EanHalf left{}, right{};
    std::string text = "12A";
    EXPECT_FALSE(Ean13Modules(left, right, text));
    EXPECT_EQ(text, "12A");
}

}  // namespace
}  // namespace kivrano
