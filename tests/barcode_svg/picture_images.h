// Pictures of the barcode and SVG tests as QImages: for saving as PNG and for comparing.
#pragma once

#include "image/picture.h"

#include <QImage>

namespace kivrano::test {

// A deep copy of the picture's pixels as an RGB image.
QImage ToQImage(const CPicture& picture);
// The picture with a white border of `margin` pixels on every side.
QImage WithMargin(const CPicture& picture, int margin);

}  // namespace kivrano::test
