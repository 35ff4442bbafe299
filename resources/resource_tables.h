// The shape of the generated resource tables (resource_data.cpp, written by resgen at build time).
// Internal to kivrano_resources; everyone else uses resources.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kivrano::resource_tables {

struct StringEntry {
    int id;
    const char* text;
    std::size_t length;
};

struct BitmapEntry {
    int id;
    const std::uint8_t* bytes;
    std::size_t length;
};

// Both sorted by id, ids unique.
std::span<const StringEntry> Strings();
std::span<const BitmapEntry> Bitmaps();

}  // namespace kivrano::resource_tables
