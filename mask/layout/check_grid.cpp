// CheckGrid: the grid check of a mask (pass 0) and, once its windows exist (pass 1), the removal
// of empty columns and rows, the room group boxes need, the tab order, the arrow-key neighbours
// and the check of the default and focus element.
#include "mask/layout/grid_area.h"
#include "mask/layout/grid_layout.h"

#include <cstdio>

namespace kivrano {

namespace {

using gridlayout::AreaOf;
using gridlayout::GridArea;
using gridlayout::Occupancy;

// Stores the diagnostic only when the caller passed somewhere to put it, and yields CheckGrid's
// error result, so each failure path in CheckGrid is a single return.
int Fail(std::string* lastError, const std::string& text)
{
    if (lastError)
        *lastError = text;
    return -1;
}

void CountColumnsAndRows(CMask& mask)
{
    // Each count is one past the furthest end of any element's clamped area, so a mask whose only
    // element sits at column 3 counts four columns. Static elements are not counted.
    int columns = 0;
    int rows = 0;
    for (const auto& element : mask.elements) {
        GridArea area = AreaOf(element);
        columns = std::max(columns, area.EndColumn());
        rows = std::max(rows, area.EndRow());
    }
    mask.columnCount = columns;
    mask.rowCount = rows;
}

// Columns and rows no element covers disappear; the elements after them move up or left.
// Static elements keep their places; gaps and stretch flags stay with their index.
void RemoveEmptyColumnsAndRows(CMask& mask, const Occupancy& grid)
{
    // Scans right to left, starting one before the last column, because the element that set
    // columnCount covers the last column. Only elements with xPos beyond c move, and none of them
    // covered a column below c, so the occupancy grid built before the shifts stays valid for the
    // columns still to be checked.
    for (int c = mask.columnCount - 2; c >= 0; --c) {
        bool empty = true;
        for (int y = 0; y < mask.rowCount && empty; ++y)
            empty = grid.At(c, y) < 0;
        if (!empty)
            continue;
        for (auto& element : mask.elements) {
            if (element.xPos > c)
                --element.xPos;
        }
    }
    for (int r = mask.rowCount - 2; r >= 0; --r) {
        bool empty = true;
        for (int x = 0; x < mask.columnCount && empty; ++x)
            empty = grid.At(x, r) < 0;
        if (!empty)
            continue;
        for (auto& element : mask.elements) {
            if (element.yPos > r)
                --element.yPos;
        }
    }
    // Recounts after the shifts. Example: elements in columns 0 and 2 give a count of 3; column 1
    // is empty, the element at 2 moves to 1, and the count drops to 2.
    CountColumnsAndRows(mask);
}

void ClampGroupBoxes(CMask& mask)
{
    // Keeps each static element inside the grid that removal left. The max with 0 or 1 keeps
    // clamp's lower bound at or below its upper one even when a count is 0.
    for (auto& box : mask.statics) {
        box.xPos = std::clamp(box.xPos, 0, std::max(mask.columnCount - 1, 0));
        box.cxPos = std::clamp(box.cxPos, 1, std::max(mask.columnCount - box.xPos, 1));
        box.yPos = std::clamp(box.yPos, 0, std::max(mask.rowCount - 1, 0));
        box.cyPos = std::clamp(box.cyPos, 1, std::max(mask.rowCount - box.yPos, 1));
    }
}

// Only ever increases the field, so a gap or inset already larger than a group box needs is kept.
void RaiseTo(int& field, int least)
{
    field = std::max(field, least);
}

// A group box directly below another one gets a row gap of at least RAND above it.
void SeparateStackedGroupBoxes(CMask& mask)
{
    // Every box is marked with 0, so the map only tells whether a cell lies inside some box, not
    // which one.
    Occupancy boxes;
    for (const auto& box : mask.statics)
        boxes.Mark(AreaOf(box), 0);
    for (const auto& box : mask.statics) {
        GridArea area = AreaOf(box);
        if (area.row == 0)
            continue;
        for (int s = area.column; s < area.EndColumn(); ++s) {
            // A box cell directly above any one column of this box is enough to raise the gap
            // between the two rows; hits in further columns repeat the same raise.
            if (boxes.At(s, area.row - 1) >= 0)
                RaiseTo(mask.rowGap[area.row - 1], mask.rand);
        }
    }
}

// The elements along the inside edges of a group box, and those just above and below it, get
// insets that keep them clear of the box's frame.
void InsetElementsAroundGroupBoxes(CMask& mask)
{
    // CheckGrid rejects overlapping elements before this runs, so each marked cell names exactly
    // one element.
    Occupancy grid;
    for (int i = 0; i < static_cast<int>(mask.elements.size()); ++i)
        grid.Mark(AreaOf(mask.elements[i]), i);
    auto elementAt = [&](int x, int y) -> MaskElement* {
        int number = grid.At(x, y);
        return number >= 0 ? &mask.elements[number] : nullptr;
    };
    const int rand = mask.rand;
    for (const auto& box : mask.statics) {
        GridArea area = AreaOf(box);
        const int r = area.row;
        const int n = area.rows;
        const int c = area.column;
        const int m = area.columns;
        // Along the top and bottom edges of the box, the elements inside get a full RAND inset.
        // The elements just outside get only what the row gap does not already provide. A one-row
        // box gives the same element both insets.
        for (int s = c; s < c + m; ++s) {
            if (auto* top = elementAt(s, r))
                RaiseTo(top->insTop, rand);
            if (auto* bottom = elementAt(s, r + n - 1))
                RaiseTo(bottom->insBottom, rand);
            if (r > 0) {
                if (auto* above = elementAt(s, r - 1))
                    RaiseTo(above->insBottom, rand - mask.rowGap[r - 1]);
            }
            if (r + n < mask.rowCount) {
                if (auto* below = elementAt(s, r + n))
                    RaiseTo(below->insTop, rand - mask.rowGap[r + n - 1]);
            }
        }
        // Only the elements inside the box along its left and right columns get an inset. Elements
        // beside the box get none, unlike those above and below it.
        for (int s = r; s < r + n; ++s) {
            if (auto* left = elementAt(c, s))
                RaiseTo(left->insLeft, rand);
            if (auto* right = elementAt(c + m - 1, s))
                RaiseTo(right->insRight, rand);
        }
    }
}

void MakeTabOrder(CMask& mask)
{
    mask.tabOrder.clear();
    // The tab order is plain element-number order over the enabled elements. tabPosition indexes
    // tabOrder, so tabOrder[tabPosition] is the element's own number; disabled elements get -1.
    for (int i = 0; i < static_cast<int>(mask.elements.size()); ++i) {
        MaskElement& element = mask.elements[i];
        element.tabPosition = -1;
        if (element.enabled) {
            element.tabPosition = static_cast<int>(mask.tabOrder.size());
            mask.tabOrder.push_back(i);
        }
    }
    mask.tabCount = static_cast<int>(mask.tabOrder.size());
}

// The first enabled element met scanning away from an element in each direction.
void FindNeighbours(CMask& mask)
{
    // Recounted from the moved records because the right and down scans stop at columnCount and
    // rowCount.
    CountColumnsAndRows(mask);
    Occupancy grid;
    // Only enabled elements are marked, so a scan passes through disabled ones to the next enabled
    // element beyond them.
    for (int i = 0; i < static_cast<int>(mask.elements.size()); ++i) {
        if (mask.elements[i].enabled)
            grid.Mark(AreaOf(mask.elements[i]), i);
    }
    for (auto& element : mask.elements) {
        element.neighbourLeft = element.neighbourRight = -1;
        element.neighbourUp = element.neighbourDown = -1;
        if (!element.enabled)
            continue;
        GridArea area = AreaOf(element);
        // Moves outward one column at a time and, within each column, checks the element's rows
        // from top to bottom. The nearest column wins, and within it the topmost row the element
        // covers.
        auto scanColumns = [&](int from, int to, int step) {
            for (int x = from; x != to; x += step)
                for (int y = area.row; y < area.EndRow(); ++y)
                    if (grid.At(x, y) >= 0)
                        return grid.At(x, y);
            return -1;
        };
        auto scanRows = [&](int from, int to, int step) {
            for (int y = from; y != to; y += step)
                for (int x = area.column; x < area.EndColumn(); ++x)
                    if (grid.At(x, y) >= 0)
                        return grid.At(x, y);
            return -1;
        };
        element.neighbourLeft = scanColumns(area.column - 1, -1, -1);
        element.neighbourUp = scanRows(area.row - 1, -1, -1);
        // An element ending at the grid edge gets -1. Otherwise the scan starts one past its end,
        // so from is always below to and the != loop terminates.
        element.neighbourRight = area.EndColumn() < mask.columnCount
                                     ? scanColumns(area.EndColumn(), mask.columnCount, 1)
                                     : -1;
        element.neighbourDown =
            area.EndRow() < mask.rowCount ? scanRows(area.EndRow(), mask.rowCount, 1) : -1;
    }
}

void CheckDefaultAndFocus(CMask& mask)
{
    const int count = static_cast<int>(mask.elements.size());
    auto valid = [&](int number) {
        return number >= 0 && number < count && mask.elements[number].enabled;
    };
    // The || short-circuits, so elements[] is indexed only after valid has confirmed the number is
    // in range. The default survives only as an enabled push button.
    if (!valid(mask.defaultElement) ||
        mask.elements[mask.defaultElement].kind != ElementKind::PushButton)
        mask.defaultElement = -1;
    if (!valid(mask.focusElement))
        mask.focusElement = -1;
    // tabOrder holds only enabled elements, and pass 1 reaches this point only with at least one
    // enabled element, so the focus ends up on tabOrder[0].
    if (mask.focusElement == -1) {
        for (int number : mask.tabOrder) {
            if (valid(number)) {
                mask.focusElement = number;
                break;
            }
        }
    }
}

}  // namespace

void DisableTextOnlyElements(CMask& mask)
{
    // Only ever clears the flag; other kinds keep their enabled state unchanged.
    for (auto& element : mask.elements) {
        if (element.kind == ElementKind::StaticText || element.kind == ElementKind::ColorText)
            element.enabled = false;
    }
}

int CheckGrid(CMask& mask, int pass, std::string* lastError)
{
    if (mask.elements.empty())
        return Fail(lastError, "m_iElements = 0");

    // Marks every cell of each element in turn and stops at the first cell already taken, naming
    // that cell. Example: an element at (2,1) two columns wide and another at (3,1) collide at
    // x=3, y=1.
    Occupancy grid;
    int enabled = 0;
    for (int i = 0; i < static_cast<int>(mask.elements.size()); ++i) {
        const MaskElement& element = mask.elements[i];
        if (element.enabled)
            ++enabled;
        GridArea area = AreaOf(element);
        for (int x = area.column; x < area.EndColumn(); ++x) {
            for (int y = area.row; y < area.EndRow(); ++y) {
                if (grid.At(x, y) >= 0) {
                    char text[64];
                    std::snprintf(text, sizeof text, "double Raster: x=%i, y=%i", x, y);
                    return Fail(lastError, text);
                }
                grid.Set(x, y, i);
            }
        }
    }
    // The counts are written even when the check then fails for lack of enabled elements.
    CountColumnsAndRows(mask);
    if (enabled == 0)
        return Fail(lastError, "(active) m_iElements = 0");
    mask.tabCount = enabled;
    // Pass 0 ends after the overlap and enabled-element checks; any other pass value goes on.
    if (pass == 0)
        return 0;

    // The order matters. Removal uses the grid built above from the unshifted positions; boxes are
    // clamped to the reduced counts; gaps are raised before the insets read them; the focus falls
    // back on the tab order built just before.
    RemoveEmptyColumnsAndRows(mask, grid);
    ClampGroupBoxes(mask);
    SeparateStackedGroupBoxes(mask);
    InsetElementsAroundGroupBoxes(mask);
    MakeTabOrder(mask);
    FindNeighbours(mask);
    CheckDefaultAndFocus(mask);
    return 0;
}

}  // namespace kivrano
