// LayoutGrid: column widths and row heights of a mask's grid. Single-span elements set the
// minimum of their column or row; elements spanning several add what they miss to the stretchable
// columns or rows among theirs (or to all of them); what the client area has beyond the grid's
// need goes to the stretchable columns or rows of the mask (or to all of them).
#include "mask/layout/grid_area.h"
#include "mask/layout/grid_layout.h"

#include <algorithm>
#include <vector>

namespace kivrano {

namespace {

using gridlayout::AreaOf;
using gridlayout::GridArea;

// One direction of the grid: columns (widths, column gaps) or rows (heights, row gaps).
struct Axis {
    GridSizes& sizes;
    const std::array<int, kGridSize>& gaps;
    const std::array<bool, kGridSize>& stretchable;
    int count = 0;
};

struct ElementSpan {
    int start;
    int span;
    int need;  // insets plus minimum size
};

ElementSpan ColumnSpanOf(const MaskElement& e)
{
    GridArea area = AreaOf(e);
    return {area.column, area.columns, e.insLeft + e.insRight + e.cxMin};
}

ElementSpan RowSpanOf(const MaskElement& e)
{
    GridArea area = AreaOf(e);
    return {area.row, area.rows, e.insTop + e.insBottom + e.cyMin};
}

// Shares `amount` among the receivers in [start, start + span): the stretchable ones, or all
// when none is; each but the last gets amount / receivers, the last the rest.
void Share(Axis& axis, int start, int span, int amount)
{
    int receivers = 0;
    for (int i = start; i < start + span; ++i)
        receivers += axis.stretchable[i] ? 1 : 0;
    bool onlyStretchable = receivers > 0;
    if (!onlyStretchable)
        receivers = span;
    const int share = amount / receivers;
    int given = 0;
    for (int i = start; i < start + span; ++i) {
        if (onlyStretchable && !axis.stretchable[i])
            continue;
        ++given;
        axis.sizes[i] += given < receivers ? share : amount - (receivers - 1) * share;
    }
}

template <typename SpanOf>
void SizeAxis(const CMask& mask, Axis& axis, SpanOf spanOf, int& extent)
{
    axis.sizes.fill(0);
    axis.count = 0;
    for (const auto& element : mask.elements) {
        ElementSpan s = spanOf(element);
        axis.count = std::max(axis.count, s.start + s.span);
        if (s.span == 1)
            axis.sizes[s.start] = std::max(axis.sizes[s.start], s.need);
    }
    // Spanning elements by span, then start, then element number: shorter spans first, so
    // longer ones see what the shorter ones already took.
    std::vector<ElementSpan> spanning;
    for (const auto& element : mask.elements) {
        ElementSpan s = spanOf(element);
        if (s.span > 1)
            spanning.push_back(s);
    }
    std::stable_sort(spanning.begin(), spanning.end(),
                     [](const ElementSpan& a, const ElementSpan& b) {
                         return a.span != b.span ? a.span < b.span : a.start < b.start;
                     });
    for (const ElementSpan& s : spanning) {
        int have = 0;
        for (int i = s.start; i < s.start + s.span; ++i)
            have += axis.sizes[i] + (i < s.start + s.span - 1 ? axis.gaps[i] : 0);
        int need = s.need - have;
        if (need > 0)
            Share(axis, s.start, s.span, need);
    }
    int needed = 2 * mask.rand;
    for (int i = 0; i < axis.count; ++i)
        needed += axis.sizes[i] + (i < axis.count - 1 ? axis.gaps[i] : 0);
    axis.count = std::max(axis.count, 1);
    if (needed < extent)
        Share(axis, 0, axis.count, extent - needed);
    else
        extent = needed;
}

}  // namespace

void LayoutGrid(CMask& mask, GridSizes& columnWidths, GridSizes& rowHeights, int& width,
                int& height)
{
    Axis columns{columnWidths, mask.columnGap, mask.stretchColumns};
    SizeAxis(mask, columns, ColumnSpanOf, width);
    Axis rows{rowHeights, mask.rowGap, mask.stretchRows};
    SizeAxis(mask, rows, RowSpanOf, height);
    mask.columnCount = columns.count;
    mask.rowCount = rows.count;
}

}  // namespace kivrano
