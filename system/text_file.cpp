// Line and field rules of settings-style text files; see text_file.h.
#include "system/text_file.h"

#include "system/encoding.h"
#include "system/files.h"

#include <algorithm>

namespace kivrano {

namespace {

constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// Reads the raw bytes of one line (without its LF) into out, keeping at most kMaxLineLength of
// them and skipping the rest. Returns false at the end of the file with nothing read.
bool ReadRawLine(std::FILE* file, std::string& out)
{
    out.clear();
    int c;
    bool read_any = false;
    bool ended_by_nul = false;
    while ((c = std::getc(file)) != EOF) {
        read_any = true;
        if (c == '\n')
            break;
        if (c == '\0')
            ended_by_nul = true;
        if (!ended_by_nul && out.size() < static_cast<std::size_t>(kMaxLineLength))
            out += static_cast<char>(c);
    }
    if (!read_any)
        return false;
    if (!out.empty() && out.back() == '\r')
        out.pop_back();
    return true;
}

int ReadLineWithRule(std::FILE* file, std::string& out, int max_length, bool comments)
{
    out.clear();
    if (file == nullptr)
        return 1;
    std::string raw;
    if (!ReadRawLine(file, raw))
        return 1;
    int bounded = std::clamp(max_length, 1, kMaxLineLength + 1);
    out = Windows1252ToUtf8(raw);
    CutToCharacters(out, static_cast<std::size_t>(bounded - 1));
    if (comments) {
        std::size_t comment = out.find(';');
        if (comment != std::string::npos)
            out.resize(comment);
    }
    return 0;
}

}  // namespace

int ReadConfigLine(std::FILE* file, std::string& out, int max_length)
{
    return ReadLineWithRule(file, out, max_length, true);
}

int ReadLine(std::FILE* file, std::string& out, int max_length)
{
    return ReadLineWithRule(file, out, max_length, false);
}

std::string ListField(std::string_view text, int index, char separator)
{
    if (index < 0)
        return "";
    std::size_t begin = 0;
    for (int field = 0; field < index; ++field) {
        std::size_t next = text.find(separator, begin);
        if (next == std::string_view::npos)
            return "";
        begin = next + 1;
    }
    std::size_t end = text.find(separator, begin);
    return ExpandCharacterCodes(
        text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

int FieldCount(std::string_view text, char separator)
{
    if (text.empty())
        return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), separator)) + 1;
}

std::string ExpandCharacterCodes(std::string_view text)
{
    static constexpr std::string_view kOpen = "(CHR ";
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t group = text.find(kOpen, pos);
        if (group == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, group - pos));
        std::size_t digits_begin = group + kOpen.size();
        std::size_t digits_end = digits_begin;
        int code = 0;
        while (digits_end < text.size() && text[digits_end] >= '0' && text[digits_end] <= '9' &&
               digits_end - digits_begin < 4) {
            code = code * 10 + (text[digits_end] - '0');
            ++digits_end;
        }
        bool closed = digits_end < text.size() && text[digits_end] == ')';
        if (digits_end > digits_begin && closed && code >= 1 && code <= 255) {
            out += Windows1252ToUtf8(std::string(1, static_cast<char>(code)));
            pos = digits_end + 1;
        } else {
            out += '(';
            pos = group + 1;
        }
    }
    return out;
}

namespace {

// Bytes of the UTF-8 character at text[i]; a broken sequence counts as one byte.
std::size_t CharacterLength(std::string_view text, std::size_t i)
{
    char32_t code_point = 0;
    std::size_t length = std::max<std::size_t>(1, DecodeUtf8(text, i, code_point));
    return std::min(length, text.size() - i);
}

// The written form of text[i]: a "(CHR n)" group for ',', ';', CR, LF and a '(' that would start
// a group in text, else the character itself (length bytes).
std::string EscapedCharacter(std::string_view text, std::size_t i, std::size_t length)
{
    char c = text[i];
    bool starts_group = c == '(' && text.substr(i).starts_with("(CHR ");
    if (c == ',' || c == ';' || c == '\r' || c == '\n' || starts_group)
        return "(CHR " + std::to_string(static_cast<unsigned char>(c)) + ")";
    return std::string(text.substr(i, length));
}

// Byte length of the longest prefix of text, by whole characters, whose written form takes at
// most max_characters characters (a group counts its full length).
std::size_t PrefixWithin(std::string_view text, std::size_t max_characters)
{
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = CharacterLength(text, i);
        std::string piece = EscapedCharacter(text, i, length);
        std::size_t piece_characters = piece.size() > length ? piece.size() : 1;  // a group in full
        if (characters + piece_characters > max_characters)
            break;
        characters += piece_characters;
        i += length;
    }
    return i;
}

}  // namespace

std::string EscapeFieldWithin(std::string_view text, std::size_t max_characters)
{
    // The prefix is escaped as cut: a '(' whose "CHR " the cut drops is no group start any more,
    // so writing what reads back gives the same bytes. Escaping the shorter text never takes
    // more room than it did within the whole.
    std::string_view kept = text.substr(0, PrefixWithin(text, max_characters));
    std::string out;
    for (std::size_t i = 0; i < kept.size();) {
        std::size_t length = CharacterLength(kept, i);
        out += EscapedCharacter(kept, i, length);
        i += length;
    }
    return out;
}

std::string EscapeField(std::string_view text)
{
    return EscapeFieldWithin(text, std::string::npos);
}

std::string SettingsFileBytes(std::string_view text)
{
    std::string bytes = Utf8ToWindows1252(text);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 20);
    for (char c : bytes) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool IsPlainTextFile(std::string_view path)
{
    FilePtr file = FileOpen(path, "rb");
    if (!file)
        return false;
    // Only plainly binary files are refused: a NUL byte before the first line end, or more bytes
    // than any settings file holds. Long lines and a stray NUL further down are the line
    // reader's business (it cuts the one and ends the line's text at the other), so one damaged
    // line never costs the others.
    std::size_t total = 0;
    bool first_line = true;
    int c;
    while ((c = std::getc(file.get())) != EOF) {
        if (++total > kMaxSettingsFileBytes || (first_line && c == '\0'))
            return false;
        if (c == '\n')
            first_line = false;
    }
    return std::ferror(file.get()) == 0;
}

}  // namespace kivrano
