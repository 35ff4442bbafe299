// ArrangeMask: lays a mask out in the available rectangle and moves its windows there. The frame
// decoration (side border b, caption plus top border t) is measured on the first call by moving
// the frame and reading its client rectangle.
#include "mask/layout/grid_layout.h"

#include <algorithm>

namespace kivrano {

void ArrangeMask(CMask& mask, const MaskRect& available, MaskWindowInterface& windows)
{
    mask.lastAvailable = available;
    if (mask.decorationBorder < 0 || mask.decorationTop < 0) {
        MaskRect probe{available.left + 1, available.top + 1, available.right - 1,
                       available.bottom - 1};
        windows.MoveFrame(probe, false);
        MaskRect client = windows.ClientRect();
        int border = std::max((probe.Width() - client.Width()) / 2, 0);
        int top = std::max(probe.Height() - client.Height() - border, 0);
        mask.decorationBorder = border;
        mask.decorationTop = top;
    }
    MaskRect frame = available;
    PlaceElements(mask, frame);
    windows.MoveFrame(frame, true);
    for (int i = 0; i < static_cast<int>(mask.elements.size()); ++i)
        windows.MoveElementWindow(i, mask.elements[i].cell);
    for (int i = 0; i < static_cast<int>(mask.statics.size()); ++i)
        windows.MoveStaticWindow(i, mask.statics[i].rect);
}

}  // namespace kivrano
