// Rotation by whole degrees about the centre, keeping the size. Source pixels are mapped forward
// to their rounded targets; the targets no source pixel reached are filled afterwards from their
// neighbours in one pass, so the corners stay white with a soft edge along the picture.
#include "image/picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace kivrano {

namespace {

// Fills each unmarked pixel, row by row, with the truncated average of its in-bounds 3 x 3
// neighbours (itself excluded). Earlier fills count with their new values.
void FillHoles(PixelStore& store, const std::vector<std::uint8_t>& marked)
{
    const int width = store.width, height = store.height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (marked[static_cast<std::size_t>(y) * width + x])
                continue;
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
                const std::uint8_t* row = store.Row(ny);
                for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                    if (nx == x && ny == y)
                        continue;
                    const std::uint8_t* p = row + 3 * static_cast<std::size_t>(nx);
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++count;
                }
            }
            if (count == 0)
                continue;  // a 1 x 1 picture has no neighbours
            std::uint8_t* p = store.Row(y) + 3 * static_cast<std::size_t>(x);
            p[0] = static_cast<std::uint8_t>(sum[0] / count);
            p[1] = static_cast<std::uint8_t>(sum[1] / count);
            p[2] = static_cast<std::uint8_t>(sum[2] / count);
        }
    }
}

}  // namespace

int CPicture::RotateDegrees(int degrees)
{
    if (IsEmpty())
        return 1;
    int n = degrees % 360;  // into -180 .. 179
    if (n >= 180)
        n -= 360;
    else if (n < -180)
        n += 360;
    if (n == 0)
        return 0;

    const int width = Width(), height = Height();
    const int centreX = width / 2, centreY = height / 2;
    const double angle = n * std::numbers::pi / 180;
    const double cosine = std::cos(angle), sine = std::sin(angle);

    PixelStore turned;
    if (!turned.Allocate(width, height))
        return 1;
    std::fill(turned.bytes.begin(), turned.bytes.end(), std::uint8_t{0xFF});
    std::vector<std::uint8_t> marked(static_cast<std::size_t>(width) * height, 0);

    for (int y = 0; y < height; ++y) {
        const int dy = y - centreY;
        const std::uint8_t* source = store_.Row(y);
        for (int x = 0; x < width; ++x, source += 3) {
            const int dx = x - centreX;
            // std::lround rounds halves away from zero.
            const long targetX = centreX + std::lround(cosine * dx - sine * dy);
            const long targetY = centreY + std::lround(sine * dx + cosine * dy);
            if (targetX < 0 || targetX >= width || targetY < 0 || targetY >= height)
                continue;
            std::uint8_t* target = turned.Row(static_cast<int>(targetY)) + 3 * targetX;
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            marked[static_cast<std::size_t>(targetY) * width + targetX] = 1;
        }
    }
    display_.Release();
    store_ = std::move(turned);
    FillHoles(store_, marked);
    return 0;
}

}  // namespace kivrano
