// JPEG decoding and encoding with libjpeg-turbo through the libjpeg API. libjpeg's error exit is
// wrapped once here: a fatal error returns false, nothing is printed, nothing leaks.
#pragma once

#include "image/picture.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace kivrano {

struct JpegDecodeOptions {
    // When above 0, the decoder uses libjpeg's DCT scaling: the largest reduction (1/2, 1/4, 1/8)
    // whose longer side stays at least this long. 0 decodes at full size.
    int minLongSide = 0;
    // Files whose frame claims more pixels are refused before anything is allocated.
    std::int64_t maxPixels = kMaxPicturePixels;
};

struct JpegDecodeResult {
    int fullWidth = 0;  // the frame size stated in the file
    int fullHeight = 0;
};

// Decodes into a 24-bit store (grey, YCbCr, RGB, CMYK and YCCK files alike). False for a file
// that is not a JPEG, is truncated, corrupt, too large, or of a kind libjpeg cannot decode.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, PixelStore& out,
                const JpegDecodeOptions& options = {}, JpegDecodeResult* result = nullptr);

// Reads only the frame size from the header.
bool ReadJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

// Writes a baseline JPEG with libjpeg's default settings (quality 75, 4:2:0).
bool EncodeJpeg(const PixelStore& store, std::FILE* file);

}  // namespace kivrano
