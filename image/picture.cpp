// CPicture's pixel store and the small pixel-level edits: blank pictures, fills, copies,
// pasting and cropping with clipping, colour replacement, single-pixel access.
#include "image/picture.h"

#include <algorithm>
#include <cstring>

namespace kivrano {

bool PixelStore::Allocate(int newWidth, int newHeight)
{
    Release();
    if (newWidth <= 0 || newHeight <= 0 ||
        static_cast<std::int64_t>(newWidth) * newHeight > kMaxPicturePixels)
        return false;
    width = newWidth;
    height = newHeight;
    bytes.assign(Stride() * static_cast<std::size_t>(height), 0);
    return true;
}

void PixelStore::Release()
{
    width = height = 0;
    std::vector<std::uint8_t>().swap(bytes);
}

void CPicture::Release()
{
    display_.Release();
    store_.Release();
}

// Outside the picture GetPixel gives 0 and SetPixel does nothing, so a stray coordinate never
// touches memory beyond the store.
static bool Inside(const PixelStore& store, int x, int y)
{
    return x >= 0 && y >= 0 && x < store.width && y < store.height;
}

std::uint32_t CPicture::GetPixel(int x, int y) const
{
    if (!Inside(store_, x, y))
        return 0;
    const std::uint8_t* p = PixelAddress(x, y);
    return std::uint32_t{p[2]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[0]} << 16;
}

void CPicture::SetPixel(int x, int y, std::uint32_t colour)
{
    if (!Inside(store_, x, y))
        return;
    std::uint8_t* p = PixelAddress(x, y);
    p[0] = static_cast<std::uint8_t>(colour >> 16);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour);
}

int CPicture::CreateBlank(int width, int height, std::uint32_t colour)
{
    Release();
    if (!store_.Allocate(width, height))
        return 1;
    if (colour != 0)
        Fill(colour);
    return 0;
}

void CPicture::Fill(std::uint32_t colour)
{
    const std::uint8_t blue = colour >> 16, green = colour >> 8, red = colour;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(Width());
    for (int y = 0; y < Height(); ++y) {
        std::uint8_t* row = store_.Row(y);
        if (blue == green && green == red) {
            std::memset(row, red, rowBytes);
            continue;
        }
        for (std::size_t i = 0; i < rowBytes; i += 3) {
            row[i] = blue;
            row[i + 1] = green;
            row[i + 2] = red;
        }
    }
}

int CPicture::CopyFrom(const CPicture& source)
{
    if (&source == this)
        return 0;
    Release();
    if (source.IsEmpty())
        return 1;
    store_ = source.store_;
    return 0;
}

// Copies `count` pixels of every overlapping row; shared by Paste and CropInto, which differ only
// in which picture is the source. Row positions are computed in 64 bits so that offsets near the
// ends of the int range cannot wrap.
static void CopyClippedRows(const PixelStore& from, int fromX, std::int64_t fromY, PixelStore& to,
                            int toX, std::int64_t toY, int count, int rows)
{
    for (int i = 0; i < rows; ++i) {
        const std::int64_t fy = fromY + i, ty = toY + i;
        if (fy < 0 || fy >= from.height || ty < 0 || ty >= to.height || count <= 0)
            continue;
        std::memcpy(to.Row(static_cast<int>(ty)) + 3 * static_cast<std::size_t>(toX),
                    from.Row(static_cast<int>(fy)) + 3 * static_cast<std::size_t>(fromX),
                    3 * static_cast<std::size_t>(count));
    }
}

void CPicture::Paste(const CPicture& source, int x, int y)
{
    // No column overlaps (this also keeps -x below from overflowing).
    if (IsEmpty() || source.IsEmpty() || x >= Width() || x <= -source.Width())
        return;
    const int count =
        x >= 0 ? std::min(source.Width(), Width() - x) : std::min(source.Width() + x, Width());
    CopyClippedRows(source.store_, x >= 0 ? 0 : -x, 0, store_, x >= 0 ? x : 0, y, count,
                    source.Height());
}

void CPicture::CropInto(CPicture& target, int x, int y, int width, int height) const
{
    if (target.IsEmpty() && target.CreateBlank(width, height) != 0)
        return;
    if (IsEmpty() || width <= 0 || x >= Width() || x <= -width)
        return;
    // The rectangle is clipped to both pictures: a target smaller than the rectangle only
    // receives what fits.
    int count = x >= 0 ? std::min(width, Width() - x) : std::min(width + x, Width());
    const int toX = x >= 0 ? 0 : -x;
    count = std::min(count, target.Width() - toX);
    CopyClippedRows(store_, x >= 0 ? x : 0, y, target.store_, toX, 0, count,
                    std::min(height, target.Height()));
}

void CPicture::ReplaceColour(std::uint32_t a, std::uint32_t b)
{
    if (a == b)
        return;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            if (GetPixel(x, y) == a)
                SetPixel(x, y, b);
}

}  // namespace kivrano
