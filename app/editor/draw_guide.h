// DrawGuide: the head-position guide over the editor's cut frame in EuPassport mode (the draw
// hook of the editor's picture element).
#pragma once

#include "app/core/photo_list.h"

class QPainter;

namespace kivrano {

// Draws the face oval, the two vertical lines and the horizontal centre line of `frame` with a
// solid red pen 3 pixels wide. Draws nothing outside EuPassport mode or for an empty frame.
void DrawGuide(QPainter& painter, FormatMode mode, const CropRect& frame);

}  // namespace kivrano
