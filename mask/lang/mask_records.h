// Internal to the mask reader: records with their defaults by kind, and the keywords of each
// level applied to the record of that level.
#pragma once

#include "mask/lang/cmask.h"
#include "mask/lang/mask_palette.h"

#include <string_view>

namespace kivrano::maskreader {

MaskElement MakeElement(ElementKind kind, int number, const MaskPalette& palette);
MaskStaticElement MakeStaticElement(StaticKind kind, int number, const MaskPalette& palette);
MaskColumn MakeColumn(ColumnKind kind, const MaskElement& table, const MaskPalette& palette);
MaskInfoColumn MakeInfoColumn(const MaskElement& table, const MaskPalette& palette);

// Apply every keyword of the level that `token` begins with (the token is trimmed and has its
// character codes replaced already).
void ApplyMaskKeywords(CMask& mask, std::string_view token, const MaskPalette& palette);
void ApplyElementKeywords(MaskElement& element, std::string_view token, const MaskPalette& palette);
void ApplyStaticKeywords(MaskStaticElement& element, std::string_view token,
                         const MaskPalette& palette);
void ApplyColumnKeywords(MaskColumn& column, std::string_view token, const MaskPalette& palette);
void ApplyInfoColumnKeywords(MaskInfoColumn& column, std::string_view token,
                             const MaskPalette& palette);

}  // namespace kivrano::maskreader
