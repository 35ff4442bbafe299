// PlaceElements: the frame rectangle of a mask in the available rectangle, and the cell
// rectangle of every element and the rectangle of every static element in the client window.
#include "mask/layout/grid_area.h"
#include "mask/layout/grid_layout.h"

namespace kivrano {

namespace {

using gridlayout::AreaOf;
using gridlayout::GridArea;

// Coordinates beyond this are held at it, so no sum of the layout can overflow.
constexpr int kCoordinateLimit = 1 << 24;

int Limit(int value)
{
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

// Places a length `size` in [low, high) by an alignment: at the low edge, the high edge or
// centred (the remainder rounded towards zero).
void Align(int& low, int& high, int size, bool keepLow, bool keepHigh)
{
    if (keepLow) {
        high = low + size;
    } else if (keepHigh) {
        low = high - size;
    } else {
        low += (high - low - size) / 2;
        high = low + size;
    }
}

// Start offsets of the columns (or rows) in the client window: RAND plus the sizes and gaps
// before them.
std::array<int, kGridSize + 1> Starts(const CMask& mask, const GridSizes& sizes,
                                      const std::array<int, kGridSize>& gaps)
{
    std::array<int, kGridSize + 1> starts{};
    starts[0] = mask.rand;
    for (int i = 0; i < kGridSize; ++i)
        starts[i + 1] = starts[i] + sizes[i] + gaps[i];
    return starts;
}

// From the start of the first column of a span to the end of its last one.
int Extent(const std::array<int, kGridSize + 1>& starts, const std::array<int, kGridSize>& gaps,
           int first, int span)
{
    int last = first + span - 1;
    return starts[last + 1] - gaps[last] - starts[first];
}

}  // namespace

void PlaceElements(CMask& mask, MaskRect& rect)
{
    rect = {Limit(rect.left), Limit(rect.top), Limit(rect.right), Limit(rect.bottom)};
    rect.left += mask.insLeft;
    rect.right -= mask.insRight;
    rect.top += mask.insTop;
    rect.bottom -= mask.insBottom;

    const int b = std::max(mask.decorationBorder, 0);
    const int t = std::max(mask.decorationTop, 0);
    int width = (mask.stretchX ? rect.Width() : mask.cxMin) - 2 * b;
    int height = (mask.stretchY ? rect.Height() : mask.cyMin) - (b + t);
    GridSizes columnWidths{};
    GridSizes rowHeights{};
    LayoutGrid(mask, columnWidths, rowHeights, width, height);
    width += 2 * b;
    height += b + t;

    if (!mask.stretchX)
        Align(rect.left, rect.right, width, AlignsLeft(mask.align), AlignsRight(mask.align));
    if (!mask.stretchY)
        Align(rect.top, rect.bottom, height, AlignsTop(mask.align), AlignsBottom(mask.align));

    const auto columnStarts = Starts(mask, columnWidths, mask.columnGap);
    const auto rowStarts = Starts(mask, rowHeights, mask.rowGap);
    for (auto& element : mask.elements) {
        GridArea area = AreaOf(element);
        MaskRect cell;
        cell.left = columnStarts[area.column];
        cell.right = cell.left + Extent(columnStarts, mask.columnGap, area.column, area.columns);
        cell.top = rowStarts[area.row];
        cell.bottom = cell.top + Extent(rowStarts, mask.rowGap, area.row, area.rows);
        cell.left += element.insLeft;
        cell.right -= element.insRight;
        cell.top += element.insTop;
        cell.bottom -= element.insBottom;
        if (!element.stretchX)
            Align(cell.left, cell.right, element.cxMin, AlignsLeft(element.align),
                  AlignsRight(element.align));
        if (!element.stretchY)
            Align(cell.top, cell.bottom, element.cyMin, AlignsTop(element.align),
                  AlignsBottom(element.align));
        element.cell = cell;
    }
    for (auto& box : mask.statics) {
        GridArea area = AreaOf(box);
        MaskRect r;
        r.left = columnStarts[area.column];
        r.right = r.left + Extent(columnStarts, mask.columnGap, area.column, area.columns);
        r.top = rowStarts[area.row] - 8;  // room for the group box caption
        r.bottom = rowStarts[area.row] + Extent(rowStarts, mask.rowGap, area.row, area.rows);
        box.rect = r;
    }
}

}  // namespace kivrano
