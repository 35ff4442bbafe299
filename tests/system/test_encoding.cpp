// Windows-1252 <-> UTF-8 conversion and the UTF-8 cutting helpers.
#include "system/encoding.h"
#include "tests/support/case_label.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

TEST(Encoding, EveryWindows1252ByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    std::string utf8 = Windows1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(CharacterCount(utf8), 255u);
    EXPECT_EQ(Utf8ToWindows1252(utf8), all);
}

struct CodePageCase {
    unsigned char byte;
    const char* utf8;
};

void PrintTo(const CodePageCase& c, std::ostream* out)
{
    char label[8];
    std::snprintf(label, sizeof label, "0x%02X", c.byte);
    *out << label;
}

class CodePageTable : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTable, ByteAndCharacterCorrespond)
{
    const CodePageCase& c = GetParam();
    std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Windows1252ToUtf8(byte), c.utf8);
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), byte);
}

INSTANTIATE_TEST_SUITE_P(
    HighRangeAndUmlauts, CodePageTable,
    ::testing::Values(CodePageCase{0x80, "\u20AC"}, CodePageCase{0x84, "\u201E"},
                      CodePageCase{0x8A, "\u0160"}, CodePageCase{0x96, "\u2013"},
                      CodePageCase{0x9F, "\u0178"}, CodePageCase{0x81, "\u0081"},
                      CodePageCase{0x9D, "\u009D"}, CodePageCase{0xA0, "\u00A0"},
                      CodePageCase{0xC4, "\u00C4"}, CodePageCase{0xE4, "\u00E4"},
                      CodePageCase{0xF6, "\u00F6"}, CodePageCase{0xDF, "\u00DF"},
                      CodePageCase{0xFF, "\u00FF"}));

TEST(Encoding, CharactersOutsideTheCodePageAndMalformedBytesBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToWindows1252("a\u0100b"), "a?b");       // Ā is not in the code page
    EXPECT_EQ(Utf8ToWindows1252("x\U0001F600y"), "x?y");   // nor is an emoji
    EXPECT_EQ(Utf8ToWindows1252("\xC3"), "?");             // cut sequence
    EXPECT_EQ(Utf8ToWindows1252("\xC0\xAF"), "??");        // overlong '/'
    EXPECT_EQ(Utf8ToWindows1252("\xED\xA0\x80"), "???");   // surrogate
    EXPECT_EQ(Utf8ToWindows1252("\xE2\x82\xAC"), "\x80");  // but the euro sign is there
}

TEST(Encoding, TextIsWindows1252UnlessItIsWellFormedUtf8)
{
    EXPECT_EQ(Utf8OrWindows1252ToUtf8("Gr\xF6\xDF"
                                      "e"),
              "Gr\u00F6\u00DFe");
    EXPECT_EQ(Utf8OrWindows1252ToUtf8("Gr\u00F6\u00DFe"), "Gr\u00F6\u00DFe");
    EXPECT_EQ(Utf8OrWindows1252ToUtf8("plain"), "plain");
    // A surrogate is not well-formed UTF-8, so its bytes are Windows-1252 characters.
    EXPECT_EQ(Utf8OrWindows1252ToUtf8("\xED\xA0\x80"), "\u00ED\u00A0\u20AC");
}

TEST(Encoding, DecodingGivesTheCharacterAndItsLength)
{
    struct Case {
        const char* text;
        char32_t code_point;
        std::size_t length;
    };
    const Case cases[] = {
        {"A", U'A', 1},           {"\u00E4x", U'\u00E4', 2},
        {"\u20AC", U'\u20AC', 3}, {"\U0001F600", U'\U0001F600', 4},
        {"\xC0\x80", 0, 0},      // overlong
        {"\xED\xA0\x80", 0, 0},  // surrogate
        {"\xE2\x82", 0, 0},      // cut short
        {"\x80", 0, 0},          // continuation byte alone
    };
    for (const Case& c : cases) {
        char32_t code_point = 0;
        EXPECT_EQ(DecodeUtf8(c.text, 0, code_point), c.length) << c.text;
        if (c.length > 0) {
            EXPECT_EQ(code_point, c.code_point) << c.text;
        }
    }
}

TEST(Encoding, CuttingNeverSplitsACharacter)
{
    std::string text = "a\u00E4\u20ACb";  // 1 + 2 + 3 + 1 bytes
    std::string cut = text;
    CutToCharacters(cut, 3);
    EXPECT_EQ(cut, "a\u00E4\u20AC");
    cut = text;
    CutToCharacters(cut, 0);
    EXPECT_EQ(cut, "");
    cut = text;
    CutToBytes(cut, 5);  // would end inside the euro sign
    EXPECT_EQ(cut, "a\u00E4");
    cut = text;
    CutToBytes(cut, 2);  // would end inside the umlaut
    EXPECT_EQ(cut, "a");
    cut = text;
    CutToBytes(cut, 100);
    EXPECT_EQ(cut, text);
}

}  // namespace
}  // namespace kivrano
