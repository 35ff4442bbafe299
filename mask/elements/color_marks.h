// Colour marks of a colour text: '#' and six hexadecimal digits (red, green, blue) set the colour
// of the text that follows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivrano {

struct ColorPiece {
    std::string text;
    bool hasColor = false;  // false: the element's foreground colour
    uint32_t color = 0;     // 0x00BBGGRR
};

// The pieces of `text` between marks, in order; empty pieces are kept out. A '#' that is not
// followed by six hexadecimal digits is ordinary text.
std::vector<ColorPiece> SplitColorMarks(const std::string& text);

// `text` without its marks (what is measured for placing the line).
std::string StripColorMarks(const std::string& text);

}  // namespace kivrano
