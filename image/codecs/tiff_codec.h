// TIFF decoding with libtiff: the first page, through libtiff's RGBA reader, so 1- to 16-bit,
// palette, grey, CMYK and alpha files all come out as 24 bits (alpha dropped).
#pragma once

#include "image/picture.h"

#include <string>

namespace kivrano {

bool DecodeTiffFile(const std::string& path, PixelStore& out);

}  // namespace kivrano
