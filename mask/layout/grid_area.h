// Internal to the grid layout: the grid area of an element, kept inside the 100 x 100 grid even
// when a caller changed the records after loading, and the occupancy grid of CheckGrid.
#pragma once

#include "mask/lang/cmask.h"

#include <algorithm>
#include <vector>

namespace kivrano::gridlayout {

struct GridArea {
    int column = 0;
    int row = 0;
    int columns = 1;
    int rows = 1;

    int EndColumn() const { return column + columns; }  // one past the last column
    int EndRow() const { return row + rows; }
};

template <typename Record>
GridArea AreaOf(const Record& record)
{
    GridArea area;
    area.column = std::clamp(record.xPos, 0, kGridSize - 1);
    area.row = std::clamp(record.yPos, 0, kGridSize - 1);
    area.columns = std::clamp(record.cxPos, 1, kGridSize - area.column);
    area.rows = std::clamp(record.cyPos, 1, kGridSize - area.row);
    return area;
}

// 100 x 100 cells, each an element number or -1.
class Occupancy {
public:
    Occupancy() : cells_(kGridSize * kGridSize, -1) {}
    int At(int x, int y) const { return cells_[y * kGridSize + x]; }
    void Set(int x, int y, int value) { cells_[y * kGridSize + x] = value; }
    void Mark(const GridArea& area, int value)
    {
        for (int x = area.column; x < area.EndColumn(); ++x)
            for (int y = area.row; y < area.EndRow(); ++y)
                Set(x, y, value);
    }

private:
    std::vector<int> cells_;
};

}  // namespace kivrano::gridlayout
