// Pictures of the picture elements (see pictures.h).
#include "mask/elements/pictures.h"

#include "image/qt/picture_qimage.h"
#include "mask/elements/colors.h"
#include "resources/resources.h"

namespace kivrano {

QImage ResourceImage(int id)
{
    if (id <= 0)
        return {};
    auto bytes = ResourceBitmap(id);
    if (bytes.empty())
        return {};
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                       "BMP");
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

bool LoadFittedPicture(const std::string& path, int boxWidth, int boxHeight, int rotation,
                       CPicture& picture)
{
    picture.Release();
    if (path.empty() || boxWidth <= 0 || boxHeight <= 0)
        return false;
    rotation = ((rotation % 4) + 4) % 4;
    if (picture.Load(path, rotation, true) != 0 ||
        picture.Fit(boxWidth, boxHeight, false, false, true) != 0) {
        picture.Release();
        return false;
    }
    return true;
}

QImage PictureImage(const CPicture& picture)
{
    if (picture.IsEmpty())
        return {};
    return WrapStore(picture.Store()).convertToFormat(QImage::Format_RGB32);
}

QImage LoadFittedPhoto(const std::string& path, int boxWidth, int boxHeight, int rotation)
{
    CPicture picture;
    if (!LoadFittedPicture(path, boxWidth, boxHeight, rotation, picture))
        return {};
    return PictureImage(picture);
}

void ReplaceImageColor(QImage& image, uint32_t from, uint32_t to)
{
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb source = ToQColor(from).rgb();
    const QRgb target = ToQColor(to).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == (source & 0xFFFFFF))
                row[x] = target;
        }
    }
}

}  // namespace kivrano
