// CPictureButton (see picture_button.h).
#include "mask/elements/picture_button.h"

#include "mask/elements/colors.h"
#include "mask/elements/cut_frame.h"
#include "mask/elements/pictures.h"

#include <QFileInfo>
#include <QPainter>

namespace kivrano {

namespace {

constexpr uint32_t kLightGrayBackColor = 0xC8D0D4;  // red 212, green 208, blue 200
constexpr int kMaxCaptionLines = 10;
constexpr int kMaxCaptionLineLength = 199;

QRect ToQRect(const PixelRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

PixelRect ToPixelRect(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

QStringList CaptionLines(const QString& caption)
{
    if (caption.isEmpty())
        return {};
    QStringList lines = QString(caption).replace("\r\n", "\n").split('\n');
    if (lines.size() > kMaxCaptionLines)
        lines = lines.mid(0, kMaxCaptionLines);
    for (QString& line : lines)
        line.truncate(kMaxCaptionLineLength);
    return lines;
}

CPictureButton::CPictureButton(QWidget* parent, ElementHost* host, int number,
                               const ElementStyle& style)
    : CPushButton(parent, host, number, style)
{
    ApplyColors();
    SetBitmaps(style.idNormal, style.idSelected, style.idFocus, style.idDisabled);
}

void CPictureButton::ApplyColors()
{
    // Always drawn by itself; the background stays COLORBACKGROUND also when disabled.
    standardLook_ = false;
    FillPalette(this, CurrentForeground(), style_.background);
}

QImage CPictureButton::LoadState(int id) const
{
    QImage image = ResourceImage(id);
    if (!image.isNull() && style_.lightGrayBack)
        ReplaceImageColor(image, kLightGrayBackColor, ButtonFaceColor());
    return image;
}

void CPictureButton::SetBitmaps(int normal, int selected, int focus, int disabled)
{
    style_.idNormal = normal;
    style_.idSelected = selected;
    style_.idFocus = focus;
    style_.idDisabled = disabled;
    states_ = {LoadState(normal), LoadState(selected), LoadState(focus), LoadState(disabled)};
    update();
}

void CPictureButton::SetSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

void CPictureButton::SetPhoto(const std::string& file, const std::string& secondFile,
                              bool makeFromSecond, int rotation)
{
    photoFile_ = file.substr(0, 299);
    secondFile_ = secondFile.substr(0, 299);
    makeFromSecond_ = makeFromSecond;
    rotation_ = ((rotation % 4) + 4) % 4;
    photo_ = QImage();
    photoTried_ = false;
    update();
}

void CPictureButton::ClearPhoto()
{
    SetPhoto({}, {}, false, 0);
}

void CPictureButton::SetAspectGuide(double ratio)
{
    guideRatio_ = ratio;
    update();
}

void CPictureButton::EnsurePhoto(const QRect& inner)
{
    if (photoFile_.empty() || photoTried_)
        return;
    if (!photo_.isNull() && photo_.width() <= inner.width() && photo_.height() <= inner.height())
        return;
    photoTried_ = true;
    const bool firstExists = QFileInfo::exists(QString::fromStdString(photoFile_));
    if (!firstExists && makeFromSecond_ && !secondFile_.empty()) {
        // The fitted picture of the second file is kept under the first name for next time.
        CPicture picture;
        if (LoadFittedPicture(secondFile_, inner.width(), inner.height(), rotation_, picture)) {
            photo_ = PictureImage(picture);
            if (picture.Save(photoFile_) == 0)
                makeFromSecond_ = false;
        }
        return;
    }
    photo_ = LoadFittedPhoto(photoFile_, inner.width(), inner.height(), rotation_);
}

void CPictureButton::DrawStateImage(QPainter& painter)
{
    shown_ = ShownImage::None;
    const QImage* image = nullptr;
    if (!states_[0].isNull()) {
        image = &states_[0];
        shown_ = ShownImage::Normal;
    }
    if (selected_ && !states_[1].isNull()) {
        image = &states_[1];
        shown_ = ShownImage::Selected;
    }
    if (hasFocus() && !states_[2].isNull()) {
        image = &states_[2];
        shown_ = ShownImage::Focus;
    }
    if (!isEnabled() && !states_[3].isNull()) {
        image = &states_[3];
        shown_ = ShownImage::Disabled;
    }
    if (!image)
        return;
    QImage drawn = *image;
    if (style_.transparentColor != kNoColor && host_) {
        // Pixels of the transparent colour show the background of the mask.
        drawn = drawn.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = ToQColor(style_.transparentColor).rgb() & 0xFFFFFF;
        for (int y = 0; y < drawn.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(drawn.scanLine(y));
            for (int x = 0; x < drawn.width(); ++x) {
                if ((row[x] & 0xFFFFFF) == key)
                    row[x] = 0;
            }
        }
        // The mask's pattern, aligned to where this button sits on it, else its colour.
        const QImage pattern = ResourceImage(host_->BackgroundBrush());
        if (!pattern.isNull()) {
            painter.save();
            painter.setBrushOrigin(-pos());
            painter.fillRect(rect(), QBrush(pattern));
            painter.restore();
        } else {
            painter.fillRect(rect(), ToQColor(host_->BackgroundColor()));
        }
    }
    const int x = (width() - drawn.width()) / 2;
    const int y = (height() - drawn.height()) / 2;
    painter.save();
    painter.setClipRect(rect());
    painter.drawImage(x, y, drawn);
    painter.restore();
}

void CPictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (style_.background != kColorTransparent)
        painter.fillRect(rect(), ToQColor(style_.background));
    if (style_.brush > 0) {
        QImage brush = ResourceImage(style_.brush);
        if (!brush.isNull())
            painter.drawImage(0, 0, brush);
    }
    DrawStateImage(painter);

    const int margin = style_.picRand;
    const QRect inner = rect().adjusted(margin, margin, -margin, -margin);
    photoRect_ = QRect();
    guideRect_ = QRect();
    if (!photoFile_.empty() && inner.width() > 0 && inner.height() > 0) {
        EnsurePhoto(inner);
        if (!photo_.isNull()) {
            photoRect_ = QRect(inner.left() + (inner.width() - photo_.width()) / 2,
                               inner.top() + (inner.height() - photo_.height()) / 2, photo_.width(),
                               photo_.height());
            painter.drawImage(photoRect_.topLeft(), photo_);
            if (guideRatio_ != 0) {
                guideRect_ = ToQRect(AspectGuideRect(ToPixelRect(photoRect_), guideRatio_));
                painter.setPen(QPen(Qt::red, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(guideRect_.adjusted(0, 0, -1, -1));
            }
        }
    }
    if (style_.thinFrame)
        DrawRaisedEdges(painter, rect());
    DrawCaption(painter, rect().adjusted(5, 5, -6, -6), CaptionLines(QPushButton::text()));
}

}  // namespace kivrano
