// GIF decoding with giflib: the first frame, drawn on a white canvas of the file's screen size
// with its palette applied (transparent pixels stay white).
#pragma once

#include "image/picture.h"

#include <string>

namespace kivrano {

bool DecodeGifFile(const std::string& path, PixelStore& out);

}  // namespace kivrano
