// The centred crop of a format's aspect.
#include "image/geometry/crop_rect.h"

#include <algorithm>
#include <cmath>

namespace kivrano {

CropRect CentredCrop(int width, int height, int formatWidth, int formatHeight)
{
    if (width <= 0 || height <= 0)
        return {};
    if (formatWidth <= 0 || formatHeight <= 0)
        return {0, 0, width, height};
    const double ratio = static_cast<double>(formatHeight) / formatWidth;
    int cropWidth = width;
    // Capped at 2e9 so that an extreme format ratio cannot overflow the int conversion.
    int cropHeight = static_cast<int>(std::min(std::trunc(width * ratio), 2e9));
    if (cropHeight > height) {
        cropHeight = height;
        cropWidth = static_cast<int>(std::trunc(height / ratio));
    }
    // Example: a 1000 x 1000 picture with the passport format gives ch = 1285, too tall, so ch =
    // 1000, cw = 777, left = 111, top = 0.
    const int left = (width - cropWidth) / 2;
    const int top = (height - cropHeight) / 2;
    return {left, top, left + cropWidth, top + cropHeight};
}

}  // namespace kivrano
