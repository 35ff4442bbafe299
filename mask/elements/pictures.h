// The pictures of the picture elements: bitmap resources, photos fitted into a box, and the
// colour replacement of LIGHTGRAYBACK.
#pragma once

#include "image/picture.h"

#include <QImage>

#include <string>

namespace kivrano {

// The bitmap resource `id` as an image; a null image when there is none or it cannot be read.
QImage ResourceImage(int id);

// Loads the photo file upright (EXIF orientation of JPEG files applied), turned by `rotation`
// quarter turns clockwise and fitted into boxWidth x boxHeight keeping its aspect. False (and an
// empty picture) when the file cannot be read or the box has no area.
bool LoadFittedPicture(const std::string& path, int boxWidth, int boxHeight, int rotation,
                       CPicture& picture);
// The same as an image for drawing; a null image on failure.
QImage LoadFittedPhoto(const std::string& path, int boxWidth, int boxHeight, int rotation);

// A copy of the picture as an image for drawing (null for an empty picture).
QImage PictureImage(const CPicture& picture);

// Replaces every pixel of colour `from` (0x00BBGGRR) with `to`.
void ReplaceImageColor(QImage& image, uint32_t from, uint32_t to);

}  // namespace kivrano
