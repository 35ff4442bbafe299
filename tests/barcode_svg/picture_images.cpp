// Pictures of the barcode and SVG tests as QImages (see picture_images.h).
#include "picture_images.h"

#include <QPainter>

namespace kivrano::test {

QImage ToQImage(const CPicture& picture)
{
    const QImage wrapped(picture.Store().bytes.data(), picture.Width(), picture.Height(),
                         static_cast<qsizetype>(picture.Stride()), QImage::Format_BGR888);
    return wrapped.convertToFormat(QImage::Format_RGB32);
}

QImage WithMargin(const CPicture& picture, int margin)
{
    QImage framed(picture.Width() + 2 * margin, picture.Height() + 2 * margin,
                  QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(margin, margin, ToQImage(picture));
    return framed;
}

}  // namespace kivrano::test
