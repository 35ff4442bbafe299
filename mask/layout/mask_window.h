// The window operations the grid layout needs from the window system. The Qt runtime implements
// it for a mask frame and its element windows; RecordingMaskWindows keeps the rectangles in memory
// for tests and the command-line tool. Frame rectangles are in the coordinates of the frame's
// parent, element and static rectangles in those of the mask's client window.
#pragma once

#include "mask/lang/mask_types.h"

#include <map>

namespace kivrano {

class MaskWindowInterface {
public:
    virtual ~MaskWindowInterface() = default;

    // Moves the frame window; repaint false moves it without repainting.
    virtual void MoveFrame(const MaskRect& rect, bool repaint) = 0;
    // The client rectangle of the mask's client window (left and top 0).
    virtual MaskRect ClientRect() const = 0;
    // Moves the window of element `element`, of static element `staticElement`. Elements without a
    // window are ignored.
    virtual void MoveElementWindow(int element, const MaskRect& rect) = 0;
    virtual void MoveStaticWindow(int staticElement, const MaskRect& rect) = 0;
};

// In-memory windows: a frame whose client area is the frame less a side border on the left,
// right and bottom and a top overhead at the top.
class RecordingMaskWindows : public MaskWindowInterface {
public:
    RecordingMaskWindows(int border = 0, int top = 0) : border_(border), top_(top) {}

    void MoveFrame(const MaskRect& rect, bool repaint) override;
    MaskRect ClientRect() const override;
    void MoveElementWindow(int element, const MaskRect& rect) override;
    void MoveStaticWindow(int staticElement, const MaskRect& rect) override;

    MaskRect frame;
    int frameMoves = 0;
    std::map<int, MaskRect> elementRects;
    std::map<int, MaskRect> staticRects;

private:
    int border_;
    int top_;
};

}  // namespace kivrano
