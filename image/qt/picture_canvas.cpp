// The picture canvas: a QPainter on a QImage wrapped around the picture's store.
#include "image/qt/picture_canvas.h"

#include "image/qt/picture_qimage.h"

namespace kivrano {

bool PictureCanvas::Begin(CPicture& picture)
{
    if (picture_ != nullptr || picture.IsEmpty())
        return false;
    image_ = WrapStore(picture.Store());
    if (!painter_.begin(&image_)) {
        image_ = QImage();
        return false;
    }
    picture_ = &picture;
    return true;
}

void PictureCanvas::End()
{
    if (picture_ == nullptr)
        return;
    painter_.end();
    image_ = QImage();
    picture_->DisplayCopy().Release();
    picture_ = nullptr;
}

}  // namespace kivrano
