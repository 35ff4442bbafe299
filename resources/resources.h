// The program's compiled-in resources: the string table (every text the program shows or reads by
// string id, mask texts line by line included) and the bitmap resources (button faces, glyphs).
// The tables are generated at build time from resources/strings/*.txt and resources/bitmaps/*.bmp.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kivrano {

// The UTF-8 text of string `id`; empty when the table has no such string (an existing string may
// be empty too: HasResourceString tells them apart).
std::string_view ResourceString(int id);

// True when the string table holds string `id`.
bool HasResourceString(int id);

// The bytes of the bitmap file resources/bitmaps/<id>.bmp; empty when there is none.
std::span<const std::uint8_t> ResourceBitmap(int id);

}  // namespace kivrano
