// A crop rectangle in pixels and the centred crop of a format's aspect, shared by the station's
// default crops and the face-placed passport crop. The passport formats are 413 x 531 pixels at
// 300 dpi (35 x 45 mm).
#pragma once

namespace kivrano {

// Left, top, right, bottom (right and bottom exclusive); empty when left >= right or
// top >= bottom.
struct CropRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const CropRect&, const CropRect&) = default;
};

inline constexpr int kPassportWidth = 413;
inline constexpr int kPassportHeight = 531;

// The largest rectangle of the format's aspect centred in a width x height picture:
// r = formatHeight / formatWidth; ch = trunc(width * r), cw = width; if ch > height then
// ch = height and cw = trunc(height / r); left = (width - cw) / 2, top = (height - ch) / 2.
// Empty for a picture size that is not positive; the whole picture for a format without a size.
CropRect CentredCrop(int width, int height, int formatWidth = kPassportWidth,
                     int formatHeight = kPassportHeight);

}  // namespace kivrano
