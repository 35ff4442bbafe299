// LayoutTable: which scroll bars are needed and where the title, info and cell areas lie.
#include "mask/table/table_layout.h"

#include <algorithm>
#include <numeric>

namespace kivrano {

TableLayout LayoutTable(const TableLayoutInput& in)
{
    TableLayout out;
    const int bar = in.doubleScrollBar ? 32 : 16;
    const int W = std::max(in.width, 0);
    const int H = std::max(in.height, 0);
    const int T = std::clamp(in.titleHeight, 0, H);
    out.dataWidth = std::accumulate(in.columnWidths.begin(), in.columnWidths.end(), 0);
    const int widest = in.columnWidths.empty()
                           ? 0
                           : *std::max_element(in.columnWidths.begin(), in.columnWidths.end());
    out.dataHeight = std::max(in.rowHeight, 0) * std::max(in.rowCount, 0);

    int I = std::accumulate(in.infoWidths.begin(), in.infoWidths.end(), 0);
    if (W - I < widest)
        I = std::max(W - widest, 0);

    int vertical = H - T < out.dataHeight ? bar : 0;
    int horizontal = W - I - vertical < out.dataWidth ? bar : 0;
    if (horizontal)
        vertical = H - T - horizontal < out.dataHeight ? bar : 0;
    if (W - I - vertical < widest)
        I = std::max(W - widest - vertical, 0);

    out.infoWidth = I;
    out.horizontalBar = horizontal != 0;
    out.verticalBar = vertical != 0;
    const int right = std::max(W - vertical, 0);
    const int bottom = std::max(H - horizontal, T);
    out.title = {I, 0, std::max(right - I, 0), T};
    out.info = {0, T, I, bottom - T};
    out.cells = {I, T, std::max(right - I, 0), bottom - T};
    if (horizontal)
        out.horizontalBarRect = {0, bottom, right, horizontal};
    if (vertical)
        out.verticalBarRect = {right, 0, vertical, bottom};
    return out;
}

}  // namespace kivrano
