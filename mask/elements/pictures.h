// The pictures of the picture elements: bitmap resources, photos fitted into a box, and the
// colour replacement of LIGHTGRAYBACK.
#pragma once

#include <QImage>
#include <string>

namespace kivrano {

// The bitmap resource `id` as an image; a null image when there is none or it cannot be read.
QImage ResourceImage(int id);

// The photo file fitted into boxWidth x boxHeight keeping its aspect, turned by `rotation`
// quarter turns clockwise (with 1 or 3, width and height swap before fitting). A null image when
// the file cannot be read or the box has no area.
QImage LoadFittedPhoto(const std::string& path, int boxWidth, int boxHeight, int rotation);

// Saves a picture under `path` in the format its extension names; false on failure (a failed
// write leaves no partial file behind).
bool SavePicture(const QImage& image, const std::string& path);

// Replaces every pixel of colour `from` (0x00BBGGRR) with `to`.
void ReplaceImageColor(QImage& image, uint32_t from, uint32_t to);

}  // namespace kivrano
