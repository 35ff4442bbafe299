// CPictureBox (see picture_box.h).
#include "mask/elements/picture_box.h"

#include "image/qt/wait_cursor.h"
#include "mask/elements/colors.h"
#include "mask/elements/pictures.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kivrano {

namespace {

constexpr int kHitTolerance = 3;

CutFrameState& TheCutFrame()
{
    static CutFrameState state;
    return state;
}

QRect ToQRect(const PixelRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QPen PenFor(int style)
{
    QPen pen(QColor(255, 0, 0));
    pen.setWidth(style == PenSolid3 ? 3 : 1);
    pen.setStyle(style == PenDotted1 ? Qt::DotLine : Qt::SolidLine);
    return pen;
}

Qt::CursorShape CursorForZone(int zone)
{
    switch (zone) {
        case ZoneMove: return Qt::SizeAllCursor;
        case ZoneTop:
        case ZoneBottom: return Qt::SizeVerCursor;
        case ZoneLeft:
        case ZoneRight: return Qt::SizeHorCursor;
        case ZoneTopLeft:
        case ZoneBottomRight: return Qt::SizeFDiagCursor;
        default: return Qt::SizeBDiagCursor;
    }
}

}  // namespace

const CutFrameState& CurrentCutFrame()
{
    return TheCutFrame();
}

void ClearCutFrame()
{
    TheCutFrame() = {};
}

CPictureBox::CPictureBox(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : CPushButton(parent, host, number, style)
{
    ApplyColors();
    setMouseTracking(true);
    if (style.idNormal > 0)
        bitmapId_ = style.idNormal;
}

CPictureBox::~CPictureBox()
{
    if (TheCutFrame().owner == this)
        ClearCutFrame();
}

void CPictureBox::ApplyColors()
{
    standardLook_ = false;
    FillPalette(this, CurrentForeground(), style_.background);
}

void CPictureBox::ClearPicture()
{
    file_.clear();
    bitmapId_ = 0;
    given_ = QImage();
    picture_ = QImage();
    loaded_ = false;
    imageRect_ = {};
    if (TheCutFrame().owner == this)
        ClearCutFrame();
    update();
}

void CPictureBox::SetPictureFile(const std::string& file, int rotation)
{
    ClearPicture();
    file_ = file;
    rotation_ = ((rotation % 4) + 4) % 4;
}

void CPictureBox::SetPictureBitmap(int id)
{
    ClearPicture();
    bitmapId_ = id;
}

void CPictureBox::SetPicture(const QImage& image)
{
    ClearPicture();
    given_ = image;
}

void CPictureBox::SetCutFrame(const PixelRect& photoFrame, int photoWidth, int photoHeight,
                              bool lockAspect)
{
    photoWidth_ = photoWidth;
    photoHeight_ = photoHeight;
    pendingFrame_ = photoFrame;
    pending_ = true;
    lock_ = lockAspect && !photoFrame.Empty()
                ? static_cast<double>(photoFrame.Height()) / photoFrame.Width()
                : 0;
    update();
}

PixelRect CPictureBox::CutFrame() const
{
    return TheCutFrame().owner == this ? TheCutFrame().rect : PixelRect{};
}

void CPictureBox::SetGuideRatio(double ratio)
{
    guideRatio_ = ratio;
    fixedGuide_ = {};
    update();
}

void CPictureBox::SetFixedGuide(const PixelRect& rect, int pen)
{
    fixedGuide_ = rect;
    fixedGuidePen_ = pen;
    guideOnPicture_ = false;
    guideRatio_ = -1;
    update();
}

void CPictureBox::SetPictureGuide(const PixelRect& rect, int pen)
{
    SetFixedGuide(rect, pen);
    guideOnPicture_ = true;
}

// The picture guide in client coordinates, from where the last layout drew the picture and how
// far it scaled the given picture down.
PixelRect CPictureBox::GuideOnPicture() const
{
    if (imageRect_.Empty() || fixedGuide_.Empty())
        return {};
    const double sx = given_.isNull() ? 1.0 : static_cast<double>(picture_.width()) / given_.width();
    const double sy =
        given_.isNull() ? 1.0 : static_cast<double>(picture_.height()) / given_.height();
    auto x = [&](int v) { return imageRect_.left + static_cast<int>(std::lround(v * sx)); };
    auto y = [&](int v) { return imageRect_.top + static_cast<int>(std::lround(v * sy)); };
    return {x(fixedGuide_.left), y(fixedGuide_.top), x(fixedGuide_.right), y(fixedGuide_.bottom)};
}

void CPictureBox::SetDrawHook(std::function<void(QPainter&)> hook)
{
    drawHook_ = std::move(hook);
    update();
}

void CPictureBox::SetFrameChangedHook(std::function<void()> hook)
{
    frameChangedHook_ = std::move(hook);
}

void CPictureBox::SetFrame(const PixelRect& rect, int pen)
{
    TheCutFrame() = {rect, pen, this};
    update();
    if (frameChangedHook_)
        frameChangedHook_();
}

void CPictureBox::LoadPicture(const QRect& inner)
{
    if (loaded_)
        return;
    loaded_ = true;
    if (!file_.empty()) {
        WaitCursor wait;
        picture_ = LoadFittedPhoto(file_, inner.width(), inner.height(), rotation_);
    } else if (bitmapId_ > 0) {
        picture_ = ResourceImage(bitmapId_);
    } else if (!given_.isNull()) {
        picture_ = given_.width() > inner.width() || given_.height() > inner.height()
                       ? given_.scaled(inner.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : given_;
    }
}

void CPictureBox::EnsureLayout()
{
    const int margin = style_.picRand;
    const QRect inner = rect().adjusted(margin, margin, -margin, -margin);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    LoadPicture(inner);
    if (picture_.isNull()) {
        imageRect_ = {};
        return;
    }
    const int left = inner.left() + (inner.width() - picture_.width()) / 2;
    const int top = inner.top() + (inner.height() - picture_.height()) / 2;
    imageRect_ = {left, top, left + picture_.width(), top + picture_.height()};
    if (pending_ && Editing()) {
        pending_ = false;
        PixelRect frame =
            ConvertPhotoFrame(pendingFrame_, photoWidth_, photoHeight_, imageRect_, lock_);
        if (!frame.Empty())
            SetFrame(frame, PenSolid3);
    }
}

void CPictureBox::paintEvent(QPaintEvent*)
{
    EnsureLayout();
    QPainter painter(this);
    if (style_.background != kColorTransparent)
        painter.fillRect(rect(), ToQColor(style_.background));
    if (!picture_.isNull())
        painter.drawImage(imageRect_.left, imageRect_.top, picture_);
    painter.setBrush(Qt::NoBrush);
    if (Editing()) {
        if (TheCutFrame().owner == this && !TheCutFrame().rect.Empty()) {
            painter.setPen(PenFor(TheCutFrame().pen));
            painter.drawRect(ToQRect(TheCutFrame().rect));
        }
    } else if (!imageRect_.Empty() && guideRatio_ > 0) {
        painter.setPen(PenFor(PenSolid1));
        painter.drawRect(ToQRect(GuideRatioRect(imageRect_, guideRatio_)).adjusted(0, 0, -1, -1));
    } else if (const PixelRect guide = guideOnPicture_ ? GuideOnPicture() : fixedGuide_;
               !guide.Empty()) {
        painter.setPen(PenFor(fixedGuidePen_));
        painter.drawRect(ToQRect(guide));
    }
    const QRect r = rect();
    if (style_.thinFrame) {
        DrawRaisedEdges(painter, r);
    } else if (style_.invertFrame) {
        painter.setPen(ToQColor(ButtonShadowColor()));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(Qt::black);
        painter.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        painter.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
        painter.setPen(Qt::white);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(ToQColor(ButtonFaceColor()));
        painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
    if (drawHook_)
        drawHook_(painter);
}

void CPictureBox::mousePressEvent(QMouseEvent* event)
{
    if (!Editing()) {
        CPushButton::mousePressEvent(event);
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    EnsureLayout();
    const QPoint p = event->position().toPoint();
    drag_ = CutFrameDrag(imageRect_, lock_);
    const PixelRect frame = CutFrame();
    if (frame.Empty()) {
        if (drag_.StartNew(p.x(), p.y()))
            SetFrame({p.x(), p.y(), p.x(), p.y()}, PenDotted1);
        return;
    }
    drag_.StartZone(frame, CutFrameHitZone(frame, p.x(), p.y(), kHitTolerance), p.x(), p.y());
}

void CPictureBox::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!Editing())
        return;
    const QPoint p = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton) || !drag_.Active()) {
        UpdateCursor(p.x(), p.y());
        return;
    }
    if (drag_.MoveTo(p.x(), p.y()))
        SetFrame(drag_.Frame(), drag_.Creating() ? PenDotted1 : TheCutFrame().pen);
}

void CPictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!Editing() || event->button() != Qt::LeftButton || !drag_.Active())
        return;
    const bool creating = drag_.Creating();
    drag_.End();
    if (creating && drag_.Frame().Empty()) {
        ClearCutFrame();  // a click without a drag leaves no frame
        update();
        if (frameChangedHook_)
            frameChangedHook_();
        return;
    }
    SetFrame(drag_.Frame(), PenSolid3);
}

void CPictureBox::UpdateCursor(int x, int y)
{
    const PixelRect frame = CutFrame();
    if (frame.Empty()) {
        setCursor(imageRect_.Contains(x, y) && !imageRect_.Empty() ? Qt::CrossCursor
                                                                   : Qt::ArrowCursor);
        return;
    }
    const int zone = CutFrameHitZone(frame, x, y, kHitTolerance);
    if (zone == ZoneNone)
        setCursor(style_.handCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    else
        setCursor(CursorForZone(zone));
}

}  // namespace kivrano
