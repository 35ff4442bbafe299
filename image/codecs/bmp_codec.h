// The program's own BMP reader and writer. The reader takes 1, 2, 4, 8 (palette), 16, 24 and 32
// bits per pixel, bit-field masks, RLE4 and RLE8, bottom-up and top-down rows, and the Windows
// (40 to 124 bytes) and OS/2 (12, 16 and 64 bytes) headers; everything comes out as a 24-bit
// store. Every size, offset and run is checked against the bytes present before it is used.
// The writer makes a 24-bit bottom-up file with a 40-byte header.
#pragma once

#include "image/picture.h"

#include <cstdint>
#include <vector>

namespace kivrano {

// False for anything that is not a readable BMP: wrong signature, unknown header or bit count,
// JPEG or PNG contents, sizes above the picture cap, palette or pixels outside the file, RLE data
// that ends before its end-of-bitmap code.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, PixelStore& out);

std::vector<std::uint8_t> EncodeBmp(const PixelStore& store);

}  // namespace kivrano
