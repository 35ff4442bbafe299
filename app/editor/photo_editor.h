// PhotoEditor: the editor mask (31101) for one photo of the photo list. It shows the photo large
// with the cut frame of the format, steps the correction values, turns the photo, sets count, fit
// and white border, stores everything into the photo's entry on OK or when stepping to the
// previous or next photo, and returns to the main masks. Everything runs on the user-interface
// thread; the host supplies the state and the main masks.
#pragma once

#include "app/editor/display_picture.h"
#include "app/editor/editor_host.h"
#include "face/background/background.h"
#include "face/search/face.h"
#include "image/picture.h"

#include <string>

namespace kivrano {

class CMask;
class CPictureBox;

class PhotoEditor {
public:
    explicit PhotoEditor(EditorHost& host);
    ~PhotoEditor();
    PhotoEditor(const PhotoEditor&) = delete;
    PhotoEditor& operator=(const PhotoEditor&) = delete;

    // Opens the editor for `entry` and closes the main masks. False when it did not open: an
    // index outside the list, the editor already open, or a photo that cannot be loaded (the
    // operator is told; nothing of the entry or the masks changes).
    bool Open(int entry);
    bool IsOpen() const { return mask_ != nullptr; }
    CMask* Mask() const { return mask_; }

    // The mask's event function: 13 an element was pressed, 27 Escape.
    void OnEvent(int slot, int element, int code);

    // Rebuilds the display picture and sets the cut frame to the largest frame of the format.
    void MaximiseCrop();
    // "Ausschnitt automatisch": puts the cut frame back to the default crop of the photo as it is
    // turned now, placed by the face in the passport modes with face finding on.
    void PlaceDefaultCrop();
    // "Hintergrund ersetzen" (F8): the background of the edited photo replaced by its colour, or
    // not. Without the segmentation model the operator is told and nothing changes.
    void ToggleBackground();
    // The colour the background is replaced with; the picture follows when it is replaced.
    void SetBackgroundColour(BackgroundColour colour);
    bool BackgroundReplaced() const { return background_; }
    BackgroundColour BackgroundColourChosen() const { return background_colour_; }

    // The values being edited (for the tests and the screenshot tool).
    const CorrectionValues& CurrentValues() const { return values_; }
    int EditorCount() const { return count_; }
    int Rotation() const { return rotation_; }
    double DisplayScaleValue() const { return scale_; }

private:
    bool StartEntry(int entry, const CorrectionValues& values);
    bool LoadBase();
    void ShowEntry();
    enum class FrameFrom { kEntry, kKeep, kMaximise };
    void ShowPicture(FrameFrom from);
    void ShowValues(bool relative);
    void ShowSwitches();
    void ShowVisibility();
    void ShowFullCrop(const CropRect& crop);
    void ShowChecks();
    const FaceFeatures* EditedFace();
    void PressElement(int element);
    void PressValue(int element);
    void Turn(int step);
    void TurnCrop();
    void SetFit(bool fit);
    void ToggleAutoCorrection();
    void StoreAutoCorrection();
    void StoreEntry(bool ok);
    void Step(int direction);
    void Leave();
    void CloseMask();
    CPictureBox* Picture() const;
    PhotoEntry& Entry() const;
    CorrectionValues StartValues() const;
    const CPicture& ShownBase();
    std::string BackgroundPane() const;

    EditorHost& host_;
    CMask* mask_ = nullptr;
    int entry_ = 0;
    CorrectionValues values_;
    int count_ = 0;
    bool landscape_ = false;
    bool fit_ = false;
    int rotation_ = 0;
    double scale_ = 0;
    bool padded_ = false;
    CPicture base_;
    bool base_saved_ = false;
    bool told_unsaved_ = false;
    std::string zoom_path_;
    bool background_ = false;
    BackgroundColour background_colour_ = BackgroundColour::kWhite;
    RegionMatte matte_;  // of base_, made when the background is first replaced (empty: not yet)
    CPicture replaced_;  // base_ on the background colour
};

}  // namespace kivrano
