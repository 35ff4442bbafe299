// The grid layout of a mask: checking the grid, tab order and neighbours (CheckGrid), sizing
// columns and rows (LayoutGrid), placing the frame and the elements (PlaceElements) and moving
// the windows (ArrangeMask). All sizes in pixels.
#pragma once

#include "mask/lang/cmask.h"
#include "mask/layout/mask_window.h"

#include <array>
#include <string>

namespace kivrano {

// Column widths or row heights of one sizing run.
using GridSizes = std::array<int, kGridSize>;

// Pass 0 checks the grid before the element windows exist; pass 1, after they were created,
// also removes empty columns and rows, gives group boxes room, and fixes the tab order, the
// neighbours and the default and focus element. Returns 0, or -1 after writing the diagnostic
// ("m_iElements = 0", "double Raster: x=%i, y=%i", "(active) m_iElements = 0") to lastError.
int CheckGrid(CMask& mask, int pass, std::string* lastError = nullptr);

// What creating the element windows does to the records before pass 1: static texts and colour
// texts are disabled windows, so they take no place in the tab order and are nobody's neighbour.
void DisableTextOnlyElements(CMask& mask);

// Sizes columns and rows for a client area of width x height. width and height grow to what the
// grid needs when that is more. Sets the mask's column and row count (at least 1 each).
void LayoutGrid(CMask& mask, GridSizes& columnWidths, GridSizes& rowHeights, int& width,
                int& height);

// Computes the frame rectangle for the available rectangle `rect` (returned in its place) and the
// cell rectangle of every element and the rectangle of every static element.
void PlaceElements(CMask& mask, MaskRect& rect);

// Lays the mask out in `available` and moves the frame and every element and static window.
// Measures the frame decoration on its first call.
void ArrangeMask(CMask& mask, const MaskRect& available, MaskWindowInterface& windows);

}  // namespace kivrano
