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

namespace {

// `crop` with the edges that lie on the picture's edges put on the photo's edges.
CropRect OntoPhotoEdges(CropRect crop, const CropRect& frame, const CropRect& image, int width,
                        int height)
{
    if (frame.left <= image.left)
        crop.left = 0;
    if (frame.top <= image.top)
        crop.top = 0;
    if (frame.right >= image.right)
        crop.right = width;
    if (frame.bottom >= image.bottom)
        crop.bottom = height;
    return crop;
}

// `crop` moved by (dx, dy) photo pixels, held inside a width x height photo where it fits.
CropRect MovedCrop(const CropRect& crop, long dx, long dy, int width, int height)
{
    auto held = [](long from, long size, long room) {
        return static_cast<int>(size <= room ? std::clamp(from, 0L, room - size) : from);
    };
    const int left = held(crop.left + dx, crop.Width(), width);
    const int top = held(crop.top + dy, crop.Height(), height);
    return {left, top, left + crop.Width(), top + crop.Height()};
}

}  // namespace

CropRect EditedCrop(const CropRect& frame, const CropRect& image, double scale, int width,
                    int height, const PlacedFrame& placed)
{
    if (frame.IsEmpty() || !(scale > 0))
        return {};
    const bool placedHere = !placed.crop.IsEmpty() && placed.image == image;
    if (placedHere && frame == placed.frame)
        return placed.crop;
    if (placedHere && frame.Width() == placed.frame.Width() &&
        frame.Height() == placed.frame.Height()) {
        const long dx = std::lround((frame.left - placed.frame.left) / scale);
        const long dy = std::lround((frame.top - placed.frame.top) / scale);
        CropRect moved = MovedCrop(placed.crop, dx, dy, width, height);
        // On an edge of the picture the frame lies on that edge of the photo.
        const CropRect edges = OntoPhotoEdges(moved, frame, image, width, height);
        const long snapX = edges.left != moved.left     ? edges.left - moved.left
                           : edges.right != moved.right ? edges.right - moved.right
                                                        : 0;
        const long snapY = edges.top != moved.top         ? edges.top - moved.top
                           : edges.bottom != moved.bottom ? edges.bottom - moved.bottom
                                                          : 0;
        return MovedCrop(moved, snapX, snapY, width, height);
    }
    const CropRect crop = FrameToFullCrop(frame, image.left, image.top, scale);
    return OntoPhotoEdges(crop, frame, image, width, height);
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
