// Fixtures for the picture tests: pictures with known pixels, files written with libjpeg directly
// (grey and CMYK JPEGs) or with ImageMagick and exiftool. Temporary folders and the command runner
// come from tests/support.
#pragma once

#include "image/picture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace kivrano::test {

// Runs a shell command quietly; true on exit status 0.
inline bool RunQuietly(const std::string& command)
{
    return RunCommand(command + " >/dev/null 2>&1").exitCode == 0;
}

// Left half red, right half blue: tells every quarter turn apart even after JPEG compression.
inline CPicture HalvesPicture(int width, int height)
{
    CPicture picture;
    picture.CreateBlank(width, height, 0x0000FF);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            picture.SetPixel(x, y, 0xFF0000);
    return picture;
}

inline bool IsReddish(std::uint32_t c)
{
    return (c & 0xFF) > 180 && (c >> 16) < 80;
}
inline bool IsBluish(std::uint32_t c)
{
    return (c >> 16) > 180 && (c & 0xFF) < 80;
}

// Writes a JPEG of `components` 1 (grey, value = x * 16) or 4 (CMYK, as Adobe stores it) with
// libjpeg directly.
inline bool WriteJpegWithComponents(const std::string& path, int width, int height, int components)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            if (components == 1) {
                row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * 16);
            } else {
                // Inverted CMYK: 255 is no ink. Left half full cyan, right half paper white.
                std::uint8_t* p = &row[static_cast<std::size_t>(4 * x)];
                p[0] = x < width / 2 ? 0 : 255;
                p[1] = p[2] = p[3] = 255;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

// The RAW file layout: 8 bytes, width and height (16-bit LE), 20 bytes, then RGB rows.
inline std::vector<std::uint8_t> RawFile(int width, int height,
                                         const std::vector<std::uint8_t>& rgb)
{
    std::vector<std::uint8_t> bytes(32, 0);
    bytes[8] = static_cast<std::uint8_t>(width);
    bytes[9] = static_cast<std::uint8_t>(width >> 8);
    bytes[10] = static_cast<std::uint8_t>(height);
    bytes[11] = static_cast<std::uint8_t>(height >> 8);
    bytes.insert(bytes.end(), rgb.begin(), rgb.end());
    return bytes;
}

inline bool SameStore(const CPicture& a, const CPicture& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

}  // namespace kivrano::test
