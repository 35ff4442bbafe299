// The layout of a table's windows: title row, info area, cell area and the two scroll bars, from
// the client size, the column widths and the row count.
#pragma once

#include <vector>

namespace kivrano {

struct TableRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TableRect&) const = default;
};

struct TableLayoutInput {
    int width = 0;        // client width W
    int height = 0;       // client height H
    int titleHeight = 0;  // CYTABTITLE with TABTITLES, else 0
    std::vector<int> columnWidths;
    std::vector<int> infoWidths;
    int rowHeight = 19;
    int rowCount = 0;
    bool doubleScrollBar = false;  // 32-pixel bars instead of 16
};

struct TableLayout {
    int infoWidth = 0;  // I
    int dataWidth = 0;
    int dataHeight = 0;
    bool horizontalBar = false;
    bool verticalBar = false;
    TableRect title;
    TableRect info;
    TableRect cells;
    TableRect horizontalBarRect;
    TableRect verticalBarRect;
};

TableLayout LayoutTable(const TableLayoutInput& input);

}  // namespace kivrano
