// The crop placed by the head: the head rule, the fallback to the centred crop, and the scaled
// copy.
#include "face/search/face_crop.h"

#include <algorithm>
#include <cmath>

namespace kivrano {

namespace {

bool Usable(const FaceFeatures& face)
{
    const double values[] = {face.crown.y, face.chin.y, face.leftEye.x, face.rightEye.x};
    return face.found &&
           std::all_of(std::begin(values), std::end(values),
                       [](double v) { return std::isfinite(v); }) &&
           face.chin.y > face.crown.y;
}

// The crop the head rule asks for, in doubles: scale k photo pixels per frame pixel.
CropRect WantedCrop(const FaceFeatures& face, const HeadFrame& frame)
{
    const double k = (face.chin.y - face.crown.y) / frame.headHeight;
    const double height = frame.height * k;
    const double width = frame.width * k;
    const double top = face.crown.y - frame.crownGap * k;
    const double left = (face.leftEye.x + face.rightEye.x) / 2 - width / 2;
    const auto at = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9)));
    };
    const int l = at(left), t = at(top);
    return {l, t, l + at(width), t + at(height)};
}

}  // namespace

HeadCrop CropForHead(int width, int height, const FaceFeatures& face, const HeadFrame& frame)
{
    HeadCrop result;
    result.crop = CentredCrop(width, height, frame.width, frame.height);
    if (result.crop.IsEmpty() || !Usable(face) || frame.headHeight <= 0)
        return result;
    const CropRect wanted = WantedCrop(face, frame);
    if (wanted.IsEmpty())
        return result;
    result.byFace = true;
    result.wanted = wanted;
    int cw = wanted.Width(), ch = wanted.Height();
    if (cw > width || ch > height) {  // the largest crop of the aspect that fits
        const CropRect largest = CentredCrop(width, height, frame.width, frame.height);
        cw = largest.Width();
        ch = largest.Height();
    }
    // Keep the wanted centre, then push the rectangle inside the photo.
    const long long centreX2 = static_cast<long long>(wanted.left) + wanted.right;
    const long long centreY2 = static_cast<long long>(wanted.top) + wanted.bottom;
    const int left = static_cast<int>(std::clamp<long long>((centreX2 - cw) / 2, 0, width - cw));
    const int top = static_cast<int>(std::clamp<long long>((centreY2 - ch) / 2, 0, height - ch));
    result.crop = {left, top, left + cw, top + ch};
    result.moved = !(result.crop == wanted);
    return result;
}

CropRect ScaleCrop(const CropRect& crop, int width, int height, int thumbWidth, int thumbHeight)
{
    if (width <= 0 || height <= 0 || thumbWidth <= 0 || thumbHeight <= 0 || crop.IsEmpty())
        return {};
    const double sx = double(thumbWidth) / width;
    const double sy = double(thumbHeight) / height;
    return {static_cast<int>(crop.left * sx), static_cast<int>(crop.top * sy),
            static_cast<int>(crop.right * sx), static_cast<int>(crop.bottom * sy)};
}

}  // namespace kivrano
