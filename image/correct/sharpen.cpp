// Sharpening against the diagonal neighbours, in place: row y reads row y - 1 already sharpened
// and row y + 1 not yet touched, and never its own row, so no copy of the picture is needed.
#include "image/picture.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kivrano {

namespace {

// trunc(sum / count) for the at most four counted neighbours, and trunc((v - m) * f) for every
// difference, both as tables so the pixel loop neither divides nor converts doubles.
struct SharpenTables {
    std::array<std::array<std::uint16_t, 4 * 255 + 1>, 5> mean{};
    std::array<int, 511> push{};  // indexed by v - m + 255
    int threshold = 0;

    SharpenTables(int a, int thresholdValue) : threshold(thresholdValue)
    {
        for (int count = 1; count <= 4; ++count)
            for (int sum = 0; sum <= 4 * 255; ++sum)
                mean[count][sum] = static_cast<std::uint16_t>(sum / count);
        const double amount = 2.0 * a / 100;
        for (int difference = -255; difference <= 255; ++difference)
            push[difference + 255] = static_cast<int>(std::clamp(difference * amount, -1e6, 1e6));
    }

    // The new value of one channel value v among its in-image diagonal neighbours.
    std::uint8_t Apply(int v, const int* neighbours, int neighbourCount) const
    {
        int sum = 0, count = 0;
        for (int i = 0; i < neighbourCount; ++i) {
            if (std::abs(neighbours[i] - v) >= threshold) {
                sum += neighbours[i];
                ++count;
            }
        }
        if (count == 0)
            return static_cast<std::uint8_t>(v);
        const int m = mean[count][sum];
        if (std::abs(m - v) < threshold)
            return static_cast<std::uint8_t>(v);
        return static_cast<std::uint8_t>(std::clamp(v + push[v - m + 255], 0, 255));
    }
};

// One pixel with the neighbour columns `left` and `right` (-1 when outside) of rows `up` and
// `down` (null when outside).
void SharpenPixel(const SharpenTables& tables, std::uint8_t* pixel, const std::uint8_t* up,
                  const std::uint8_t* down, int leftOffset, int rightOffset, const bool* selected)
{
    const std::uint8_t* rows[2] = {up, down};
    for (int c = 0; c < 3; ++c) {
        if (!selected[c])
            continue;
        int neighbours[4];
        int count = 0;
        for (const std::uint8_t* row : rows) {
            if (!row)
                continue;
            if (leftOffset >= 0)
                neighbours[count++] = row[leftOffset + c];
            if (rightOffset >= 0)
                neighbours[count++] = row[rightOffset + c];
        }
        pixel[c] = tables.Apply(pixel[c], neighbours, count);
    }
}

// The inside of a row with both neighbour rows present: all four diagonals exist.
void SharpenInterior(const SharpenTables& tables, std::uint8_t* row, const std::uint8_t* up,
                     const std::uint8_t* down, int width, const bool* selected)
{
    for (int x = 1; x + 1 < width; ++x) {
        const std::size_t at = 3 * static_cast<std::size_t>(x);
        for (int c = 0; c < 3; ++c) {
            if (!selected[c])
                continue;
            const int neighbours[4] = {up[at - 3 + c], up[at + 3 + c], down[at - 3 + c],
                                       down[at + 3 + c]};
            row[at + c] = tables.Apply(row[at + c], neighbours, 4);
        }
    }
}

}  // namespace

void CPicture::Sharpen(int a, int threshold, unsigned channels)
{
    if (IsEmpty() || a == 0)
        return;
    const SharpenTables tables(a, threshold);
    const bool selected[3] = {(channels & kBlue) != 0, (channels & kGreen) != 0,
                              (channels & kRed) != 0};
    const int width = Width(), height = Height();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = store_.Row(y);
        const std::uint8_t* up = y > 0 ? store_.Row(y - 1) : nullptr;
        const std::uint8_t* down = y + 1 < height ? store_.Row(y + 1) : nullptr;
        if (up && down) {
            SharpenInterior(tables, row, up, down, width, selected);
        } else {
            for (int x = 1; x + 1 < width; ++x)
                SharpenPixel(tables, row + 3 * static_cast<std::size_t>(x), up, down, 3 * (x - 1),
                             3 * (x + 1), selected);
        }
        // The first and last columns have diagonal neighbours on one side only.
        SharpenPixel(tables, row, up, down, -1, width > 1 ? 3 : -1, selected);
        if (width > 1)
            SharpenPixel(tables, row + 3 * static_cast<std::size_t>(width - 1), up, down,
                         3 * (width - 2), -1, selected);
    }
}

}  // namespace kivrano
