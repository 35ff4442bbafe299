// The function-key bar's buttons: their names, the key each one sends and where it sits.
#pragma once

#include "mask/elements/cut_frame.h"
#include "mask/lang/cmask.h"

#include <array>
#include <string>

namespace kivrano {

// kFunctionKeySlots (16) comes with the mask records.
constexpr int kFunctionKeyBarHeight = 50;
constexpr int kFunctionKeyFirstId = 12800;
constexpr int kBackTabKey = 3000;

// "ESC", "F1" .. "F12", "ENTER", "TAB", "SHIFTTAB" for slots 0..15.
const char* FunctionKeyName(int slot);
// The key code a click on the slot's button sends: 27, 112..123, 13, 9, 3000.
int FunctionKeyCode(int slot);
// The button rectangle of a slot in a bar `width` pixels wide: eight columns of width / 8 (the last
// takes the rest), two rows of 25 pixels.
PixelRect FunctionKeyRect(int slot, int width);
// The caption of a button: "%s: %s" with the key name and its text, or the name alone.
std::string FunctionKeyCaption(int slot, const std::string& text);

}  // namespace kivrano
