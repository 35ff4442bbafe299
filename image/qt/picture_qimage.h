// The Qt edge of CPicture: a QImage that wraps the picture's pixel store without copying it.
#pragma once

#include "image/picture.h"

#include <QImage>

namespace kivrano {

// A Format_BGR888 QImage over the store's own bytes (top-down rows, 4-byte padded). Painting on
// it changes the picture. Valid while the store is neither released nor reallocated; a null
// QImage for an empty store.
QImage WrapStore(PixelStore& store);
// A read-only wrap for drawing from a const picture (Qt copies on write, never writes through).
QImage WrapStore(const PixelStore& store);

}  // namespace kivrano
