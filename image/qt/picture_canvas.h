// PictureCanvas: lets ordinary QPainter drawing (pens, arcs, lines, text) end up in a CPicture.
// Begin opens a QPainter straight on the picture's pixels; End closes it. The picture's store is
// drawn into in place: no copy, no file, no recompression.
#pragma once

#include "image/picture.h"

#include <QImage>
#include <QPainter>

namespace kivrano {

class PictureCanvas {
public:
    PictureCanvas() = default;
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;
    ~PictureCanvas() { End(); }

    // False when the picture is empty or a canvas is already open.
    bool Begin(CPicture& picture);
    // The painter to draw with between Begin and End (inactive outside them).
    QPainter& Painter() { return painter_; }
    // Ends the drawing; the picture holds what was drawn and its display copy is discarded.
    void End();

private:
    CPicture* picture_ = nullptr;
    QImage image_;
    QPainter painter_;
};

}  // namespace kivrano
