// Conversion between UTF-8 (the program's texts in memory) and Windows-1252 (the settings-style
// files on disk, written by every installation of the station).
#pragma once

#include <string>
#include <string_view>

namespace kivrano {

// Windows-1252 bytes to UTF-8. Every byte has a character: 0x80-0x9F as Windows-1252 defines
// them, the five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) as the C1 controls of
// the same number, so that converting back gives the same bytes.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. Characters the code page lacks and malformed UTF-8 become '?'.
std::string Utf8ToWindows1252(std::string_view text);

// True when the bytes are well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The text of a file that may be written either way, in UTF-8: well-formed UTF-8 is taken as it
// is, anything else is read as Windows-1252 (a Windows-1252 text with umlauts practically never
// is well-formed UTF-8).
std::string Utf8OrWindows1252ToUtf8(std::string_view bytes);

// True when every byte is below 0x80.
bool IsAscii(std::string_view bytes);

// Number of characters (code points) of a UTF-8 text; malformed bytes count one each.
std::size_t CharacterCount(std::string_view text);

// Cuts a UTF-8 text to at most max_characters characters, never inside a character.
void CutToCharacters(std::string& text, std::size_t max_characters);

// Cuts a UTF-8 text to at most max_bytes bytes, never inside a character.
void CutToBytes(std::string& text, std::size_t max_bytes);

// Decodes the UTF-8 character at text[pos] (pos < text.size()) into code_point; returns its
// length in bytes, or 0 when the bytes there are not a well-formed character.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& code_point);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace kivrano
