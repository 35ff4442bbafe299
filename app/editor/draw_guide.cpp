// DrawGuide (see draw_guide.h).
#include "app/editor/draw_guide.h"

#include "app/editor/editor_geometry.h"

#include <QPainter>

namespace kivrano {

void DrawGuide(QPainter& painter, FormatMode mode, const CropRect& frame)
{
    if (mode != FormatMode::EuPassport || frame.IsEmpty())
        return;
    const GuideShape guide = GuideShapeFor(frame);
    const CropRect& oval = guide.oval;
    const int side = oval.right - oval.left;
    painter.save();
    QPen pen(QColor(255, 0, 0));
    pen.setWidth(3);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt counts angles counter-clockwise from three o'clock, in sixteenths of a degree.
    painter.drawArc(QRect(oval.left, oval.top, side, side), 0, 180 * 16);
    painter.drawArc(QRect(oval.left, oval.bottom - side, side, side), 180 * 16, 180 * 16);
    painter.drawLine(oval.left, oval.top + guide.radius, oval.left, oval.bottom - guide.radius);
    painter.drawLine(oval.right, oval.top + guide.radius, oval.right, oval.bottom - guide.radius);
    painter.drawLine(guide.line_left, frame.top, guide.line_left, frame.bottom);
    painter.drawLine(guide.line_right, frame.top, guide.line_right, frame.bottom);
    painter.drawLine(frame.left, guide.centre_y, frame.right, guide.centre_y);
    painter.restore();
}

}  // namespace kivrano
