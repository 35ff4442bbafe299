// In-memory mask windows: they remember where the layout put the frame and every element.
#include "mask/layout/mask_window.h"

namespace kivrano {

void RecordingMaskWindows::MoveFrame(const MaskRect& rect, bool)
{
    frame = rect;
    ++frameMoves;
}

MaskRect RecordingMaskWindows::ClientRect() const
{
    return {0, 0, frame.Width() - 2 * border_, frame.Height() - border_ - top_};
}

void RecordingMaskWindows::MoveElementWindow(int element, const MaskRect& rect)
{
    elementRects[element] = rect;
}

void RecordingMaskWindows::MoveStaticWindow(int staticElement, const MaskRect& rect)
{
    staticRects[staticElement] = rect;
}

}  // namespace kivrano
