// Doubling: every source pixel lands on an even row and column; the pixels between are
// midpoints of their neighbours, each byte halved before adding (255 and 255 give 254).
#include "image/picture.h"

#include <cstring>
#include <utility>

namespace kivrano {

namespace {

inline std::uint8_t Midpoint(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>((a >> 1) + (b >> 1));
}

// Even result row from one source row: copies at even columns, midpoints between, and the last
// column a copy of its left neighbour.
void DoubleRow(const std::uint8_t* source, int sourceWidth, std::uint8_t* out)
{
    for (int j = 0; j < sourceWidth; ++j, source += 3, out += 6) {
        out[0] = source[0];
        out[1] = source[1];
        out[2] = source[2];
        if (j + 1 < sourceWidth) {
            out[3] = Midpoint(source[0], source[3]);
            out[4] = Midpoint(source[1], source[4]);
            out[5] = Midpoint(source[2], source[5]);
        } else {
            out[3] = source[0];
            out[4] = source[1];
            out[5] = source[2];
        }
    }
}

}  // namespace

int CPicture::DoubleSize()
{
    if (IsEmpty())
        return 1;
    const int width = Width(), height = Height();
    PixelStore result;
    if (!result.Allocate(2 * width, 2 * height))
        return 1;
    for (int i = 0; i < height; ++i)
        DoubleRow(store_.Row(i), width, result.Row(2 * i));
    const std::size_t rowBytes = 6 * static_cast<std::size_t>(width);
    for (int i = 0; i + 1 < height; ++i) {
        const std::uint8_t* up = result.Row(2 * i);
        const std::uint8_t* down = result.Row(2 * i + 2);
        std::uint8_t* out = result.Row(2 * i + 1);
        for (std::size_t b = 0; b < rowBytes; ++b)
            out[b] = Midpoint(up[b], down[b]);
    }
    std::memcpy(result.Row(2 * height - 1), result.Row(2 * height - 2), rowBytes);
    store_ = std::move(result);
    return 0;
}

}  // namespace kivrano
