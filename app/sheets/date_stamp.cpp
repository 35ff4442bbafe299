// The certificate's date stamp: day, month and year drawn with the digit glyph bitmaps.
#include "app/sheets/sheet_layout.h"

#include <charconv>

namespace kivrano {

namespace {

void AppendPadded(std::string& text, int value, std::size_t digits)
{
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? 0 : value).ptr;
    const std::string number(buffer, end);
    if (number.size() < digits)
        text.append(digits - number.size(), '0');
    text += number;
}

void PasteGlyph(CPicture& sheet, int resource, int x, int y)
{
    CPicture glyph;
    if (glyph.LoadResource(resource) == 0)
        sheet.Paste(glyph, x, y);
}

}  // namespace

std::string DateStampDigits(const DateTime& date)
{
    std::string digits;
    AppendPadded(digits, date.day, 2);
    AppendPadded(digits, date.month, 2);
    AppendPadded(digits, date.year, 4);
    return digits;
}

void DrawDateStamp(CPicture& sheet, int x, int y, const DateTime& date)
{
    const std::string digits = DateStampDigits(date);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        PasteGlyph(sheet, kFirstDigitGlyph + (digits[i] - '0'), x, y);
        x += kGlyphAdvance;
        if (i == 1 || i == 3) {
            PasteGlyph(sheet, kSeparatorGlyph, x, y);
            x += kSeparatorAdvance;
        }
    }
}

}  // namespace kivrano
