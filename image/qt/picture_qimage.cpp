// QImage wraps of pixel stores.
#include "image/qt/picture_qimage.h"

namespace kivrano {

QImage WrapStore(PixelStore& store)
{
    if (store.IsEmpty())
        return {};
    return QImage(store.bytes.data(), store.width, store.height,
                  static_cast<qsizetype>(store.Stride()), QImage::Format_BGR888);
}

QImage WrapStore(const PixelStore& store)
{
    if (store.IsEmpty())
        return {};
    return QImage(store.bytes.data(), store.width, store.height,
                  static_cast<qsizetype>(store.Stride()), QImage::Format_BGR888);
}

}  // namespace kivrano
