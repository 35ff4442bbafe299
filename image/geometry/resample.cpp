// Turning and resampling in one pass. The result pixel (x, y) reads the sample grid point
// (u, v) = (trunc(a * step), trunc(b * step)) with (a, b) = (x, y), or (y, x) for odd turns, and
// the grid point maps to a source pixel by mirroring: one turn mirrors the rows, two turns both
// axes, three turns the columns. The window around the sample is clipped to the source per axis,
// so every result pixel averages a rectangle of source pixels.
#include "image/geometry/resample.h"

#include <algorithm>
#include <vector>

namespace kivrano {

namespace {

// A run of source columns or rows that one result coordinate averages over.
struct Span {
    int first = 0;
    int count = 0;
};

// Window offsets around the nearest sample, growing with the reduction.
void WindowFor(double step, int& low, int& high)
{
    if (step >= 5) {
        low = -2;
        high = 2;
    } else if (step >= 3) {
        low = -1;
        high = 1;
    } else if (step >= 2) {
        low = 0;
        high = 1;
    } else {
        low = high = 0;
    }
}

// For each of `resultCount` grid coordinates, the source span it averages along an axis of
// `sourceCount` pixels; `mirrored` axes read from the far end.
std::vector<Span> SpansFor(int resultCount, int sourceCount, double step, bool mirrored)
{
    int low = 0, high = 0;
    WindowFor(step, low, high);
    std::vector<Span> spans(static_cast<std::size_t>(resultCount));
    for (int a = 0; a < resultCount; ++a) {
        const int sample = std::min(static_cast<int>(a * step), sourceCount - 1);
        const int from = std::max(0, sample + low);
        const int to = std::min(sourceCount - 1, sample + high);
        spans[a].first = mirrored ? sourceCount - 1 - to : from;
        spans[a].count = to - from + 1;
    }
    return spans;
}

// trunc(sum / count) with the common window sizes as constant divisions.
inline std::uint32_t Average(std::uint32_t sum, int count)
{
    switch (count) {
        case 1: return sum;
        case 4: return sum / 4;
        case 9: return sum / 9;
        case 25: return sum / 25;
        default: return sum / static_cast<std::uint32_t>(count);
    }
}

void AveragePixel(const SourcePixels& source, const Span& columns, const Span& rows,
                  std::uint8_t* out)
{
    std::uint32_t first = 0, second = 0, third = 0;
    for (int r = 0; r < rows.count; ++r) {
        const std::uint8_t* p = source.bytes +
                                source.stride * static_cast<std::size_t>(rows.first + r) +
                                3 * static_cast<std::size_t>(columns.first);
        for (int c = 0; c < columns.count; ++c, p += 3) {
            first += p[0];
            second += p[1];
            third += p[2];
        }
    }
    const int count = columns.count * rows.count;
    if (source.redFirst)
        std::swap(first, third);
    out[0] = static_cast<std::uint8_t>(Average(first, count));
    out[1] = static_cast<std::uint8_t>(Average(second, count));
    out[2] = static_cast<std::uint8_t>(Average(third, count));
}

// Below a step of 2 every window is the sample alone: each result pixel is one source pixel.
void CopyNearest(const SourcePixels& source, bool odd, const std::vector<Span>& columns,
                 const std::vector<Span>& rows, PixelStore& target)
{
    std::vector<std::size_t> columnOffsets(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        columnOffsets[i] = 3 * static_cast<std::size_t>(columns[i].first);
    std::vector<const std::uint8_t*> rowStarts(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rowStarts[i] = source.bytes + source.stride * static_cast<std::size_t>(rows[i].first);
    const int first = source.redFirst ? 2 : 0, last = source.redFirst ? 0 : 2;
    constexpr int kTile = 64;
    for (int tileY = 0; tileY < target.height; tileY += kTile) {
        const int endY = std::min(target.height, tileY + kTile);
        for (int tileX = 0; tileX < target.width; tileX += kTile) {
            const int endX = std::min(target.width, tileX + kTile);
            for (int y = tileY; y < endY; ++y) {
                std::uint8_t* out = target.Row(y) + 3 * static_cast<std::size_t>(tileX);
                for (int x = tileX; x < endX; ++x, out += 3) {
                    const std::uint8_t* p =
                        odd ? rowStarts[x] + columnOffsets[y] : rowStarts[y] + columnOffsets[x];
                    out[0] = p[first];
                    out[1] = p[1];
                    out[2] = p[last];
                }
            }
        }
    }
}

}  // namespace

bool PlanTurnAndResample(int width, int height, int quarterTurns, int longSide,
                         ResampleGeometry& plan)
{
    if (width <= 0 || height <= 0 || quarterTurns < 0 || quarterTurns > 3)
        return false;
    int gridWidth = width, gridHeight = height;
    double step = 1.0;
    if (longSide > 0) {
        if (longSide > kMaxPicturePixels)
            return false;
        // The long side becomes longSide; the short side follows from the step, truncated.
        step = static_cast<double>(std::max(width, height)) / longSide;
        const double shortSide = static_cast<double>(std::min(width, height)) / step;
        const int shortPixels = std::max(1, static_cast<int>(std::min(shortSide, 1e9)));
        gridWidth = width < height ? shortPixels : longSide;
        gridHeight = width > height ? shortPixels : longSide;
    }
    if (static_cast<std::int64_t>(gridWidth) * gridHeight > kMaxPicturePixels)
        return false;
    const bool odd = quarterTurns % 2 != 0;
    plan.width = odd ? gridHeight : gridWidth;
    plan.height = odd ? gridWidth : gridHeight;
    plan.step = step;
    return true;
}

bool TurnAndResampleInto(const SourcePixels& source, int quarterTurns, int longSide,
                         PixelStore& target)
{
    ResampleGeometry plan;
    if (!source.bytes ||
        !PlanTurnAndResample(source.width, source.height, quarterTurns, longSide, plan) ||
        !target.Allocate(plan.width, plan.height)) {
        target.Release();
        return false;
    }
    const bool odd = quarterTurns % 2 != 0;
    const bool mirrorColumns = quarterTurns == 2 || quarterTurns == 3;
    const bool mirrorRows = quarterTurns == 1 || quarterTurns == 2;
    const int gridWidth = odd ? plan.height : plan.width;
    const int gridHeight = odd ? plan.width : plan.height;
    const std::vector<Span> columns = SpansFor(gridWidth, source.width, plan.step, mirrorColumns);
    const std::vector<Span> rows = SpansFor(gridHeight, source.height, plan.step, mirrorRows);

    if (plan.step < 2) {  // every window is the sample alone
        CopyNearest(source, odd, columns, rows, target);
        return true;
    }
    // Tiles keep the source reads of odd turns, which walk down source columns, in the cache.
    constexpr int kTile = 64;
    for (int tileY = 0; tileY < plan.height; tileY += kTile) {
        const int endY = std::min(plan.height, tileY + kTile);
        for (int tileX = 0; tileX < plan.width; tileX += kTile) {
            const int endX = std::min(plan.width, tileX + kTile);
            for (int y = tileY; y < endY; ++y) {
                std::uint8_t* out = target.Row(y) + 3 * static_cast<std::size_t>(tileX);
                for (int x = tileX; x < endX; ++x, out += 3) {
                    const Span& columnSpan = odd ? columns[y] : columns[x];
                    const Span& rowSpan = odd ? rows[x] : rows[y];
                    AveragePixel(source, columnSpan, rowSpan, out);
                }
            }
        }
    }
    return true;
}

}  // namespace kivrano
