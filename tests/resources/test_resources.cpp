// The compiled-in string table and the generator that builds it from resources/strings/*.txt.
#include "resources/resources.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(StringTable, HoldsTheProgramTextsByIdAsUtf8)
{
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {128, "Kivrano V2.4"},
        {30201, "V2.4"},
        {11300, "N"},
        {11303, "Ja"},
        {12702,
         "Zur\xC3\xBC"
         "ck"},
        {12713, "Fenster-Men\xC3\xBC"},
        {20006,
         "F\xC3\xBCr dieses Programm ist ein Update verf\xC3\xBCgbar\n"
         "... soll das Update jetzt eingespielt werden ?"},
        {30501, "MASK"},
        {30502, "     COLOR LIGHTGRAY"},
        {31329, "ENDMASK"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(kivrano::HasResourceString(c.id)) << c.id;
        EXPECT_EQ(kivrano::ResourceString(c.id), c.text) << c.id;
    }
}

TEST(StringTable, MissingIdsAreEmptyAndAbsent)
{
    // The ids sit just outside the filled ranges (127 below 128, 30500 below 30501, 31330 above
    // 31329), plus zero, negative and very large ids; every lookup must report absence and give
    // empty results.
    for (int id : {0, -1, 127, 30500, 31330, 99999999}) {
        EXPECT_FALSE(kivrano::HasResourceString(id)) << id;
        EXPECT_TRUE(kivrano::ResourceString(id).empty()) << id;
        EXPECT_TRUE(kivrano::ResourceBitmap(id).empty()) << id;
    }
}

// Runs resgen on string files written into a temporary folder.
class Generator : public ::testing::Test {
protected:
    void SetUp() override { folder_ = temp_.Path(); }

    fs::path Write(const std::string& name, const std::string& content)
    {
        // Binary mode writes the content unchanged, so the \r\n line ends in the tests reach the
        // generator as real CR bytes.
        std::ofstream(folder_ / name, std::ios::binary) << content;
        return folder_ / name;
    }

    int Run(const std::string& files, const std::string& bitmaps = "")
    {
        // The output path comes first, then the space-separated string files after --strings and
        // bitmap files after --bitmaps; stderr goes to errors.txt so a failure can print it
        // through Read.
        std::string command = std::string(KIVRANO_RESGEN) + " " + (folder_ / "out.cpp").string() +
                              " --strings " + files + " --bitmaps " + bitmaps + " 2>" +
                              (folder_ / "errors.txt").string();
        return kivrano::test::RunCommand(command).exitCode;
    }

    std::string Read(const std::string& name)
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        // A file that cannot be opened yields an empty string, since the stream iterator starts at
        // end.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    kivrano::test::TempFolder temp_;
    fs::path folder_;
};

TEST_F(Generator, JoinsEntryLinesAndDropsCommentsAndTrailingEmptyLines)
{
    // Trace: the line before the first @@ is a comment; entry 7 loses its CR and has length 8;
    // entry 8 joins "first" and "  second" with a newline written as \012, keeps the indent and
    // drops the trailing empty lines, so 5 + 1 + 8 = 14 bytes; entry 9 has no text and length 0.
    auto file =
        Write("a.txt", "a comment line\n@@ 7 one line\r\n\n@@ 8\r\nfirst\n  second\n\n\n@@ 9\n");
    ASSERT_EQ(Run(file.string()), 0) << Read("errors.txt");
    std::string out = Read("out.cpp");
    EXPECT_NE(out.find("{7, \"one line\", 8}"), std::string::npos) << out;
    EXPECT_NE(out.find("{8, \"first\\012  second\", 14}"), std::string::npos) << out;
    EXPECT_NE(out.find("{9, \"\", 0}"), std::string::npos) << out;
    EXPECT_EQ(out.find("comment"), std::string::npos);
}

TEST_F(Generator, FailsWithoutOutputOnBadInput)
{
    struct Case {
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        {"@@ 5 x\n", "@@ 5\ny\n", "already defined"},
        {"@@ five\n", "", "needs a string id"},
        {"@@ 5 x\nstray text\n", "", "text after the one-line entry"},
        {"@@ 5\n\xFF\xFE\n", "", "not UTF-8"},
    };
    for (const auto& c : cases) {
        // Removing out.cpp first means its absence afterwards shows this run wrote nothing. The
        // first case puts id 5 in two files, so duplicates are caught across files.
        fs::remove(folder_ / "out.cpp");
        auto a = Write("a.txt", c.first);
        auto b = Write("b.txt", c.second);
        EXPECT_NE(Run(a.string() + " " + b.string()), 0) << c.message;
        EXPECT_FALSE(fs::exists(folder_ / "out.cpp")) << c.message;
        EXPECT_NE(Read("errors.txt").find(c.message), std::string::npos) << Read("errors.txt");
    }
}

TEST_F(Generator, CompilesBitmapsInByteForByte)
{
    auto strings = Write("a.txt", "@@ 1 x\n");
    // The length argument keeps the embedded zero byte, so all four bytes, 66, 77, 0 and 255, must
    // appear in the generated array.
    auto bitmap = Write("30100.bmp", std::string("BM\0\xFF", 4));
    ASSERT_EQ(Run(strings.string(), bitmap.string()), 0) << Read("errors.txt");
    std::string out = Read("out.cpp");
    EXPECT_NE(out.find("bitmap_30100[] = {\n    66, 77, 0, 255,\n};"), std::string::npos) << out;
    EXPECT_NE(out.find("{30100, bitmap_30100, bitmap_30100_length}"), std::string::npos) << out;
    // The generated source is valid C++ against the table declarations.
    std::string compile = std::string(KIVRANO_CXX) + " -std=c++20 -fsyntax-only -I" +
                          KIVRANO_SOURCE_ROOT + " " + (folder_ / "out.cpp").string();
    EXPECT_EQ(kivrano::test::RunCommand(compile).exitCode, 0);

    // The file name is not a number, and the id is read from the file name, as 30100.bmp gave id
    // 30100 above.
    auto misnamed = Write("button.bmp", "BM");
    EXPECT_NE(Run(strings.string(), misnamed.string()), 0);
    EXPECT_NE(Read("errors.txt").find("named <id>.bmp"), std::string::npos);
}

}  // namespace
