// Colour marks of a colour text (see color_marks.h).
#include "mask/elements/color_marks.h"

#include "system/text.h"

namespace kivrano {

namespace {

// The colour of a mark at `at` ('#' plus six digits), or -1 when there is none.
long MarkAt(const std::string& text, size_t at)
{
    if (text[at] != '#' || at + 7 > text.size())
        return -1;
    long rgb = 0;
    for (size_t i = at + 1; i < at + 7; ++i) {
        int digit = HexDigit(text[i]);
        if (digit < 0)
            return -1;
        rgb = rgb * 16 + digit;
    }
    long red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return red | (green << 8) | (blue << 16);
}

}  // namespace

std::vector<ColorPiece> SplitColorMarks(const std::string& text)
{
    std::vector<ColorPiece> pieces;
    ColorPiece current;
    for (size_t i = 0; i < text.size();) {
        long mark = MarkAt(text, i);
        if (mark < 0) {
            current.text += text[i++];
            continue;
        }
        if (!current.text.empty())
            pieces.push_back(current);
        current = {{}, true, static_cast<uint32_t>(mark)};
        i += 7;
    }
    if (!current.text.empty())
        pieces.push_back(current);
    return pieces;
}

std::string StripColorMarks(const std::string& text)
{
    std::string plain;
    for (const auto& piece : SplitColorMarks(text))
        plain += piece.text;
    return plain;
}

}  // namespace kivrano
