// The display copy: the picture scaled to fit a box for drawing. Reductions average a window of
// the source around each sample, the centre counted twice; enlargements place the source pixels
// on a sparse grid and interpolate first along the received rows, then down the columns.
#include "image/picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kivrano {

namespace {

// The fitted size of a width x height picture in a box, as the drawing code needs it. A side
// that would come out as 0 (a very flat picture) is 1.
bool FittedSize(int width, int height, int boxWidth, int boxHeight, int& fittedWidth,
                int& fittedHeight)
{
    double across = boxWidth;
    double down = std::trunc(boxWidth * (static_cast<double>(height) / width));
    if (down > boxHeight) {
        down = boxHeight;
        across = std::trunc(boxHeight * (static_cast<double>(width) / height));
    }
    if (std::max(across, down) > kMaxPicturePixels)
        return false;
    fittedWidth = static_cast<int>(across);
    fittedHeight = static_cast<int>(down);
    if (fittedWidth == width)
        fittedHeight = height;
    if (fittedHeight == height)
        fittedWidth = width;
    fittedWidth = std::max(1, fittedWidth);
    fittedHeight = std::max(1, fittedHeight);
    return static_cast<std::int64_t>(fittedWidth) * fittedHeight <= kMaxPicturePixels;
}

// The in-bounds part of a sample's window along one axis, and whether the sample itself is in it.
struct Window {
    int first = 0;
    int last = -1;
    bool holdsCentre = false;
};

// Samples sit at trunc(i * factor). When a whole window falls past the end of the axis, which
// happens to the last rows when the fit is limited by the box height, because the rows are
// sampled with the horizontal factor, the axis's last pixel stands in for the window (as its
// centre) so the average never divides by zero.
std::vector<Window> WindowsFor(int count, int sourceCount, double factor, int low, int high)
{
    std::vector<Window> windows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::int64_t sample = static_cast<std::int64_t>(i * factor);
        Window& w = windows[i];
        w.first = static_cast<int>(std::max<std::int64_t>(0, sample + low));
        w.last = static_cast<int>(std::min<std::int64_t>(sourceCount - 1, sample + high));
        w.holdsCentre = sample < sourceCount;
        if (w.first > w.last) {
            w.first = w.last = sourceCount - 1;
            w.holdsCentre = true;
        }
    }
    return windows;
}

void Reduce(const PixelStore& source, PixelStore& copy)
{
    const double factor = static_cast<double>(source.width) / copy.width;
    int low = 0, high = 0;
    if (factor >= 5) {
        low = -2;
        high = 2;
    } else if (factor >= 3) {
        low = -1;
        high = 1;
    } else if (factor >= 2) {
        high = 1;
    }
    const std::vector<Window> columns = WindowsFor(copy.width, source.width, factor, low, high);
    const std::vector<Window> rows = WindowsFor(copy.height, source.height, factor, low, high);
    for (int y = 0; y < copy.height; ++y) {
        const Window& rowWindow = rows[y];
        const int centreRow =
            rowWindow.holdsCentre ? std::min(static_cast<int>(y * factor), source.height - 1) : -1;
        std::uint8_t* out = copy.Row(y);
        for (int x = 0; x < copy.width; ++x, out += 3) {
            const Window& columnWindow = columns[x];
            unsigned sum[3] = {0, 0, 0};
            for (int r = rowWindow.first; r <= rowWindow.last; ++r) {
                const std::uint8_t* p =
                    source.Row(r) + 3 * static_cast<std::size_t>(columnWindow.first);
                for (int c = columnWindow.first; c <= columnWindow.last; ++c, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            unsigned count = static_cast<unsigned>((rowWindow.last - rowWindow.first + 1) *
                                                   (columnWindow.last - columnWindow.first + 1));
            if (centreRow >= 0 && columnWindow.holdsCentre) {
                // The sample itself counts twice.
                const int centreColumn = std::min(static_cast<int>(x * factor), source.width - 1);
                const std::uint8_t* p =
                    source.Row(centreRow) + 3 * static_cast<std::size_t>(centreColumn);
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
                ++count;
            }
            out[0] = static_cast<std::uint8_t>(sum[0] / count);
            out[1] = static_cast<std::uint8_t>(sum[1] / count);
            out[2] = static_cast<std::uint8_t>(sum[2] / count);
        }
    }
}

// (near * farDistance + far * nearDistance) / (nearDistance + farDistance) per byte.
void Blend(const std::uint8_t* a, int distanceA, const std::uint8_t* b, int distanceB,
           std::uint8_t* out)
{
    const int total = distanceA + distanceB;
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<std::uint8_t>((a[i] * distanceB + b[i] * distanceA) / total);
}

// Fills the unmarked pixels of a received row from the nearest marked pixels on both sides; a
// filled pixel is marked at once and serves as the left neighbour of the next one.
void FillReceivedRow(std::uint8_t* row, std::vector<std::uint8_t> marked)
{
    const int width = static_cast<int>(marked.size());
    std::vector<int> nextMarked(static_cast<std::size_t>(width) + 1, -1);
    for (int x = width - 1; x >= 0; --x)
        nextMarked[x] = marked[x] ? x : nextMarked[x + 1];
    int lastMarked = -1;
    for (int x = 0; x < width; ++x) {
        if (marked[x]) {
            lastMarked = x;
            continue;
        }
        const int right = nextMarked[x];
        std::uint8_t* out = row + 3 * static_cast<std::size_t>(x);
        if (lastMarked >= 0 && right >= 0)
            Blend(row + 3 * static_cast<std::size_t>(lastMarked), x - lastMarked,
                  row + 3 * static_cast<std::size_t>(right), right - x, out);
        else if (lastMarked >= 0 || right >= 0)
            std::copy_n(row + 3 * static_cast<std::size_t>(lastMarked >= 0 ? lastMarked : right), 3,
                        out);
        else
            continue;
        marked[x] = 1;
        lastMarked = x;
    }
}

void Enlarge(const PixelStore& source, PixelStore& copy)
{
    const double factor = static_cast<double>(copy.width) / source.width;
    std::vector<std::uint8_t> columnMarked(static_cast<std::size_t>(copy.width), 0);
    std::vector<std::uint8_t> rowReceived(static_cast<std::size_t>(copy.height), 0);
    std::vector<int> targetColumn(static_cast<std::size_t>(source.width), -1);
    for (int x = 0; x < source.width; ++x) {
        const std::int64_t target = static_cast<std::int64_t>(x * factor);
        if (target < copy.width) {
            targetColumn[x] = static_cast<int>(target);
            columnMarked[target] = 1;
        }
    }
    for (int y = 0; y < source.height; ++y) {
        const std::int64_t target = static_cast<std::int64_t>(y * factor);
        if (target >= copy.height)
            continue;
        rowReceived[target] = 1;
        const std::uint8_t* in = source.Row(y);
        std::uint8_t* out = copy.Row(static_cast<int>(target));
        for (int x = 0; x < source.width; ++x, in += 3)
            if (targetColumn[x] >= 0)
                std::copy_n(in, 3, out + 3 * static_cast<std::size_t>(targetColumn[x]));
        FillReceivedRow(out, columnMarked);
    }
    // Rows between received rows, from the nearest received rows above and below.
    std::vector<int> nextReceived(static_cast<std::size_t>(copy.height) + 1, -1);
    for (int y = copy.height - 1; y >= 0; --y)
        nextReceived[y] = rowReceived[y] ? y : nextReceived[y + 1];
    int lastReceived = -1;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(copy.width);
    for (int y = 0; y < copy.height; ++y) {
        if (rowReceived[y]) {
            lastReceived = y;
            continue;
        }
        const int below = nextReceived[y];
        std::uint8_t* out = copy.Row(y);
        if (lastReceived >= 0 && below >= 0) {
            const std::uint8_t* up = copy.Row(lastReceived);
            const std::uint8_t* down = copy.Row(below);
            for (std::size_t i = 0; i < rowBytes; i += 3)
                Blend(up + i, y - lastReceived, down + i, below - y, out + i);
        } else if (lastReceived >= 0 || below >= 0) {
            std::copy_n(copy.Row(lastReceived >= 0 ? lastReceived : below), rowBytes, out);
        }
    }
}

}  // namespace

int CPicture::ScaleDisplayCopy(int boxWidth, int boxHeight, BusyCallback busy)
{
    int width = 0, height = 0;
    if (IsEmpty() || boxWidth < 1 || boxHeight < 1 ||
        !FittedSize(Width(), Height(), boxWidth, boxHeight, width, height)) {
        display_.Release();
        return 1;
    }
    if (display_.width == width && display_.height == height && !display_.IsEmpty())
        return 0;
    display_.Release();
    // The fitted width equals the picture's only together with the height, except for a side
    // held at 1 pixel; such a strip is reduced rather than copied past the box.
    if (width == Width() && height == Height()) {
        display_ = store_;
        return 0;
    }
    if (!display_.Allocate(width, height))
        return 1;
    if (width <= Width()) {
        Reduce(store_, display_);
        return 0;
    }
    if (busy)
        busy(true);
    Enlarge(store_, display_);
    if (busy)
        busy(false);
    return 0;
}

}  // namespace kivrano
