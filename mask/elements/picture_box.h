// CPictureBox: a picture display with the program's cut frame. The picture is loaded lazily
// (from a file fitted into the box, from a bitmap resource, or given directly); with cut-frame
// editing on, the operator draws, moves and sizes the frame with the mouse, optionally locked to
// an aspect; with editing off a click presses the box like a button, and a guide rectangle may be
// drawn over the picture.
#pragma once

#include "mask/elements/cut_frame.h"
#include "mask/elements/push_button.h"

#include <QImage>

#include <functional>
#include <string>

namespace kivrano {

// Pen styles of the cut frame and of the fixed guide rectangle.
enum FramePen { PenSolid1 = 1, PenSolid3 = 2, PenDotted1 = 3 };

// The one cut frame of the program, in the client coordinates of the box that shows it.
struct CutFrameState {
    PixelRect rect;
    int pen = PenSolid3;
    const QWidget* owner = nullptr;
};
const CutFrameState& CurrentCutFrame();
void ClearCutFrame();

class CPictureBox : public CPushButton {
    Q_OBJECT
public:
    CPictureBox(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);
    ~CPictureBox() override;

    // The picture: a file (fitted into the box, turned by `rotation` quarter turns), a bitmap
    // resource, or an image given directly. Loaded at the next paint.
    void SetPictureFile(const std::string& file, int rotation);
    void SetPictureBitmap(int id);
    void SetPicture(const QImage& image);
    void ClearPicture();

    // The photo size the picture stands for, and a cut frame in photo pixels; with `lockAspect`
    // the frame keeps the aspect it is given. The frame is shown at the next paint.
    void SetCutFrame(const PixelRect& photoFrame, int photoWidth, int photoHeight, bool lockAspect);
    // The cut frame in client coordinates (empty when this box shows none) and the rectangle
    // the picture was drawn in (empty while no picture is shown).
    PixelRect CutFrame() const;
    PixelRect ImageRect() const { return imageRect_; }
    double AspectLock() const { return lock_; }
    bool Editing() const { return !style_.noCutFrame; }

    // Guides drawn while editing is off: a ratio (height over width of the portrait form, -1 for
    // none), a fixed rectangle in client coordinates, or a rectangle in the pixels of the picture
    // given to SetPicture, placed (and scaled with the picture) where the picture is drawn at each
    // paint, so it may be set before the box has its place and size; each with its pen style.
    void SetGuideRatio(double ratio);
    void SetFixedGuide(const PixelRect& rect, int pen);
    void SetPictureGuide(const PixelRect& rect, int pen);
    // Called at the end of every paint to draw over the picture.
    void SetDrawHook(std::function<void(QPainter&)> hook);
    // Called whenever this box's cut frame was placed, moved, sized or removed.
    void SetFrameChangedHook(std::function<void()> hook);

    // Loads the picture and places it (what a paint does first), so the image rectangle and a
    // pending cut frame are known before the box was painted.
    void EnsureLayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void ApplyColors() override;

private:
    void LoadPicture(const QRect& inner);
    void UpdateCursor(int x, int y);
    void SetFrame(const PixelRect& rect, int pen);
    PixelRect GuideOnPicture() const;

    std::string file_;
    int bitmapId_ = 0;
    int rotation_ = 0;
    QImage given_;
    QImage picture_;
    bool loaded_ = false;
    PixelRect imageRect_;
    int photoWidth_ = 0, photoHeight_ = 0;
    bool pending_ = false;
    PixelRect pendingFrame_;
    double lock_ = 0;
    double guideRatio_ = -1;
    PixelRect fixedGuide_;
    bool guideOnPicture_ = false;
    int fixedGuidePen_ = PenSolid1;
    std::function<void(QPainter&)> drawHook_;
    std::function<void()> frameChangedHook_;
    CutFrameDrag drag_{{}, 0};
};

}  // namespace kivrano
