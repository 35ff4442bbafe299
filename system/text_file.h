// Line and field rules of the settings-style text files: lines end with LF or CR LF, ';' starts
// a comment, ',' separates fields, and "(CHR n)" stands for the character with code n.
// The files are Windows-1252 on disk; the readers hand out UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kivrano {

// The longest line the readers take; the rest of a longer line is skipped.
constexpr int kMaxLineLength = 2999;

// Reads one line into out: the line end (LF, or CR LF) is removed, the Windows-1252 text is
// converted to UTF-8, cut to max_length - 1 characters (max_length bounded to 3000), and ended at
// its first ';'. A line longer than 2999 bytes loses its rest, and a NUL byte ends the text of
// its line.
// Returns 0, or 1 at the end of the file (out is then empty).
int ReadConfigLine(std::FILE* file, std::string& out, int max_length);

// The same without the ';' rule.
int ReadLine(std::FILE* file, std::string& out, int max_length);

// Field number index (from 0) of text split at separator; a field beyond the last is empty.
// "(CHR n)" groups in the field become their characters.
std::string ListField(std::string_view text, int index, char separator);

// 0 for an empty text, else the number of separators + 1.
int FieldCount(std::string_view text, char separator);

// Replaces every "(CHR n)" group (n a decimal code 1..255 of a Windows-1252 character) by that
// character; other parentheses, and a group left open, stay as they are.
std::string ExpandCharacterCodes(std::string_view text);

// The inverse for writing a field: ',', ';', CR, LF and a '(' that would start a "(CHR " group
// are written as "(CHR n)", so that a field always reads back as it was written.
std::string EscapeField(std::string_view text);

// The same, cut to at most max_characters characters of the written form by whole characters:
// a "(CHR n)" group is never cut, so the field reads back as a prefix of the text.
std::string EscapeFieldWithin(std::string_view text, std::size_t max_characters);

// Text in memory to the bytes of a settings file: Windows-1252, every '\n' as CR LF.
std::string SettingsFileBytes(std::string_view text);

// True when the file at path may be read as a settings file: it opens, is at most 1 MiB and has
// no NUL byte in its first line. Binary garbage and runaway files fail this and are treated like
// a missing file; a long line or a NUL byte further down is cut by the line reader instead.
bool IsPlainTextFile(std::string_view path);

}  // namespace kivrano
