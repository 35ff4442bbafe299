// MeasureUnmeasuredPhotos: photos printed or saved before their thumbnails were made (imported
// and printed or saved at once) have no size yet, and a crop computed from no size is empty.
// Printing and saving measure them before they compose.
#pragma once

#include "app/core/photo_list.h"

#include <functional>

namespace kivrano {

// Gives every photo to be printed (print count above zero), or every photo `wanted` names by its
// index, whose size is not known yet (no thumbnail made) its size from the file, with the special
// format's turn and the face a thumbnail would have brought, so its crop is the format's. Printing
// and saving both measure with it. Returns the number of photos it looked at.
int MeasureUnmeasuredPhotos(AppState& state, const std::function<bool(int index)>& wanted = {});

}  // namespace kivrano
