// Line reading of settings-style files, fields with the "(CHR n)" rule, and the plain-text check.
#include "system/files.h"
#include "system/text_file.h"
#include "tests/support/case_label.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <vector>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Reads every line of bytes with the given reader and maximum.
std::vector<std::string> Lines(std::string_view bytes, int maximum, bool comments = true)
{
    TempFolder folder;
    WriteBytes(folder / "f.txt", bytes);
    FilePtr file = FileOpen(folder / "f.txt", "rb");
    std::vector<std::string> lines;
    std::string line;
    while ((comments ? ReadConfigLine(file.get(), line, maximum)
                     : ReadLine(file.get(), line, maximum)) == 0)
        lines.push_back(line);
    EXPECT_EQ(line, "");  // the end of the file leaves the output empty
    return lines;
}

using Strings = std::vector<std::string>;

TEST(ReadConfigLine, CommentsLineEndsAndCuts)
{
    EXPECT_EQ(Lines("0; Logo (0,1)\r\n", 300), Strings{"0"});
    EXPECT_EQ(Lines("a\nb\r\n\nc", 300), (Strings{"a", "b", "", "c"}));
    EXPECT_EQ(Lines(std::string(40, 'x') + "\n", 30), Strings{std::string(29, 'x')});
    // The cut comes before the comment rule: a ';' beyond the cut does not matter.
    EXPECT_EQ(Lines("abcdef;g\n", 4), Strings{"abc"});
    EXPECT_EQ(Lines("", 300), Strings{});
    EXPECT_EQ(Lines("a;b\n", 300, false), Strings{"a;b"});
}

TEST(ReadConfigLine, MaximumIsBoundedOnBothSides)
{
    std::string long_line(5000, 'y');
    Strings lines = Lines(long_line + "\nnext\n", 100000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 2999u);
    EXPECT_EQ(lines[1], "next");  // the rest of the long line was skipped, not read as a line
    EXPECT_EQ(Lines("abc\n", 0), Strings{""});
    EXPECT_EQ(Lines("abc\n", -5), Strings{""});
}

TEST(ReadConfigLine, DecodesWindows1252)
{
    EXPECT_EQ(Lines("Gr\xF6\xDF"
                    "e;x\r\n",
                    300),
              Strings{"Gr\u00F6\u00DFe"});
    // Cuts count characters of the file, so an umlaut is never split.
    EXPECT_EQ(Lines("\xE4\xE4\xE4\xE4\n", 3), Strings{"\u00E4\u00E4"});
    // Bytes that happen to form UTF-8 are still Windows-1252 characters, so that a name like
    // "Ã¤" reads back as it was written.
    EXPECT_EQ(Lines("\xC3\xA4\n", 300), Strings{"\u00C3\u00A4"});
}

TEST(ReadConfigLine, NulBytesEndTheTextOfTheirLine)
{
    EXPECT_EQ(Lines(std::string("ab\0cd\nef\n", 9), 300), (Strings{"ab", "ef"}));
}

TEST(ReadConfigLine, NoFileReadsAsEndOfFile)
{
    std::string line = "stale";
    EXPECT_EQ(ReadConfigLine(nullptr, line, 300), 1);
    EXPECT_EQ(line, "");
}

struct FieldCase {
    const char* text;
    int index;
    const char* field;
};

void PrintTo(const FieldCase& c, std::ostream* out)
{
    *out << test::CaseLabel(c.text) << "_" << c.index;
}

class ListFieldTable : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ListFieldTable, TakesTheField)
{
    EXPECT_EQ(ListField(GetParam().text, GetParam().index, ','), GetParam().field)
        << GetParam().text << " #" << GetParam().index;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ListFieldTable,
    ::testing::Values(
        FieldCase{"a,b,,c", 0, "a"}, FieldCase{"a,b,,c", 1, "b"}, FieldCase{"a,b,,c", 2, ""},
        FieldCase{"a,b,,c", 3, "c"}, FieldCase{"a,b,,c", 4, ""}, FieldCase{"a,b,,c", -1, ""},
        FieldCase{"", 0, ""}, FieldCase{" a ,b", 0, " a "}, FieldCase{"x(CHR 44)y,z", 0, "x,y"},
        FieldCase{"(CHR 59)(CHR 59)", 0, ";;"}, FieldCase{"M(CHR 228)rz", 0, "M\u00E4rz"},
        FieldCase{"(CHR 128)", 0, "\u20AC"}, FieldCase{"a (b) c", 0, "a (b) c"},
        FieldCase{"(CHR 44", 0, "(CHR 44"}, FieldCase{"(CHR )", 0, "(CHR )"},
        FieldCase{"(CHR 0)", 0, "(CHR 0)"}, FieldCase{"(CHR 256)", 0, "(CHR 256)"},
        FieldCase{"(CHR 99999999999)", 0, "(CHR 99999999999)"}, FieldCase{"((CHR 65)", 0, "(A"}));

TEST(Fields, FieldCountCountsSeparators)
{
    EXPECT_EQ(FieldCount("", ','), 0);
    EXPECT_EQ(FieldCount("a", ','), 1);
    EXPECT_EQ(FieldCount("a,b,,c", ','), 4);
    EXPECT_EQ(FieldCount(",", ','), 2);
}

TEST(Fields, EscapedFieldsReadBackUnchanged)
{
    for (std::string text :
         {"Visum 5,5", "a;b", "x(CHR 44)y", "line\r\nbreak", "plain", "(((", "M\u00E4rz (neu)"}) {
        std::string escaped = EscapeField(text);
        EXPECT_EQ(escaped.find_first_of(",;\r\n"), std::string::npos) << text;
        EXPECT_EQ(ListField(escaped + ",next", 0, ','), text);
    }
}

TEST(Fields, SettingsFileBytesAreWindows1252WithCrLf)
{
    EXPECT_EQ(SettingsFileBytes("f\u00FCr\nx\n"), "f\xFCr\r\nx\r\n");
    EXPECT_EQ(SettingsFileBytes("\u4E2D\n"), "?\r\n");
}

TEST(PlainText, RejectsBinaryRunawayAndMissingFiles)
{
    TempFolder folder;
    WriteBytes(folder / "ok.txt", "1,2; comment\r\n3\n");
    WriteBytes(folder / "empty.txt", "");
    WriteBytes(folder / "nul.txt", std::string("ab\0c", 4));
    WriteBytes(folder / "line.txt", std::string(3000, 'x'));
    WriteBytes(folder / "longest.txt", std::string(2999, 'x') + "\r\n");
    WriteBytes(folder / "later_nul.txt", std::string("1,2\r\nab\0c\r\n", 11));
    WriteBytes(folder / "big.txt", std::string(1100000, '\n'));
    EXPECT_TRUE(IsPlainTextFile(folder / "ok.txt"));
    EXPECT_TRUE(IsPlainTextFile(folder / "empty.txt"));
    EXPECT_TRUE(IsPlainTextFile(folder / "longest.txt"));
    // A long line or a NUL byte after the first line is damage the line reader deals with.
    EXPECT_TRUE(IsPlainTextFile(folder / "line.txt"));
    EXPECT_TRUE(IsPlainTextFile(folder / "later_nul.txt"));
    EXPECT_FALSE(IsPlainTextFile(folder / "nul.txt"));
    EXPECT_FALSE(IsPlainTextFile(folder / "big.txt"));
    EXPECT_FALSE(IsPlainTextFile(folder / "missing.txt"));
    EXPECT_FALSE(IsPlainTextFile(folder.Path()));
}

}  // namespace
}  // namespace kivrano
