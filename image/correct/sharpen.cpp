// Sharpening against the diagonal neighbours, in place: row y reads row y - 1 already sharpened
// and row y + 1 not yet touched, and never its own row, so no copy of the picture is needed.
#include "image/picture.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Sixteen channel values at a time, all channels alike (a channel's diagonal neighbours sit 3
// bytes either side in the rows above and below). The mean of 1 to 4 counted neighbours and the
// push trunc(|v - m| * 2a / 100) are computed in 16-bit integers; VectorPushIsExact has checked
// that they equal the double-precision table for this strength. Returns where it stopped.
std::size_t SharpenBytesSse2(std::uint8_t* row, const std::uint8_t* up, const std::uint8_t* down,
                             std::size_t from, std::size_t to, int threshold, int twoA)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one8 = _mm_set1_epi8(1);
    const __m128i threshold8 = _mm_set1_epi8(static_cast<char>(threshold));
    const __m128i thresholdBelow16 = _mm_set1_epi16(static_cast<short>(threshold - 1));
    const __m128i third = _mm_set1_epi16(21846);  // mulhi(sum, 21846) = sum / 3 for sum <= 765
    const __m128i strength = _mm_set1_epi16(static_cast<short>(twoA));
    const __m128i hundredth = _mm_set1_epi16(5243);  // (x * 5243) >> 19 = x / 100 where checked
    const __m128i counts[5] = {_mm_set1_epi16(0), _mm_set1_epi16(1), _mm_set1_epi16(2),
                               _mm_set1_epi16(3), _mm_set1_epi16(4)};
    auto load = [](const std::uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };

    std::size_t i = from;
    for (; i + 16 <= to; i += 16) {
        const __m128i v = load(row + i);
        const __m128i neighbours[4] = {load(up + i - 3), load(up + i + 3), load(down + i - 3),
                                       load(down + i + 3)};
        __m128i count = zero, sumLow = zero, sumHigh = zero;
        for (const __m128i& n : neighbours) {
            const __m128i distance = _mm_or_si128(_mm_subs_epu8(n, v), _mm_subs_epu8(v, n));
            const __m128i counted = _mm_cmpeq_epi8(_mm_max_epu8(distance, threshold8), distance);
            const __m128i value = _mm_and_si128(n, counted);
            count = _mm_add_epi8(count, _mm_and_si128(counted, one8));
            sumLow = _mm_add_epi16(sumLow, _mm_unpacklo_epi8(value, zero));
            sumHigh = _mm_add_epi16(sumHigh, _mm_unpackhi_epi8(value, zero));
        }
        auto half = [&](__m128i v16, __m128i count16, __m128i sum) {
            const __m128i mean = _mm_or_si128(
                _mm_or_si128(
                    _mm_and_si128(_mm_cmpeq_epi16(count16, counts[1]), sum),
                    _mm_and_si128(_mm_cmpeq_epi16(count16, counts[2]), _mm_srli_epi16(sum, 1))),
                _mm_or_si128(
                    _mm_and_si128(_mm_cmpeq_epi16(count16, counts[3]), _mm_mulhi_epu16(sum, third)),
                    _mm_and_si128(_mm_cmpeq_epi16(count16, counts[4]), _mm_srli_epi16(sum, 2))));
            const __m128i difference = _mm_sub_epi16(v16, mean);
            const __m128i magnitude = _mm_max_epi16(difference, _mm_sub_epi16(zero, difference));
            const __m128i apply = _mm_andnot_si128(_mm_cmpeq_epi16(count16, counts[0]),
                                                   _mm_cmpgt_epi16(magnitude, thresholdBelow16));
            const __m128i push =
                _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(magnitude, strength), hundredth), 3);
            const __m128i negative = _mm_cmpgt_epi16(zero, difference);
            const __m128i signedPush = _mm_sub_epi16(_mm_xor_si128(push, negative), negative);
            const __m128i result = _mm_add_epi16(v16, signedPush);
            return _mm_or_si128(_mm_and_si128(apply, result), _mm_andnot_si128(apply, v16));
        };
        const __m128i low =
            half(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(count, zero), sumLow);
        const __m128i high =
            half(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(count, zero), sumHigh);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(low, high));
    }
    return i;
}
#endif

// Whether the 16-bit integer push of SharpenBytesSse2 equals the table for this strength and
// threshold, for every difference.
bool VectorPushIsExact(const SharpenTables& tables, int a)
{
    if (a < 1 || a > 127 || tables.threshold < 1 || tables.threshold > 255)
        return false;
    for (int magnitude = 0; magnitude <= 255; ++magnitude) {
        const unsigned product = static_cast<unsigned>(magnitude * 2 * a);
        if (static_cast<int>((product * 5243u) >> 19) != tables.push[magnitude + 255])
            return false;
    }
    return true;
}

// The inside of a row with both neighbour rows present: all four diagonals exist.
void SharpenInterior(const SharpenTables& tables, std::uint8_t* row, const std::uint8_t* up,
                     const std::uint8_t* down, int width, const bool* selected, bool vector, int a)
{
    const std::size_t end = 3 * static_cast<std::size_t>(width > 1 ? width - 1 : 0);
    std::size_t start = 3;
#if defined(__SSE2__)
    if (vector && selected[0] && selected[1] && selected[2] && end > start)
        start = SharpenBytesSse2(row, up, down, start, end, tables.threshold, 2 * a);
#endif
    for (std::size_t at = start; at < end; ++at) {
        if (!selected[at % 3])
            continue;
        const int neighbours[4] = {up[at - 3], up[at + 3], down[at - 3], down[at + 3]};
        row[at] = tables.Apply(row[at], neighbours, 4);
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
    const bool vector = VectorPushIsExact(tables, a);
    const int width = Width(), height = Height();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = store_.Row(y);
        const std::uint8_t* up = y > 0 ? store_.Row(y - 1) : nullptr;
        const std::uint8_t* down = y + 1 < height ? store_.Row(y + 1) : nullptr;
        if (up && down) {
            SharpenInterior(tables, row, up, down, width, selected, vector, a);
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
