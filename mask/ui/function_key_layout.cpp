// The function-key bar's buttons (see function_key_layout.h).
#include "mask/ui/function_key_layout.h"

namespace kivrano {

const char* FunctionKeyName(int slot)
{
    static const char* const names[kFunctionKeySlots] = {
        "ESC", "F1", "F2",  "F3",  "F4",  "F5",    "F6",  "F7",
        "F8",  "F9", "F10", "F11", "F12", "ENTER", "TAB", "SHIFTTAB"};
    return slot >= 0 && slot < kFunctionKeySlots ? names[slot] : "";
}

int FunctionKeyCode(int slot)
{
    if (slot == 0)
        return 27;
    if (slot >= 1 && slot <= 12)
        return 111 + slot;
    if (slot == 13)
        return 13;
    if (slot == 14)
        return 9;
    if (slot == 15)
        return kBackTabKey;
    return 0;
}

PixelRect FunctionKeyRect(int slot, int width)
{
    const int columnWidth = width / 8;
    int column = 0, row = 0;
    if (slot == 14 || slot == 15) {
        column = 0;
        row = slot == 15 ? 1 : 0;
    } else if (slot >= 1 && slot <= 12) {
        column = 1 + (slot - 1) % 6;
        row = (slot - 1) / 6;
    } else {
        column = 7;
        row = slot == 13 ? 1 : 0;
    }
    const int left = column * columnWidth;
    const int right = column == 7 ? width : left + columnWidth;
    return {left, row * 25, right, row * 25 + 25};
}

std::string FunctionKeyCaption(int slot, const std::string& text)
{
    if (text.empty())
        return FunctionKeyName(slot);
    return std::string(FunctionKeyName(slot)) + ": " + text;
}

}  // namespace kivrano
