// Small helpers of the picture tests: pictures with known pixels and their pixels as a list.
#pragma once

#include "image/picture.h"

#include <cstdint>
#include <vector>

namespace kivrano::test {

// A grey pixel of the given level (0..255).
inline std::uint32_t Grey(int level)
{
    return static_cast<std::uint32_t>(level) * 0x010101u;
}

// Every pixel distinct: red = x, green = y, blue = 100.
inline CPicture Coordinates(int width, int height)
{
    CPicture picture;
    picture.CreateBlank(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, 0x640000u | static_cast<std::uint32_t>(y) << 8 | x);
    return picture;
}

// The pixels row by row.
inline std::vector<std::uint32_t> Pixels(const CPicture& picture)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            pixels.push_back(picture.GetPixel(x, y));
    return pixels;
}

}  // namespace kivrano::test
