// The cut frame of a picture box as plain geometry: hit zones, dragging with or without an aspect
// lock, the conversion of a frame given in photo pixels, and the guide rectangles drawn over
// pictures. All rectangles are in the client coordinates of the picture box; a frame is the
// outline through left, top, right and bottom as it is drawn.
#pragma once

namespace kivrano {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return left >= right || top >= bottom; }
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool Inside(const PixelRect& outer) const
    {
        return left >= outer.left && top >= outer.top && right <= outer.right &&
               bottom <= outer.bottom;
    }
    bool operator==(const PixelRect&) const = default;
};

// Hit zones of a point on a frame: -1 none, 0 inside (move), 1 top, 2 bottom, 3 left, 4 right
// edge, 5 top-left, 6 top-right, 7 bottom-left, 8 bottom-right corner.
enum CutZone {
    ZoneNone = -1,
    ZoneMove = 0,
    ZoneTop,
    ZoneBottom,
    ZoneLeft,
    ZoneRight,
    ZoneTopLeft,
    ZoneTopRight,
    ZoneBottomLeft,
    ZoneBottomRight
};

// The zone of (x, y) with the tolerance `tolerance`; later matches win over earlier ones.
int CutFrameHitZone(const PixelRect& frame, int x, int y, int tolerance);

// One drag of the cut frame: a new frame from a start point, or an existing frame's zone.
class CutFrameDrag {
public:
    // `lock` is height over width, 0 for a free frame; `image` is where the picture lies.
    CutFrameDrag(const PixelRect& image, double lock) : image_(image), lock_(lock) {}

    // A new frame starting at (x, y); false when the point is outside the picture.
    bool StartNew(int x, int y);
    // Dragging `zone` of `frame` from (x, y); false for ZoneNone.
    bool StartZone(const PixelRect& frame, int zone, int x, int y);

    // The mouse moved to (x, y): true when the move was accepted and Frame() changed. A move that
    // would put the frame outside the picture, or turn it inside out, is refused.
    bool MoveTo(int x, int y);

    const PixelRect& Frame() const { return frame_; }
    bool Active() const { return zone_ != ZoneNone || creating_; }
    bool Creating() const { return creating_; }
    void End()
    {
        zone_ = ZoneNone;
        creating_ = false;
    }

private:
    bool Accept(const PixelRect& candidate);
    PixelRect ResizeEdge(int x, int y) const;
    PixelRect ResizeCorner(int x, int y) const;

    PixelRect image_;
    double lock_ = 0;
    PixelRect frame_{};
    PixelRect start_{};
    int zone_ = ZoneNone;
    bool creating_ = false;
    int anchorX_ = 0, anchorY_ = 0;
};

// A frame given in photo pixels, shown in `image` (where a photo of photoWidth x photoHeight was
// drawn): scaled by the longer side of the image over the matching photo side, moved into the
// image keeping the lock. Empty when the sizes are not positive.
PixelRect ConvertPhotoFrame(const PixelRect& photoFrame, int photoWidth, int photoHeight,
                            const PixelRect& image, double lock);

// The aspect guide of a picture button over `photo`: ratio r (below 1 counts as 1 / r); a
// portrait photo gets a guide as wide as the photo and r times as high, a landscape photo one as
// wide and 1 / r as high, both limited to the photo height; centred on the photo.
PixelRect AspectGuideRect(const PixelRect& photo, double ratio);

// The largest rectangle of aspect `ratio` (height over width of the portrait form; turned for a
// landscape picture) centred on `picture`.
PixelRect GuideRatioRect(const PixelRect& picture, double ratio);

}  // namespace kivrano
