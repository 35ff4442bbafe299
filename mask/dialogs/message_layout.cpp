// LayoutMessage: measures the runs, sums lines, grows the box to the text and places runs,
// icon and buttons.
#include "mask/dialogs/message_layout.h"

#include <algorithm>

namespace kivrano {

namespace {

constexpr int kButtonGap = 32;
constexpr int kTextLeft = 64;
constexpr int kTextTop = 16;
constexpr int kNoIconShift = 32;
constexpr int kIconMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonBottomMargin = 16;
constexpr int kBaseTextHeight = 16;  // the text the box holds before it grows

int LineCount(const std::vector<MarkupRun>& runs)
{
    int last = 0;
    for (const auto& run : runs)
        last = std::max(last, run.line);
    return runs.empty() ? 0 : last + 1;
}

// Measures the runs: a line is as wide as its runs together and as high as its last run. A line
// without a run takes the height of the line above; a leading empty line that of the first run,
// so that it still counts as a line.
std::vector<RunSize> MeasureLines(const std::vector<MarkupRun>& runs, const RunMeasure& measure,
                                  MessageLayout& layout)
{
    std::vector<RunSize> sizes;
    sizes.reserve(runs.size());
    const int lines = LineCount(runs);
    layout.lineWidths.assign(lines, 0);
    layout.lineHeights.assign(lines, -1);
    for (const auto& run : runs) {
        RunSize size = measure(run);
        size.width = std::max(size.width, 0);
        size.height = std::max(size.height, 0);
        sizes.push_back(size);
        layout.lineWidths[run.line] += size.width;
        layout.lineHeights[run.line] = size.height;
    }
    for (int line = 0; line < lines; ++line) {
        if (layout.lineHeights[line] >= 0)
            continue;
        layout.lineHeights[line] =
            line > 0 ? layout.lineHeights[line - 1] : (sizes.empty() ? 0 : sizes.front().height);
    }
    return sizes;
}

// Grows the box to the widest line and to the height of all lines.
void GrowToText(MessageLayout& layout)
{
    int widest = 0;
    int totalHeight = 0;
    for (std::size_t line = 0; line < layout.lineWidths.size(); ++line) {
        widest = std::max(widest, layout.lineWidths[line]);
        totalHeight += layout.lineHeights[line];
    }
    if (widest > layout.textWidth) {
        layout.width += widest - layout.textWidth;
        layout.textWidth = widest;
    }
    if (totalHeight > kBaseTextHeight)
        layout.height += totalHeight - kBaseTextHeight;
}

// Places each run: after the run it follows, or at the start of its line by its alignment, with
// its bottom on the bottom of its line.
void PlaceRuns(const std::vector<MarkupRun>& runs, const std::vector<RunSize>& sizes, bool withIcon,
               MessageLayout& layout)
{
    const int shift = withIcon ? 0 : kNoIconShift;
    layout.runRects.resize(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const MarkupRun& run = runs[i];
        BoxRect& rect = layout.runRects[i];
        rect.width = sizes[i].width;
        rect.height = sizes[i].height;
        int bottom = 0;
        if (run.follows && i > 0) {
            const BoxRect& before = layout.runRects[i - 1];
            rect.x = before.x + before.width;
            bottom = before.y + before.height;
        } else {
            bottom = kTextTop;
            for (int line = 0; line <= run.line; ++line)
                bottom += layout.lineHeights[line];
            const int room = layout.textWidth - layout.lineWidths[run.line];
            rect.x = kTextLeft - shift;
            if (run.align == MarkupAlign::Right)
                rect.x += room;
            else if (run.align == MarkupAlign::Center)
                rect.x += room / 2;
        }
        rect.y = bottom - rect.height;
    }
}

}  // namespace

MessageLayout LayoutMessage(const std::vector<MarkupRun>& runs, const RunMeasure& measure,
                            int buttonWidth, int buttonHeight, int buttonCount, bool withIcon)
{
    MessageLayout layout;
    const int n = std::max(buttonCount, 1);
    const int rowWidth = n * buttonWidth + (n - 1) * kButtonGap;
    layout.width = 128 + rowWidth;
    layout.textWidth = layout.width - 80;
    layout.height = buttonHeight + 100;

    const std::vector<RunSize> sizes = MeasureLines(runs, measure, layout);
    GrowToText(layout);
    PlaceRuns(runs, sizes, withIcon, layout);
    if (withIcon)
        layout.iconRect = {kIconMargin, kIconMargin, kIconSize, kIconSize};

    int left = (layout.width - rowWidth) / 2;
    const int top = layout.height - buttonHeight - kButtonBottomMargin;
    for (int i = 0; i < buttonCount; ++i) {
        layout.buttonRects.push_back({left, top, buttonWidth, buttonHeight});
        left += buttonWidth + kButtonGap;
    }
    return layout;
}

}  // namespace kivrano
