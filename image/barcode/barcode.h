// Barcodes: module sequences for EAN-13 and interleaved 2 of 5, and painting them into a picture.
//
// A module sequence holds one byte per module, 1 for a dark bar module and 0 for a light one.
// The two sequence builders are pure functions; RenderBarcode paints a sequence black on white
// into a CPicture, upright or turned by a quarter turn, and fits it into a requested box.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivrano {

class CPicture;

// The most modules Interleaved2of5 writes: 16 digits with wide elements of 5 and narrow of 2.
inline constexpr int kInterleavedMaxModules = 273;
inline constexpr int kInterleavedMaxDigits = 16;
// Modules of one half of an EAN-13 code: six digits of seven modules.
inline constexpr int kEanHalfModules = 42;
// Length of a rendered EAN-13: 7 quiet, 3 start guard, 42, 5 centre guard, 42, 3 end guard.
inline constexpr int kEanImageModules = 102;

using InterleavedModules = std::array<std::uint8_t, kInterleavedMaxModules>;
using EanHalf = std::array<std::uint8_t, kEanHalfModules>;

// Encodes `text` as interleaved 2 of 5 without a check digit; an odd digit count gets a leading
// zero. `narrow` selects elements of 1 and 2 modules, otherwise 2 and 5.
// Returns the number of modules written, 0 for an empty text, -1 for more than 16 characters or
// any character other than 0-9 (modules are then left untouched).
int Interleaved2of5(InterleavedModules& modules, std::string_view text, bool narrow);

// The EAN-13 check digit (0-9) of the first 12 characters of `text`, left-padded with zeros;
// -1 when one of those characters is not a digit.
int Ean13CheckDigit(std::string_view text);

// Cuts `text` to 12 characters, pads it on the left with zeros, appends the check digit (so it
// holds the 13-digit code) and writes the left and right data halves without guards.
// Returns false, leaving everything untouched, when the text holds a character other than 0-9.
bool Ean13Modules(EanHalf& left, EanHalf& right, std::string& text);

// Paints the barcode of `text` into `picture`: EAN-13 (`ean`, with quiet zone and guards, bars
// shortened for the digits the caller prints below) or interleaved 2 of 5 (wide elements, no
// quiet zone). The bar length follows the aspect b / a; `turned` lays the code on its side.
// Unless `keep` is set, the result is scaled into a x b, centred on white.
// Returns false (picture released) for a text that gives no modules, a non-positive box, or a
// size that cannot be allocated.
bool RenderBarcode(CPicture& picture, std::string_view text, int a, int b, bool keep, bool turned,
                   bool ean);

}  // namespace kivrano
