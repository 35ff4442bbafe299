// The head-position template: a red crosshair and an upright capsule on a passport photo that
// show where the head belongs.
#include "app/sheets/sheet_layout.h"
#include "image/qt/picture_canvas.h"

#include <QPainterPath>
#include <QPen>

namespace kivrano {

void DrawTemplate(CPicture& picture)
{
    PictureCanvas canvas;
    if (!canvas.Begin(picture))
        return;
    QPainter& painter = canvas.Painter();
    painter.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(0, 265, 413, 265);
    painter.drawLine(159, 0, 159, 531);
    painter.drawLine(254, 0, 254, 531);
    // Upper half of the circle in (35, 35)-(377, 377), from (377, 206) over the top to (35, 206);
    // lower half of the circle in (35, 118)-(377, 460), from (35, 289) under the bottom to (377,
    // 289).
    painter.drawArc(QRectF(35, 35, 342, 342), 0, 180 * 16);
    painter.drawArc(QRectF(35, 118, 342, 342), 180 * 16, 180 * 16);
    painter.drawLine(35, 206, 35, 289);
    painter.drawLine(377, 206, 377, 289);
    canvas.End();
}

}  // namespace kivrano
