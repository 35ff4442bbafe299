// Drawing a CPicture with QPainter: whole, fitted into a box through the display copy, inside its
// inscribed ellipse, and with a key colour replaced by a background bitmap.
#include "image/picture.h"
#include "image/qt/picture_qimage.h"
#include "image/qt/wait_cursor.h"

#include <QPainter>

#include <optional>

namespace kivrano {

namespace {

// The wait cursor around an enlargement of the display copy: the enlargement reports its start
// and its end (on the user-interface thread, one at a time).
void ShowBusy(bool busy)
{
    static std::optional<WaitCursor> cursor;
    if (busy)
        cursor.emplace();
    else
        cursor.reset();
}

}  // namespace

void CPicture::Draw(QPainter& painter, int x, int y, int width, int height,
                    int compositionMode) const
{
    if (IsEmpty())
        return;
    const QPainter::CompositionMode oldMode = painter.compositionMode();
    painter.setCompositionMode(static_cast<QPainter::CompositionMode>(compositionMode));
    const QImage image = WrapStore(store_);
    if (width == Width() && height == Height())
        painter.drawImage(QPoint(x, y), image);
    else
        painter.drawImage(QRect(x, y, width, height), image);
    painter.setCompositionMode(oldMode);
}

int CPicture::DrawFitted(QPainter& painter, int left, int top, int right, int bottom, bool centre)
{
    if (IsEmpty())
        return 1;
    const int boxWidth = right - left, boxHeight = bottom - top;
    if (ScaleDisplayCopy(boxWidth, boxHeight, &ShowBusy) != 0 || display_.IsEmpty())
        return 1;
    int x = left, y = top;
    if (centre) {
        x = left + (boxWidth - display_.width) / 2;
        y = top + (boxHeight - display_.height) / 2;
    }
    painter.drawImage(QPoint(x, y), WrapStore(std::as_const(display_)));
    return 0;
}

bool CPicture::DrawOval(QPainter& painter, int x, int y) const
{
    if (IsEmpty())
        return false;
    const std::int64_t c = Height() / 2, d = Width() / 2;
    if (d == 0)
        return true;  // no ellipse fits a picture narrower than 2 pixels: nothing is drawn
    // Pixels outside the ellipse become transparent in a copy that is drawn once.
    QImage masked(Width(), Height(), QImage::Format_ARGB32);
    for (int i = 0; i < Height(); ++i) {
        auto* out = reinterpret_cast<QRgb*>(masked.scanLine(i));
        const std::uint8_t* in = store_.Row(i);
        for (int j = 0; j < Width(); ++j, in += 3) {
            const std::int64_t di = i - c, dj = j - d;
            const bool inside = di * di < c * c * (d * d - dj * dj) / (d * d);
            out[j] = inside ? qRgb(in[2], in[1], in[0]) : qRgba(0, 0, 0, 0);
        }
    }
    painter.drawImage(QPoint(x, y), masked);
    return true;
}

bool CPicture::DrawKeyed(QPainter& painter, int x, int y, std::uint32_t keyColour, int resourceId,
                         int bgX, int bgY) const
{
    CPicture background;
    if (IsEmpty() || background.LoadResource(resourceId) != 0)
        return false;
    QImage composed(Width(), Height(), QImage::Format_ARGB32);
    composed.fill(Qt::transparent);
    for (int i = 0; i < Height(); ++i) {
        auto* out = reinterpret_cast<QRgb*>(composed.scanLine(i));
        const std::int64_t by = std::int64_t{bgY} + i;
        if (by < 0 || by >= background.Height())
            continue;
        for (int j = 0; j < Width(); ++j) {
            const std::int64_t bx = std::int64_t{bgX} + j;
            if (bx < 0 || bx >= background.Width())
                continue;
            const std::uint32_t own = GetPixel(j, i);
            const std::uint32_t colour =
                own == keyColour ? background.GetPixel(static_cast<int>(bx), static_cast<int>(by))
                                 : own;
            out[j] = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        }
    }
    painter.drawImage(QPoint(x, y), composed);
    return true;
}

}  // namespace kivrano
