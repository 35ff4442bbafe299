// The layout of the framework's message box in pixels: box size from the buttons and the
// measured text, each run's rectangle by its line and alignment, and the row of buttons.
#pragma once

#include "mask/dialogs/markup.h"

#include <functional>
#include <vector>

namespace kivrano {

struct BoxRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct RunSize {
    int width = 0;
    int height = 0;
};

struct MessageLayout {
    int width = 0;      // box width W
    int height = 0;     // box height H
    int textWidth = 0;  // A
    std::vector<int> lineWidths;
    std::vector<int> lineHeights;
    std::vector<BoxRect> runRects;     // one per run
    std::vector<BoxRect> buttonRects;  // left to right
    BoxRect iconRect;                  // empty when no icon is shown
};

using RunMeasure = std::function<RunSize(const MarkupRun&)>;

// Lays out the runs for buttonCount buttons of buttonWidth x buttonHeight pixels.
MessageLayout LayoutMessage(const std::vector<MarkupRun>& runs, const RunMeasure& measure,
                            int buttonWidth, int buttonHeight, int buttonCount, bool withIcon);

}  // namespace kivrano
