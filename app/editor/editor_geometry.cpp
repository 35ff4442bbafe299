// The editor's geometry (see editor_geometry.h).
#include "app/editor/editor_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kivrano {

namespace {

int Truncated(double value)
{
    constexpr double kLimit = std::numeric_limits<int>::max() / 2;
    if (!(value > -kLimit))
        return static_cast<int>(-kLimit);
    return static_cast<int>(std::min(value, kLimit));
}

}  // namespace

void EditorFormatSize(const AppState& state, bool landscape, int& width, int& height)
{
    PhotoEntry probe;
    probe.landscape = state.fixed_format_mode && landscape;
    FormatSize(state, probe, width, height);
    if (width <= 0 || height <= 0)
        width = height = 0;
}

CropRect MaximisedFrame(const CropRect& image, int format_width, int format_height)
{
    const CropRect inside = CentredCrop(image.Width(), image.Height(), format_width, format_height);
    return {image.left + inside.left, image.top + inside.top, image.left + inside.right,
            image.top + inside.bottom};
}

double DisplayScale(int picture_width, int picture_height, int rotation, int photo_width,
                    int photo_height, bool padded)
{
    if (photo_width <= 0 || photo_height <= 0)
        return 0;
    if (padded)
        return static_cast<double>(std::max(picture_width, picture_height)) /
               std::max(photo_width, photo_height);
    const bool turned = rotation == 1 || rotation == 3;
    return static_cast<double>(turned ? picture_height : picture_width) / photo_width;
}

CropRect FrameToFullCrop(const CropRect& frame, int origin_x, int origin_y, double scale)
{
    if (!(scale > 0))
        return {};
    return {Truncated((frame.left - origin_x) / scale), Truncated((frame.top - origin_y) / scale),
            Truncated((frame.right - origin_x) / scale),
            Truncated((frame.bottom - origin_y) / scale)};
}

CropRect FullToThumbCrop(const CropRect& full, int thumb_width, int photo_width)
{
    if (photo_width <= 0)
        return {};
    const double factor = static_cast<double>(thumb_width) / photo_width;
    return {Truncated(full.left * factor), Truncated(full.top * factor),
            Truncated(full.right * factor), Truncated(full.bottom * factor)};
}

GuideShape GuideShapeFor(const CropRect& frame)
{
    const double s = static_cast<double>(frame.bottom - frame.top) / kPassportHeight;
    auto at = [s](int base, int offset) { return base + Truncated(offset * s); };
    GuideShape guide;
    guide.frame = frame;
    guide.oval = {at(frame.left, 35), at(frame.top, 35), at(frame.left, 377), at(frame.top, 460)};
    guide.radius = (guide.oval.right - guide.oval.left) / 2;
    guide.line_left = at(frame.left, 159);
    guide.line_right = at(frame.left, 254);
    guide.centre_y = (frame.top + frame.bottom) / 2;
    return guide;
}

}  // namespace kivrano
