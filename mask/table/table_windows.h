// The table element in masks: RegisterTableWindows makes the mask runtime build a CTabelle for
// every TABELLE and PICTURETABLE element, and BindTable binds a mask's table to the application's
// records, before BuildMask (the binding waits for the window) or after it.
#pragma once

#include "mask/table/table_binding.h"

#include <cstddef>

namespace kivrano {

struct CMask;
class CTabelle;

// Call once at start-up, after the mask framework is initialised.
void RegisterTableWindows();

// Binds element `element` of the mask (a TABELLE) to rowCount records of recordSize bytes from
// first on, or in pointer mode to rowCount record addresses. Bind between LoadMask and BuildMask
// (then the window takes the binding when it is built) or after BuildMask. False when the element
// is not a table.
bool BindTable(CMask& mask, int element, CellAccessor accessor, void* first, std::size_t recordSize,
               int rowCount);
bool BindTablePointers(CMask& mask, int element, CellAccessor accessor, void* const* records,
                       int rowCount);

// The table window of an element of a built mask, null when there is none.
CTabelle* TableWindow(CMask* mask, int element);

}  // namespace kivrano
