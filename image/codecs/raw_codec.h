// The program's RAW picture file: an 8-byte prefix, width and height as signed 16-bit
// little-endian values, 20 more header bytes, then width x height pixels of red, green, blue,
// rows from the top, without padding.
#pragma once

#include "image/picture.h"

#include <cstdint>

namespace kivrano {

inline constexpr std::size_t kRawHeaderSize = 32;

// Reads the size fields of a RAW header; false when fewer than 12 bytes are given.
bool ReadRawSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

// Decodes a RAW file turned by q quarter turns clockwise (0..3). False when the header is short,
// a size is not positive, or the pixels come up short.
bool DecodeRaw(const std::uint8_t* data, std::size_t size, int quarterTurns, PixelStore& out);

}  // namespace kivrano
