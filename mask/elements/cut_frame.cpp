// Cut-frame geometry of the picture box (see cut_frame.h).
#include "mask/elements/cut_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kivrano {

namespace {

PixelRect Normalised(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Moves `rect` into `outer` without changing its size (as far as it fits).
PixelRect ShiftInside(PixelRect rect, const PixelRect& outer)
{
    int dx = 0, dy = 0;
    if (rect.right > outer.right)
        dx = outer.right - rect.right;
    if (rect.left + dx < outer.left)
        dx = outer.left - rect.left;
    if (rect.bottom > outer.bottom)
        dy = outer.bottom - rect.bottom;
    if (rect.top + dy < outer.top)
        dy = outer.top - rect.top;
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// The part of `rect` inside `outer`: each edge held back at the edge of `outer`.
PixelRect CutTo(const PixelRect& rect, const PixelRect& outer)
{
    return {std::max(rect.left, outer.left), std::max(rect.top, outer.top),
            std::min(rect.right, outer.right), std::min(rect.bottom, outer.bottom)};
}

// A pixel coordinate from a double, kept far inside the int range so that absurd inputs (a
// lock of 1e9, a frame beyond any photo) give a refused frame instead of an overflow.
int ToPixel(double value)
{
    constexpr double kLimit = 1e8;
    if (!(value > -kLimit))  // also NaN
        return static_cast<int>(-kLimit);
    if (value > kLimit)
        return static_cast<int>(kLimit);
    return static_cast<int>(value);
}

int Scaled(int length, double factor)
{
    return ToPixel(std::round(length * factor));
}

}  // namespace

int CutFrameHitZone(const PixelRect& frame, int x, int y, int t)
{
    if (frame.Empty())
        return ZoneNone;
    int zone = ZoneNone;
    const bool inX = x >= frame.left - t && x <= frame.right + t;
    const bool inY = y >= frame.top - t && y <= frame.bottom + t;
    auto near = [t](int a, int b) { return std::abs(a - b) <= t; };
    if (frame.Contains(x, y))
        zone = ZoneMove;
    if (inX && near(y, frame.top))
        zone = ZoneTop;
    if (inX && near(y, frame.bottom))
        zone = ZoneBottom;
    if (inY && near(x, frame.left))
        zone = ZoneLeft;
    if (inY && near(x, frame.right))
        zone = ZoneRight;
    if (near(x, frame.left) && near(y, frame.top))
        zone = ZoneTopLeft;
    if (near(x, frame.right) && near(y, frame.top))
        zone = ZoneTopRight;
    if (near(x, frame.left) && near(y, frame.bottom))
        zone = ZoneBottomLeft;
    if (near(x, frame.right) && near(y, frame.bottom))
        zone = ZoneBottomRight;
    return zone;
}

bool CutFrameDrag::StartNew(int x, int y)
{
    if (image_.Empty() || !image_.Contains(x, y))
        return false;
    creating_ = true;
    zone_ = ZoneNone;
    anchorX_ = x;
    anchorY_ = y;
    frame_ = start_ = {x, y, x, y};
    return true;
}

bool CutFrameDrag::StartZone(const PixelRect& frame, int zone, int x, int y)
{
    if (zone < ZoneMove || zone > ZoneBottomRight || frame.Empty())
        return false;
    creating_ = false;
    zone_ = zone;
    anchorX_ = x;
    anchorY_ = y;
    frame_ = start_ = frame;
    return true;
}

bool CutFrameDrag::Accept(const PixelRect& candidate)
{
    if (candidate.Empty() || !candidate.Inside(image_))
        return false;
    if (candidate == frame_)
        return false;
    frame_ = candidate;
    return true;
}

PixelRect CutFrameDrag::ResizeEdge(int x, int y) const
{
    const int dx = x - anchorX_;
    const int dy = y - anchorY_;
    PixelRect r = start_;
    const bool horizontal = zone_ == ZoneLeft || zone_ == ZoneRight;
    if (zone_ == ZoneTop)
        r.top += dy;
    if (zone_ == ZoneBottom)
        r.bottom += dy;
    if (zone_ == ZoneLeft)
        r.left += dx;
    if (zone_ == ZoneRight)
        r.right += dx;
    if (lock_ <= 0)
        return CutTo(r, image_);
    // The other dimension follows, centred on the frame.
    if (horizontal) {
        int height = Scaled(r.Width(), lock_);
        int centre = (start_.top + start_.bottom) / 2;
        r.top = centre - height / 2;
        r.bottom = r.top + height;
    } else {
        int width = Scaled(r.Height(), 1.0 / lock_);
        int centre = (start_.left + start_.right) / 2;
        r.left = centre - width / 2;
        r.right = r.left + width;
    }
    return r;
}

PixelRect CutFrameDrag::ResizeCorner(int x, int y) const
{
    const int dx = x - anchorX_;
    const int dy = y - anchorY_;
    const bool movesLeft = zone_ == ZoneTopLeft || zone_ == ZoneBottomLeft;
    const bool movesTop = zone_ == ZoneTopLeft || zone_ == ZoneTopRight;
    PixelRect r = start_;
    (movesLeft ? r.left : r.right) += dx;
    (movesTop ? r.top : r.bottom) += dy;
    if (lock_ <= 0)
        return CutTo(r, image_);
    // Anchored at the opposite corner; the height follows the width.
    int height = Scaled(r.Width(), lock_);
    if (movesTop)
        r.top = r.bottom - height;
    else
        r.bottom = r.top + height;
    return r;
}

bool CutFrameDrag::MoveTo(int x, int y)
{
    if (creating_) {
        int cx = x, cy = y;
        if (lock_ <= 0) {
            cx = std::clamp(cx, image_.left, image_.right);
            cy = std::clamp(cy, image_.top, image_.bottom);
            return Accept(Normalised(anchorX_, anchorY_, cx, cy));
        }
        int height = Scaled(std::abs(cx - anchorX_), lock_);
        int endY = cy >= anchorY_ ? anchorY_ + height : anchorY_ - height;
        return Accept(Normalised(anchorX_, anchorY_, cx, endY));
    }
    switch (zone_) {
        case ZoneMove: {
            PixelRect moved = start_;
            moved.left += x - anchorX_;
            moved.right += x - anchorX_;
            moved.top += y - anchorY_;
            moved.bottom += y - anchorY_;
            return Accept(ShiftInside(moved, image_));
        }
        case ZoneTop:
        case ZoneBottom:
        case ZoneLeft:
        case ZoneRight: return Accept(ResizeEdge(x, y));
        case ZoneTopLeft:
        case ZoneTopRight:
        case ZoneBottomLeft:
        case ZoneBottomRight: return Accept(ResizeCorner(x, y));
        default: return false;
    }
}

PixelRect ConvertPhotoFrame(const PixelRect& photoFrame, int photoWidth, int photoHeight,
                            const PixelRect& image, double lock)
{
    if (photoWidth <= 0 || photoHeight <= 0 || image.Empty() || photoFrame.Empty())
        return {};
    const double scale = image.Width() >= image.Height()
                             ? static_cast<double>(image.Width()) / photoWidth
                             : static_cast<double>(image.Height()) / photoHeight;
    PixelRect frame{image.left + ToPixel(photoFrame.left * scale),
                    image.top + ToPixel(photoFrame.top * scale),
                    image.left + ToPixel(photoFrame.right * scale),
                    image.top + ToPixel(photoFrame.bottom * scale)};
    int width = std::min(frame.Width(), image.Width());
    int height = lock > 0 ? Scaled(width, lock) : std::min(frame.Height(), image.Height());
    if (height > image.Height()) {
        height = image.Height();
        width = lock > 0 ? Scaled(height, 1.0 / lock) : width;
    }
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
    return ShiftInside(frame, image);
}

PixelRect AspectGuideRect(const PixelRect& photo, double ratio)
{
    if (ratio == 0 || photo.Empty())
        return {};
    double r = ratio < 1 ? 1.0 / ratio : ratio;
    const int w = photo.Width();
    const int h = photo.Height();
    int gw = w;
    int gh = ToPixel(w < h ? w * r : w / r);
    if (gh > h) {
        gh = h;
        gw = ToPixel(w < h ? h / r : r * h);
    }
    int left = photo.left + (w - gw) / 2;
    int top = photo.top + (h - gh) / 2;
    return {left, top, left + gw, top + gh};
}

PixelRect GuideRatioRect(const PixelRect& picture, double ratio)
{
    if (ratio <= 0 || picture.Empty())
        return {};
    const int w = picture.Width();
    const int h = picture.Height();
    // Height over width of the guide: the portrait form for a portrait picture, turned otherwise.
    const double aspect = h >= w ? ratio : 1.0 / ratio;
    int gw = w;
    int gh = ToPixel(w * aspect);
    if (gh > h) {
        gh = h;
        gw = ToPixel(h / aspect);
    }
    int left = picture.left + (w - gw) / 2;
    int top = picture.top + (h - gh) / 2;
    return {left, top, left + gw, top + gh};
}

}  // namespace kivrano
