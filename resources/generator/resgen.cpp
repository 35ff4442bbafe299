// resgen: the build-time generator of the string table and the bitmap resources.
//
//   resgen OUTPUT.cpp --strings FILE.txt... --bitmaps ID.bmp...
//
// String files are UTF-8. A line "@@ <id>" starts an entry whose text is the following lines up to
// the next "@@" line, joined with "\n", trailing empty lines dropped; "@@ <id> <text>" is a
// one-line entry (the text is everything after the blank that follows the id). Lines before the
// first header are comments. An id defined twice, a malformed header, text after a one-line entry
// or invalid UTF-8 fails the build with a message naming file and line. Bitmap files are compiled
// in byte for byte under the id of their file name. The output is written to a temporary file and
// renamed, so a failed run never leaves a half-written source behind.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct StringEntry {
    std::string text;
    std::string origin;  // "file:line", for duplicate reports
};

struct Generator {
    std::map<int, StringEntry> strings;
    std::map<int, std::string> bitmapFiles;
    bool failed = false;

    void Fail(const std::string& where, const std::string& what)
    {
        std::cerr << where << ": error: " << what << "\n";
        failed = true;
    }
};

bool ParseId(const std::string& digits, int& id)
{
    if (digits.empty() || digits.size() > 9)
        return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    id = std::stoi(digits);
    return true;
}

bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int follow = byte < 0x80           ? 0
                     : (byte >> 5) == 0x6  ? 1
                     : (byte >> 4) == 0xE  ? 2
                     : (byte >> 3) == 0x1E ? 3
                                           : -1;
        if (follow < 0 || byte == 0xC0 || byte == 0xC1 || byte > 0xF4)
            return false;
        if (i + follow >= text.size())
            return false;
        for (int k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

void AddString(Generator& gen, int id, std::string text, const std::string& origin)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    auto [it, inserted] = gen.strings.try_emplace(id, StringEntry{text, origin});
    if (!inserted)
        gen.Fail(origin,
                 "string id " + std::to_string(id) + " is already defined at " + it->second.origin);
}

void ReadStringFile(Generator& gen, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        gen.Fail(path, "cannot read");
        return;
    }
    std::string line;
    int lineNumber = 0;
    bool inEntry = false;
    bool oneLineEntry = false;
    int id = 0;
    std::string text;
    std::string origin;
    auto finishEntry = [&] {
        if (inEntry)
            AddString(gen, id, text, origin);
        inEntry = false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (lineNumber == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string where = path + ":" + std::to_string(lineNumber);
        if (!IsValidUtf8(line)) {
            gen.Fail(where, "not UTF-8");
            continue;
        }
        bool header = line.rfind("@@", 0) == 0 && (line.size() == 2 || line[2] == ' ');
        if (header) {
            finishEntry();
            std::string rest = line.size() > 3 ? line.substr(3) : std::string();
            auto blank = rest.find(' ');
            std::string digits = rest.substr(0, blank);
            if (!ParseId(digits, id)) {
                gen.Fail(where, "a header needs a string id: \"@@ <id>\" or \"@@ <id> <text>\"");
                continue;
            }
            inEntry = true;
            origin = where;
            oneLineEntry = blank != std::string::npos;
            text = oneLineEntry ? rest.substr(blank + 1) : std::string();
            continue;
        }
        if (!inEntry)
            continue;  // comment before the first header
        if (oneLineEntry) {
            if (!line.empty())
                gen.Fail(where, "text after the one-line entry of " + origin);
            continue;
        }
        text += line + "\n";
    }
    finishEntry();
}

void AddBitmapFile(Generator& gen, const std::string& path)
{
    std::filesystem::path file(path);
    int id = 0;
    if (!ParseId(file.stem().string(), id)) {
        gen.Fail(path, "a bitmap file is named <id>.bmp");
        return;
    }
    auto [it, inserted] = gen.bitmapFiles.try_emplace(id, path);
    if (!inserted)
        gen.Fail(path, "bitmap id " + std::to_string(id) + " is already given by " + it->second);
}

void WriteCString(std::ostream& out, const std::string& text)
{
    out << '"';
    int column = 0;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out << static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out << escaped;
        }
        if (++column >= 100 && c == '\n') {
            out << "\"\n    \"";
            column = 0;
        }
    }
    out << '"';
}

bool WriteBitmap(Generator& gen, std::ostream& out, int id, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        gen.Fail(path, "cannot read");
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out << "const std::uint8_t bitmap_" << id << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 24 == 0)
            out << "\n   ";
        out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
    }
    if (bytes.empty())
        out << " 0";
    out << "\n};\nconstexpr std::size_t bitmap_" << id << "_length = " << bytes.size() << ";\n";
    return true;
}

bool WriteOutput(Generator& gen, const std::string& outputPath)
{
    std::ostringstream out;
    out << "// Generated by resgen from resources/strings and resources/bitmaps. Do not edit.\n"
           "#include \"resources/resource_tables.h\"\n\n"
           "namespace kivrano::resource_tables {\n\nnamespace {\n\n"
           "const StringEntry string_table[] = {\n";
    for (const auto& [id, entry] : gen.strings) {
        out << "    {" << id << ", ";
        WriteCString(out, entry.text);
        out << ", " << entry.text.size() << "},\n";
    }
    if (gen.strings.empty())
        out << "    {0, \"\", 0},\n";
    out << "};\n\n";
    for (const auto& [id, path] : gen.bitmapFiles)
        WriteBitmap(gen, out, id, path);
    out << "\nconst BitmapEntry bitmap_table[] = {\n";
    for (const auto& [id, path] : gen.bitmapFiles)
        out << "    {" << id << ", bitmap_" << id << ", bitmap_" << id << "_length},\n";
    if (gen.bitmapFiles.empty())
        out << "    {0, nullptr, 0},\n";
    out << "};\n\n}  // namespace\n\n";
    out << "std::span<const StringEntry> Strings()\n{\n    return {string_table, "
        << gen.strings.size() << "};\n}\n\n";
    out << "std::span<const BitmapEntry> Bitmaps()\n{\n    return {bitmap_table, "
        << gen.bitmapFiles.size() << "};\n}\n\n}  // namespace kivrano::resource_tables\n";
    if (gen.failed)
        return false;

    std::string temporary = outputPath + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            gen.Fail(temporary, "cannot write");
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, outputPath, error);
    if (error) {
        gen.Fail(outputPath, "cannot replace: " + error.message());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: resgen OUTPUT.cpp --strings FILE.txt... --bitmaps ID.bmp...\n";
        return 2;
    }
    Generator gen;
    enum class Mode { None, Strings, Bitmaps } mode = Mode::None;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--strings")
            mode = Mode::Strings;
        else if (arg == "--bitmaps")
            mode = Mode::Bitmaps;
        else if (mode == Mode::Strings)
            ReadStringFile(gen, arg);
        else if (mode == Mode::Bitmaps)
            AddBitmapFile(gen, arg);
        else
            gen.Fail(arg, "file given before --strings or --bitmaps");
    }
    if (!WriteOutput(gen, argv[1]))
        return 1;
    return 0;
}
