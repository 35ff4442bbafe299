// CPictureButton: an owner-drawn button showing one of four state bitmaps, a photo (turned, made
// from a second file when the first is missing) with an optional aspect guide, and a caption of
// up to 10 lines.
#pragma once

#include "mask/elements/push_button.h"

#include <QImage>

#include <array>
#include <string>

namespace kivrano {

class CPictureButton : public CPushButton {
    Q_OBJECT
public:
    CPictureButton(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);

    // The four state bitmaps by resource id (0 for none); loaded at once.
    void SetBitmaps(int normal, int selected, int focus, int disabled);
    // Sets or clears the selected look; repaints only on a change.
    void SetSelected(bool selected);
    bool Selected() const { return selected_; }
    // The photo: file name, second file name, make-from-second-file flag, quarter turns. The photo
    // is loaded at the next paint.
    void SetPhoto(const std::string& file, const std::string& secondFile, bool makeFromSecond,
                  int rotation);
    void ClearPhoto();
    // Height-over-width ratio of the aspect guide drawn over the photo; 0 for none.
    void SetAspectGuide(double ratio);

    // What the last paint used, for checks: the state image drawn and the photo rectangle.
    enum class ShownImage { None, Normal, Selected, Focus, Disabled };
    ShownImage LastShownImage() const { return shown_; }
    QRect PhotoRect() const { return photoRect_; }
    QRect GuideRect() const { return guideRect_; }
    bool MakeFromSecondFile() const { return makeFromSecond_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void ApplyColors() override;

private:
    QImage LoadState(int id) const;
    void EnsurePhoto(const QRect& inner);
    void DrawStateImage(QPainter& painter);

    std::array<QImage, 4> states_;  // normal, selected, focus, disabled
    bool selected_ = false;
    std::string photoFile_;
    std::string secondFile_;
    bool makeFromSecond_ = false;
    int rotation_ = 0;
    QImage photo_;
    bool photoTried_ = false;
    double guideRatio_ = 0;
    ShownImage shown_ = ShownImage::None;
    QRect photoRect_;
    QRect guideRect_;
};

// The lines of a caption: split at line breaks, at most 10 lines of at most 199 characters.
QStringList CaptionLines(const QString& caption);

}  // namespace kivrano
