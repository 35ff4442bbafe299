// Pictures of the picture elements (see pictures.h).
#include "mask/elements/pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTransform>

#include "mask/ui/colors.h"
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
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                       static_cast<int>(bytes.size()), "BMP");
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

QImage LoadFittedPhoto(const std::string& path, int boxWidth, int boxHeight, int rotation)
{
    if (path.empty() || boxWidth <= 0 || boxHeight <= 0)
        return {};
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);  // upright after the EXIF orientation
    QSize size = reader.size();
    rotation = ((rotation % 4) + 4) % 4;
    const bool swapped = rotation == 1 || rotation == 3;
    if (size.isValid()) {
        // Decode no larger than needed: the scaled size of the upright picture in the box.
        QSize upright = reader.transformation() & QImageIOHandler::TransformationRotate90
                            ? size.transposed() : size;
        QSize turned = swapped ? upright.transposed() : upright;
        QSize fitted = turned.scaled(boxWidth, boxHeight, Qt::KeepAspectRatio);
        if (fitted.width() < turned.width()) {
            QSize decode = swapped ? fitted.transposed() : fitted;
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                decode.transpose();
            reader.setScaledSize(decode.expandedTo(QSize(1, 1)));
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (rotation != 0)
        image = image.transformed(QTransform().rotate(90.0 * rotation));
    image = image.scaled(boxWidth, boxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGB32);
}

bool SavePicture(const QImage& image, const std::string& path)
{
    if (image.isNull() || path.empty())
        return false;
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray format = QFileInfo(QString::fromStdString(path)).suffix().toLatin1();
    if (format.isEmpty() || !image.save(&file, format.constData(), 90)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
