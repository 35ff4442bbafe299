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

#include "system/files.h"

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

    static std::size_t StrideFor(int width)
    {
        return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    }
    std::size_t Stride() const { return StrideFor(width); }
    bool IsEmpty() const { return bytes.empty(); }
    std::uint8_t* Row(int y) { return bytes.data() + Stride() * static_cast<std::size_t>(y); }
    const std::uint8_t* Row(int y) const
    {
        return bytes.data() + Stride() * static_cast<std::size_t>(y);
    }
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
    CPicture(const CPicture&) = delete;  // copies are made with CopyFrom
    CPicture& operator=(const CPicture&) = delete;
    CPicture(CPicture&&) noexcept = default;
    CPicture& operator=(CPicture&&) noexcept = default;

    // ---- store and pixels (picture.cpp) ----
    void Release();
    bool IsEmpty() const { return store_.IsEmpty(); }
    int Width() const { return store_.width; }
    int Height() const { return store_.height; }
    std::size_t Stride() const { return store_.Stride(); }
    std::uint8_t* PixelAddress(int x, int y)
    {
        return store_.Row(y) + 3 * static_cast<std::size_t>(x);
    }
    const std::uint8_t* PixelAddress(int x, int y) const
    {
        return store_.Row(y) + 3 * static_cast<std::size_t>(x);
    }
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
    // Files are recognised by their contents: JPEG (libjpeg-turbo), BMP (own reader), TIFF
    // (libtiff, first page), GIF (giflib, first frame); names ending in ".RAW" are the program's
    // RAW files. Every picture comes out as 24 bits. A failed load leaves the picture empty.

    // Replaces the picture by the decoded file turned by `quarterTurns` (0..3) clockwise. With
    // `exifOrientation` a ".jpg"/".jpeg" file's EXIF orientation 6 adds a quarter turn and 8
    // takes one away; other values turn nothing. 1 for an unreadable, corrupt, truncated or
    // oversized file and for quarterTurns outside 0..3.
    int Load(const std::string& fileName, int quarterTurns = 0, bool exifOrientation = false);
    // Load, then turn and resample so that the longer side is `longSide` (plain Load below 1).
    int LoadScaled(const std::string& fileName, int longSide, int quarterTurns = 0,
                   bool exifOrientation = false);
    // The thumbnail path: like Load with the EXIF flag, but a JPEG is decoded with libjpeg's DCT
    // scaling at the largest reduction whose longer side stays at least `minLongSide`. The upright
    // size of the full photo (from the file's header) goes to photoWidth/photoHeight.
    int LoadReduced(const std::string& fileName, int minLongSide, int& photoWidth,
                    int& photoHeight);
    // Whether LoadReduced reduces the file while decoding it (a JPEG, by its name); other files
    // it decodes at full size.
    static bool CanLoadReduced(const std::string& fileName);
    // Loads bitmap resource `resourceId` (a BMP held by the program's resources; see
    // image/bitmap_resources.h). 1 when there is no such resource or it cannot be decoded.
    int LoadResource(int resourceId);
    // Saves by extension, case-insensitively: ".jpg"/".jpeg" as JPEG with libjpeg's default
    // settings (quality 75), ".bmp" as 24-bit BMP. The file is written beside its final name and
    // renamed over it, so a failed save leaves no half-written file. 0 on success, else one of
    // the negative SaveError codes; the picture is unchanged either way. A working file of the
    // tmp folder is saved without syncing it to the disk (see FileSync).
    enum SaveError : int {
        kSaveUnknownExtension = -1,
        kSaveEmptyPicture = -2,
        kSaveCannotCreate = -3,
        kSaveWriteFailed = -4,
        kSaveRenameFailed = -5,
    };
    int Save(const std::string& fileName, FileSync sync = FileSync::kDurable) const;
    // Width and height of an image file by its name's last three characters: "RAW" and "BMP" read
    // only the headers (a top-down BMP gives a negative height), "JPG", "PEG", "TIF" and "IFF"
    // decode the file; anything else, or an unreadable file, gives 0 x 0.
    struct Size {
        int width = 0;
        int height = 0;
    };
    static Size ProbeFileSize(const std::string& fileName);

    // ---- geometry (geometry/) ----
    // Each operation replaces the pixel store and returns 0. It returns 1 and leaves the picture
    // as it was when the picture is empty, an argument is out of range, or the result would be
    // larger than kMaxPicturePixels. Resampling never yields a side of 0: a very flat picture
    // keeps a short side of at least 1 pixel.

    // Turns by `quarterTurns` (0..3) quarter turns clockwise; 0 does nothing.
    int RotateQuarter(int quarterTurns);
    // Turns by `quarterTurns` (0..3) and resamples so that the longer side becomes `longSide`, in
    // one pass (nearest sample with a box average of up to 5 x 5 that grows with the reduction).
    // `longSide` <= 0 only turns.
    int TurnAndResample(int quarterTurns, int longSide);
    // TurnAndResample without turning.
    int ScaleLongSide(int longSide);
    // Doubles width and height; the new pixels are midpoints of their neighbours.
    int DoubleSize();
    // Brings the picture into a box of boxWidth x boxHeight. Contain (default): the largest size
    // that fits inside; `cover`: the smallest size that covers the box. `exact` then pads with
    // white (contain) or cuts out the centre (cover) so the result is exactly the box. Without
    // `force` a picture that already fits inside the box is left alone. Small pictures are
    // doubled first so that enlargement interpolates.
    int Fit(int boxWidth, int boxHeight, bool cover = false, bool exact = false,
            bool force = false);
    // Fit into a side x side square: contain, not exact, forced.
    int FitSquare(int side);
    // Rotates by whole degrees about the centre (positive: clockwise on the screen); the size
    // stays, the uncovered corners become white and the holes of the forward mapping are filled
    // from their neighbours. Discards the display copy. 1 on an empty picture.
    int RotateDegrees(int degrees);
    // Brings the display copy to the size that fits a boxWidth x boxHeight box. A display copy
    // that already has that size is reused as it is, even when the pixels have changed since:
    // release the display copy (or reload) to have it made again. Reductions average a window
    // around each sample; enlargements interpolate. An enlargement calls `busy(true)` before and
    // `busy(false)` after its work, so a Qt caller can show the wait cursor; the callback may be
    // null. 1 (with an empty display copy) for an empty picture or a box without area.
    using BusyCallback = void (*)(bool busy);
    int ScaleDisplayCopy(int boxWidth, int boxHeight, BusyCallback busy = nullptr);

    // ---- corrections (correct/) ----
    // The correction pipeline and its single steps, in place. Each step takes its strength `a`
    // on a scale where 50 is neutral (percentage s = 2a - 100) and visits the pixels row by row.
    // Results are clamped to 0..255 in every step. Empty pictures are left alone.

    // Channel selection for the single steps (bits may be combined).
    enum Channel : unsigned { kRed = 1, kGreen = 2, kBlue = 4, kAllChannels = 7 };

    // The whole pipeline: automatic levels, sharpening, contrast, highlights, shadows,
    // brightness, colour dominance, then the red, green and blue values. Every value 0 (and
    // `automatic` off) leaves the pixels unchanged. Application ranges: -10..10, sharpness 0..5.
    void Correct(int brightness, int red, int green, int blue, int contrast, int sharpness,
                 bool automatic, int highlights, int shadows, int dominance);
    // Correct with sharpness 0 and automatic off.
    void CorrectTone(int brightness, int red, int green, int blue, int contrast, int highlights,
                     int shadows, int dominance);
    // Correct with every other value 0.
    void CorrectAutoSharpen(int sharpness, bool automatic);

    // Moves middle tones up or down: v + trunc(min(v, 255 - v) * s / 100).
    void Brightness(int a, unsigned channels = kAllChannels);
    // Spreads values away from 128 (s > 0) or pulls them towards it (s < 0).
    void Contrast(int a, unsigned channels = kAllChannels);
    // Changes only values of 128 and above.
    void Highlights(int a, unsigned channels = kAllChannels);
    // Changes only values below 128.
    void Shadows(int a, unsigned channels = kAllChannels);
    // Sharpens against the diagonal neighbours that differ by at least `threshold`, in place.
    void Sharpen(int a, int threshold, unsigned channels = kAllChannels);
    // Stretches each channel between its levels after clipping `clipCount` pixels at each end.
    // A channel whose levels coincide, or with no more than `clipCount` pixels, stays as it is.
    void AutoLevels(int a, int clipCount, unsigned channels = kAllChannels);
    // Strengthens (s > 0) or weakens the channels whose image average exceeds trunc(b * 2.55).
    void ColourDominance(int a, int b);

    // ---- drawing with QPainter (qt/, library kivrano_image_qt) ----
    // Draws the whole picture stretched to (x, y, width, height); with the picture's own size a
    // plain copy. `compositionMode` is a QPainter::CompositionMode (default: source over, which for
    // these opaque pictures is a source copy).
    void Draw(QPainter& painter, int x, int y, int width, int height,
              int compositionMode = 0) const;
    // Draws the display copy that fits the box (left, top, right, bottom) at (left, top), or
    // centred in the box. 1 for an empty picture.
    int DrawFitted(QPainter& painter, int left, int top, int right, int bottom, bool centre);
    // Draws only the pixels inside the ellipse inscribed in the picture. False when empty; a
    // picture narrower than 2 pixels has no inscribed ellipse: nothing is drawn (true).
    bool DrawOval(QPainter& painter, int x, int y) const;
    // Draws the picture with its key-coloured pixels replaced by bitmap resource `resourceId`
    // placed so that picture pixel (0, 0) meets background pixel (bgX, bgY); pixels whose
    // background position falls outside the bitmap are not drawn. False when the picture is empty
    // or the resource cannot be loaded.
    bool DrawKeyed(QPainter& painter, int x, int y, std::uint32_t keyColour, int resourceId,
                   int bgX, int bgY) const;

private:
    PixelStore store_;
    PixelStore display_;
};

}  // namespace kivrano
