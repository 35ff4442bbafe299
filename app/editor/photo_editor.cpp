// PhotoEditor (see photo_editor.h).
#include "app/editor/photo_editor.h"

#include "app/core/passport_checks.h"
#include "app/editor/draw_guide.h"
#include "app/editor/editor_geometry.h"
#include "app/editor/editor_texts.h"
#include "app/editor/editor_values.h"
#include "app/settings/settings.h"
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "mask/elements/edit_text.h"
#include "mask/elements/key_codes.h"
#include "mask/elements/picture_box.h"
#include "mask/elements/picture_button.h"
#include "mask/elements/pictures.h"
#include "mask/lang/load_mask.h"
#include "mask/ui/mask_manager.h"
#include "system/program_folders.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kivrano {

namespace {

constexpr int kEditorMaskId = 31101;
constexpr int kEventPressed = 13;  // the mask event of a pressed element
constexpr int kMaxWhiteBorder = 99;

CropRect ToCrop(const PixelRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// `frame` relative to the origin of `image`, in the picture's own pixels.
PixelRect Relative(const CropRect& frame, const PixelRect& image)
{
    return {frame.left - image.left, frame.top - image.top, frame.right - image.left,
            frame.bottom - image.top};
}

void RemoveFile(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

PhotoEditor::PhotoEditor(EditorHost& host) : host_(host)
{
}

PhotoEditor::~PhotoEditor()
{
    if (mask_)
        CloseMask();
}

PhotoEntry& PhotoEditor::Entry() const
{
    return host_.State().list.entries[static_cast<std::size_t>(entry_)];
}

CPictureBox* PhotoEditor::Picture() const
{
    return Element<CPictureBox>(mask_, kEditorPicture);
}

CorrectionValues PhotoEditor::StartValues() const
{
    const AppState& state = host_.State();
    return state.list.auto_correction_on ? state.auto_correction : CorrectionValues{};
}

bool PhotoEditor::Open(int entry)
{
    AppState& state = host_.State();
    if (mask_ || entry < 0 || entry >= state.list.count)
        return false;
    const PhotoEntry& photo = state.list.entries[static_cast<std::size_t>(entry)];
    host_.StopThumbnailWorker();
    told_unsaved_ = false;
    if (!StartEntry(entry, photo.corrections_set ? photo.corrections : StartValues()))
        return false;
    host_.CloseMainMasks();
    mask_ = MaskManager::Instance().OpenMask(
        [this](int slot, int element, int code) { OnEvent(slot, element, code); }, false);
    if (!mask_ || LoadMask(*mask_, kEditorMaskId, "", 0, 0) != kLoadMaskRead ||
        BuildMask(mask_) != 0) {
        CloseMask();
        host_.OpenMainMasks();
        return false;
    }
    WaitCursor wait;
    state.list.keep_values = false;
    ShowEntry();
    ShowMask(mask_);
    ShowPicture(FrameFrom::kEntry);
    return true;
}

// Makes `entry` the edited photo with `values`: loads its base picture first, so a photo that
// cannot be loaded changes nothing; then takes over its flags, count and default crop.
bool PhotoEditor::StartEntry(int entry, const CorrectionValues& values)
{
    AppState& state = host_.State();
    const PhotoEntry& photo = state.list.entries[static_cast<std::size_t>(entry)];
    entry_ = entry;
    rotation_ = ((photo.rotation % 4) + 4) % 4;
    landscape_ = photo.landscape;
    fit_ = photo.fit;
    values_ = values;
    background_ = photo.background_replaced;
    background_colour_ = photo.background_colour;
    if (!LoadBase()) {
        ShowMessage(std::string(kPhotoUnreadable) + "\n" + photo.file_path,
                    kMessageOk | kMessageIconExclamation);
        return false;
    }
    PhotoEntry& edited = Entry();
    state.list.editor_entry = entry;
    edited.corrections = values_;
    edited.corrections_set = true;
    if (edited.full_crop.IsEmpty()) {
        EditedFace();  // a photo the thumbnail worker has not reached yet
        ResetCrop(state, edited);
    }
    count_ = edited.print_count;
    return true;
}

// The base stage of the display picture with the current rotation, sharpness, tone and fit.
// Fills in the photo size of an entry whose thumbnail was not made yet.
bool PhotoEditor::LoadBase()
{
    const AppState& state = host_.State();
    PhotoEntry& photo = Entry();
    if (zoom_path_.empty())
        zoom_path_ = FolderPath(kZoomFileName, kFolderTemporary);
    BaseRequest request;
    request.photo_path = photo.file_path;
    request.rotation = rotation_;
    request.sharpness = values_.sharpness;
    request.tone_correction = values_.tone_correction;
    request.pad = state.mode == FormatMode::SpecialFormat && fit_;
    EditorFormatSize(state, landscape_, request.format_width, request.format_height);
    request.base_path = zoom_path_;
    WaitCursor wait;
    const BaseOutcome outcome = BuildBasePicture(request, base_);
    if (outcome.result == BaseResult::kPhotoUnreadable)
        return false;
    padded_ = outcome.padded;
    base_saved_ = outcome.result == BaseResult::kReady;
    matte_ = {};
    replaced_.Release();
    if (photo.photo_width <= 0 || photo.photo_height <= 0) {
        const bool turned = rotation_ == 1 || rotation_ == 3;
        photo.photo_width = turned ? outcome.loaded_height : outcome.loaded_width;
        photo.photo_height = turned ? outcome.loaded_width : outcome.loaded_height;
    }
    if (!base_saved_ && !told_unsaved_) {
        told_unsaved_ = true;
        ShowMessage(kZoomFileNotWritten, kMessageOk | kMessageIconExclamation);
    }
    return true;
}

// Shows the toned display picture and places the cut frame: the entry's crop, the frame the
// operator had, or the largest frame of the format.
void PhotoEditor::ShowPicture(FrameFrom from)
{
    CPictureBox* box = Picture();
    if (!box)
        return;
    const PixelRect oldImage = box->ImageRect();
    const CropRect oldFrame = ToCrop(box->CutFrame());
    CPicture shown;
    if (background_)
        MakeTonedPicture(std::string(), ShownBase(), values_, shown);
    else
        MakeTonedPicture(base_saved_ ? zoom_path_ : std::string(), base_, values_, shown);
    box->SetPicture(PictureImage(shown));
    box->SetDrawHook([this, box](QPainter& painter) {
        DrawGuide(painter, host_.State().mode, ToCrop(box->CutFrame()));
    });
    box->SetFrameChangedHook([this] { ShowChecks(); });
    box->EnsureLayout();
    const PixelRect image = box->ImageRect();
    const PhotoEntry& photo = Entry();
    scale_ = DisplayScale(image.Width(), image.Height(), rotation_, photo.photo_width,
                          photo.photo_height, padded_);
    if (from == FrameFrom::kEntry) {
        ShowFullCrop(photo.full_crop);
    } else if (from == FrameFrom::kKeep && !oldFrame.IsEmpty()) {
        box->SetCutFrame(Relative(oldFrame, oldImage), image.Width(), image.Height(), true);
    } else if (from == FrameFrom::kMaximise) {
        int width = 0, height = 0;
        EditorFormatSize(host_.State(), landscape_, width, height);
        const CropRect frame = MaximisedFrame(ToCrop(image), width, height);
        box->SetCutFrame(Relative(frame, image), image.Width(), image.Height(), true);
    }
    box->EnsureLayout();
    ShowChecks();
}

// Places the cut frame on a crop in photo pixels (of the photo as it is turned now).
void PhotoEditor::ShowFullCrop(const CropRect& crop)
{
    CPictureBox* box = Picture();
    if (!box || scale_ <= 0)
        return;
    const PixelRect image = box->ImageRect();
    box->SetCutFrame(PixelRect{crop.left, crop.top, crop.right, crop.bottom},
                     static_cast<int>(std::lround(image.Width() / scale_)),
                     static_cast<int>(std::lround(image.Height() / scale_)), true);
    box->EnsureLayout();
}

void PhotoEditor::PlaceDefaultCrop()
{
    if (!mask_)
        return;
    EditedFace();  // looks for the face in the photo as it is turned now, once
    PhotoEntry probe = Entry();
    probe.rotation = rotation_;
    probe.landscape = landscape_;
    ResetCrop(host_.State(), probe);
    ShowFullCrop(probe.full_crop);
    ShowChecks();
}

// The face of the edited photo as it is turned now, in the passport modes with face finding on;
// looked for once per turn and kept in the entry. Null where no checks apply.
const FaceFeatures* PhotoEditor::EditedFace()
{
    const AppState& state = host_.State();
    const bool passport =
        state.mode == FormatMode::EuPassport || state.mode == FormatMode::PrivatePassport;
    if (!passport || !state.face_finding)
        return nullptr;
    PhotoEntry& photo = Entry();
    if (!photo.face_searched || photo.face_rotation != rotation_) {
        WaitCursor wait;
        photo.face = FindFaceInPhoto(photo.file_path, rotation_).face;
        photo.face_searched = true;
        photo.face_rotation = rotation_;
    }
    return &photo.face;
}

// The passport checks of the frame as it stands, in the status bar's check panes.
void PhotoEditor::ShowChecks()
{
    const FaceFeatures* face = EditedFace();
    CPictureBox* box = Picture();
    if (!face || !box) {
        MaskManager::Instance().SetCheckPanes({BackgroundPane()});
        return;
    }
    const CropRect frame = ToCrop(box->CutFrame());
    const PixelRect image = box->ImageRect();
    const CropRect crop =
        frame.IsEmpty() ? CropRect{} : FrameToFullCrop(frame, image.left, image.top, scale_);
    const CropChecks checks = CheckPassportCrop(crop, *face);
    // Without a face the verdict only repeats the face pane's "kein Gesicht gefunden". A turned
    // or tilted head, closed eyes and an open mouth are named by the verdict alone: panes of
    // their own beside it would push it past the status bar's end.
    const std::string verdict = checks.faceFound ? checks.verdict : "";
    MaskManager::Instance().SetCheckPanes({checks.faceText, checks.headText, checks.eyesText,
                                           checks.rollText, verdict, BackgroundPane()});
}

// The texts, switches and visible elements for the edited entry.
void PhotoEditor::ShowEntry()
{
    const PhotoList& list = host_.State().list;
    ShowValues(true);
    ShowSwitches();
    if (CElement* count = ElementWindow(mask_, kEditorCountText))
        count->SetText(IntText(count_));
    if (CElement* position = ElementWindow(mask_, kEditorPosition))
        position->SetText(IntText(entry_ + 1) + "/" + IntText(list.count));
    if (auto* border = Element<CEditText>(mask_, kEditorBorderField))
        border->SetInt(Entry().white_border);
    ShowVisibility();
}

// Each value as its difference to the base corrections (`relative`), or as it is.
void PhotoEditor::ShowValues(bool relative)
{
    const CorrectionValues& base = host_.State().base_corrections;
    for (const EditorValueButtons& buttons : kEditorValueButtons) {
        CElement* text = buttons.shown >= 0 ? ElementWindow(mask_, buttons.shown) : nullptr;
        if (text)
            text->SetText(
                IntText(values_.*(buttons.value) - (relative ? base.*(buttons.value) : 0)));
    }
}

void PhotoEditor::ShowSwitches()
{
    const AppState& state = host_.State();
    const std::pair<int, bool> switches[] = {
        {kEditorToneCorrection, values_.tone_correction},
        {kEditorAutoCorrection, state.list.auto_correction_on},
        {kEditorKeepValues, state.list.keep_values},
        {kEditorFitIn, fit_},
        {kEditorFillIn, !fit_},
    };
    for (const auto& [element, on] : switches) {
        if (auto* button = Element<CPictureButton>(mask_, element))
            button->SetSelected(on);
    }
}

void PhotoEditor::ShowVisibility()
{
    const AppState& state = host_.State();
    const bool fixed = state.fixed_format_mode;
    const bool special = state.mode == FormatMode::SpecialFormat;
    const std::pair<int, bool> shown[] = {
        {kEditorSaveBack, entry_ > 0},
        {kEditorSaveForward, entry_ + 1 < state.list.count},
        {kEditorKeepValues, !fixed},
        {kEditorAutoCorrection, !fixed},
        {kEditorStoreAutoCorrection, !fixed},
        {kEditorTurnCrop, fixed},
        {kEditorFitIn, special},
        {kEditorFillIn, special},
        {kEditorBorderCaption, special && !fixed},
        {kEditorBorderField, special && !fixed},
    };
    for (const auto& [element, visible] : shown) {
        if (CElement* window = ElementWindow(mask_, element))
            window->SetElementVisible(visible);
    }
}

void PhotoEditor::OnEvent(int, int element, int code)
{
    if (!mask_)
        return;
    if (code == KeyEscape)
        Leave();
    else if (code == KeyF7)
        PlaceDefaultCrop();
    else if (code == KeyF8)
        ToggleBackground();
    else if (code == kEventPressed)
        PressElement(element);
}

void PhotoEditor::PressElement(int element)
{
    AppState& state = host_.State();
    switch (element) {
        case kEditorMaximise: MaximiseCrop(); return;
        case kEditorTurnClockwise: Turn(1); return;
        case kEditorTurnCounterClockwise: Turn(-1); return;
        case kEditorCancel: Leave(); return;
        case kEditorOk:
            StoreEntry(true);
            CloseMask();
            host_.OpenMainMasks();
            return;
        case kEditorKeepValues:
            state.list.keep_values = !state.list.keep_values;
            ShowSwitches();
            return;
        case kEditorCountMinus:
        case kEditorCountPlus:
            count_ = StepCount(count_, element == kEditorCountPlus ? 1 : -1);
            if (CElement* count = ElementWindow(mask_, kEditorCountText))
                count->SetText(IntText(count_));
            return;
        case kEditorSaveBack: Step(-1); return;
        case kEditorSaveForward: Step(1); return;
        case kEditorToneCorrection:
            values_.tone_correction = !values_.tone_correction;
            if (LoadBase())
                ShowPicture(FrameFrom::kKeep);
            ShowSwitches();
            return;
        case kEditorAutoCorrection: ToggleAutoCorrection(); return;
        case kEditorStoreAutoCorrection: StoreAutoCorrection(); return;
        case kEditorTurnCrop: TurnCrop(); return;
        case kEditorFitIn: SetFit(true); return;
        case kEditorFillIn: SetFit(false); return;
        default: PressValue(element); return;
    }
}

void PhotoEditor::PressValue(int element)
{
    const EditorValueButtons* buttons = FindValueButtons(element);
    if (!buttons || !PressValueButton(element, values_))
        return;
    if (!buttons->rebuilds_base || LoadBase())
        ShowPicture(FrameFrom::kKeep);
    ShowValues(true);
}

void PhotoEditor::MaximiseCrop()
{
    if (!mask_)
        return;
    if (!LoadBase()) {
        ShowMessage(std::string(kPhotoUnreadable) + "\n" + Entry().file_path,
                    kMessageOk | kMessageIconExclamation);
        Leave();
        return;
    }
    ShowPicture(FrameFrom::kMaximise);
}

void PhotoEditor::Turn(int step)
{
    if (host_.State().fixed_format_mode)
        landscape_ = !landscape_;
    rotation_ = (rotation_ + step + 4) % 4;
    MaximiseCrop();
}

void PhotoEditor::TurnCrop()
{
    landscape_ = !landscape_;
    MaximiseCrop();
}

void PhotoEditor::SetFit(bool fit)
{
    fit_ = fit;
    ShowSwitches();
    MaximiseCrop();
}

// Auto-correction on or off for every photo; the edited photo takes the new values at once
// (keeping its fine rotation).
void PhotoEditor::ToggleAutoCorrection()
{
    AppState& state = host_.State();
    state.list.auto_correction_on = !state.list.auto_correction_on;
    const int fine_rotation = values_.fine_rotation;
    values_ = state.list.auto_correction_on ? state.auto_correction : CorrectionValues{};
    values_.fine_rotation = fine_rotation;
    Entry().corrections = values_;
    if (LoadBase())
        ShowPicture(FrameFrom::kKeep);
    ShowValues(false);
    ShowSwitches();
}

void PhotoEditor::StoreAutoCorrection()
{
    if (ShowMessage(kAskStoreAutoCorrection, kMessageYesNo | kMessageIconQuestion) != kIdYes)
        return;
    AppState& state = host_.State();
    state.auto_correction = values_;
    if (WriteAutoCorrection(state.auto_correction) != 0)
        ShowMessage(kAutoCorrectionNotStored, kMessageOk | kMessageIconExclamation);
}

// Stores flags, values, rotation, crops, white border and count into the entry. OK alone raises
// a count of 0 to 1.
void PhotoEditor::StoreEntry(bool ok)
{
    AppState& state = host_.State();
    PhotoEntry& photo = Entry();
    if (state.fixed_format_mode)
        photo.landscape = landscape_;
    photo.fit = fit_;
    photo.corrections = values_;
    photo.corrections_set = true;
    photo.full_crop = {};
    photo.thumb_crop = {};
    photo.rotation = rotation_;
    photo.background_replaced = background_;
    photo.background_colour = background_colour_;
    if (CPictureBox* box = Picture()) {
        const CropRect frame = ToCrop(box->CutFrame());
        const PixelRect image = box->ImageRect();
        if (!frame.IsEmpty()) {
            photo.full_crop = FrameToFullCrop(frame, image.left, image.top, scale_);
            photo.thumb_crop =
                FullToThumbCrop(photo.full_crop, photo.thumb_width, photo.photo_width);
        }
    }
    photo.crop_set = !photo.full_crop.IsEmpty();
    if (auto* border = Element<CEditText>(mask_, kEditorBorderField))
        photo.white_border = std::clamp(border->GetInt(), 0, kMaxWhiteBorder);
    photo.print_count = ok && count_ == 0 ? 1 : count_;
    RemoveFile(zoom_path_);
    state.list.current_page = entry_ / kThumbnailsPerPage;
}

// Save and back / forward: stores this photo and shows the one before or after it. A photo that
// was never opened starts with the auto-correction values (or none), or with the values just
// stored when keep values is on; its fine rotation starts at 0.
void PhotoEditor::Step(int direction)
{
    AppState& state = host_.State();
    const int next = entry_ + direction;
    if (next < 0 || next >= state.list.count)
        return;
    StoreEntry(false);
    const PhotoEntry& photo = state.list.entries[static_cast<std::size_t>(next)];
    CorrectionValues values = photo.corrections;
    if (!photo.corrections_set) {
        values = state.list.keep_values ? Entry().corrections : StartValues();
        values.fine_rotation = 0;
    }
    if (!StartEntry(next, values)) {
        Leave();
        return;
    }
    ShowEntry();
    ShowPicture(FrameFrom::kEntry);
}

// Cancel and Escape: nothing of this photo is stored.
void PhotoEditor::Leave()
{
    RemoveFile(zoom_path_);
    host_.State().list.current_page = entry_ / kThumbnailsPerPage;
    CloseMask();
    host_.OpenMainMasks();
}

void PhotoEditor::CloseMask()
{
    MaskManager::Instance().SetCheckPanes({});
    CloseMaskAndAbove(mask_);
    mask_ = nullptr;
    base_.Release();
    replaced_.Release();
    matte_ = {};
}

// ---- the background ----

void PhotoEditor::ToggleBackground()
{
    if (!mask_)
        return;
    if (!background_) {
        WaitCursor wait;
        if (matte_.IsEmpty() && MakeRegionMatte(base_, 1, base_.Width(), base_.Height(), nullptr,
                                                kMatteLongSide, matte_) != 0) {
            ShowMessage(
                PersonSegmentationAvailable() ? kBackgroundNoPerson : kBackgroundNotAvailable,
                kMessageOk | kMessageIconExclamation);
            return;
        }
    }
    background_ = !background_;
    replaced_.Release();
    ShowPicture(FrameFrom::kKeep);
}

void PhotoEditor::SetBackgroundColour(BackgroundColour colour)
{
    if (!mask_ || colour == background_colour_)
        return;
    background_colour_ = colour;
    replaced_.Release();
    if (background_)
        ShowPicture(FrameFrom::kKeep);
    else
        ShowChecks();
}

// The base picture shown while the background is replaced: the base on the colour, made from the
// base's matte (computed once per base; a base the model cannot work on stays as it is).
const CPicture& PhotoEditor::ShownBase()
{
    if (!replaced_.IsEmpty())
        return replaced_;
    if (matte_.IsEmpty())
        MakeRegionMatte(base_, 1, base_.Width(), base_.Height(), nullptr, kMatteLongSide, matte_);
    replaced_.CopyFrom(base_);
    if (!matte_.IsEmpty())
        CompositeRegionMatte(replaced_, matte_, background_colour_);
    return replaced_;
}

std::string PhotoEditor::BackgroundPane() const
{
    return background_ ? kBackgroundPane + BackgroundColourName(background_colour_) : std::string();
}

}  // namespace kivrano
