// CPicture: the one raster image type of Kivrano. Every photo, thumbnail, print page, logo and
// button bitmap passes through it.
//
// Pixel store: 24 bits per pixel, bytes blue, green, red; rows stored top-down, each padded to a
// multiple of 4 bytes, so a QImage::Format_BGR888 can wrap the store without a copy.
// Colours passed in and out are 0x00BBGGRR (red in the lowest byte; white is 0xFFFFFF).
//
// Calling convention: operations returning int give 0 on success and 1 on failure unless their
// comment says otherwise; nothing throws. A second store, the display copy, holds the picture
// scaled for drawing into a box (DrawFitted).
//
// The member bodies live in one file per family: picture.cpp (store and pixel edits),
// picture_io.cpp and codecs/ (loading and saving), geometry/ (turning, resampling, fitting),
// correct/ (colour and tone), qt/ (drawing with QPainter, PictureCanvas).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;

namespace kivrano {

// A 24-bit pixel store, rows top-down, each row padded to a multiple of 4 bytes.
struct PixelStore {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    static std::size_t StrideFor(int width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }
    std::size_t Stride() const { return StrideFor(width); }
    bool IsEmpty() const { return bytes.empty(); }
    std::uint8_t* Row(int y) { return bytes.data() + Stride() * static_cast<std::size_t>(y); }
    const std::uint8_t* Row(int y) const { return bytes.data() + Stride() * static_cast<std::size_t>(y); }
    // Makes an all-zero (black) store of the given size; false when the size is not positive or
    // above kMaxPicturePixels.
    bool Allocate(int newWidth, int newHeight);
    void Release();
};

// The largest picture any operation creates (200 megapixels, about 600 MB of pixels): decoders
// refuse files that claim more, so a lying header never drives an allocation.
inline constexpr std::int64_t kMaxPicturePixels = 200'000'000;

class CPicture {
public:
    CPicture() = default;
    CPicture(const CPicture&) = delete;             // copies are made with CopyFrom
    CPicture& operator=(const CPicture&) = delete;
    CPicture(CPicture&&) noexcept = default;
    CPicture& operator=(CPicture&&) noexcept = default;

    // ---- store and pixels (picture.cpp) ----
    void Release();
    bool IsEmpty() const { return store_.IsEmpty(); }
    int Width() const { return store_.width; }
    int Height() const { return store_.height; }
    std::size_t Stride() const { return store_.Stride(); }
    std::uint8_t* PixelAddress(int x, int y) { return store_.Row(y) + 3 * static_cast<std::size_t>(x); }
    const std::uint8_t* PixelAddress(int x, int y) const { return store_.Row(y) + 3 * static_cast<std::size_t>(x); }
    std::uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t colour);
    int CreateBlank(int width, int height, std::uint32_t colour = 0xFFFFFF);
    void Fill(std::uint32_t colour);
    int CopyFrom(const CPicture& source);
    void Paste(const CPicture& source, int x, int y);
    void CropInto(CPicture& target, int x, int y, int width, int height) const;
    void ReplaceColour(std::uint32_t a, std::uint32_t b);

    // Direct access for codecs, geometry and the Qt edge.
    PixelStore& Store() { return store_; }
    const PixelStore& Store() const { return store_; }
    PixelStore& DisplayCopy() { return display_; }
    const PixelStore& DisplayCopy() const { return display_; }

    // ---- loading and saving (picture_io.cpp, codecs/) ----
    // (declared by the image-core work: Load, LoadScaled, LoadResource, Save, ProbeFileSize)

    // ---- geometry (geometry/) ----
    // (declared by the geometry work: RotateQuarter, TurnAndResample, ScaleLongSide, DoubleSize,
    //  Fit, FitSquare, RotateDegrees, display copy scaling)

    // ---- corrections (correct/) ----
    // (declared by the corrections work: Correct, CorrectTone, CorrectAutoSharpen, single steps)

    // ---- drawing with QPainter (qt/) ----
    // (declared by the image-core work: Draw, DrawFitted, DrawOval, DrawKeyed)

private:
    PixelStore store_;
    PixelStore display_;
};

}  // namespace kivrano
