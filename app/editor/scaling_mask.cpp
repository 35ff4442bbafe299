// ScalingMask (see scaling_mask.h).
#include "app/editor/scaling_mask.h"

#include "app/editor/scaling_values.h"
#include "mask/elements/edit_text.h"
#include "mask/elements/key_codes.h"
#include "mask/lang/load_mask.h"
#include "mask/ui/mask_manager.h"

namespace kivrano {

namespace {

constexpr int kScalingMaskId = 31301;
constexpr int kEventPressed = 13;  // the mask event of a pressed element
constexpr int kAdjustWidth = 4;
constexpr int kAdjustHeight = 5;
constexpr int kConfirm = 6;

}  // namespace

ScalingMask::~ScalingMask()
{
    if (mask_)
        Close();
}

bool ScalingMask::Open()
{
    if (mask_)
        return false;
    mask_ = MaskManager::Instance().OpenMask(
        [this](int slot, int element, int code) { OnEvent(slot, element, code); }, true);
    if (!mask_ || LoadMask(*mask_, kScalingMaskId, "", 0, 0) != kLoadMaskRead ||
        BuildMask(mask_) != 0) {
        Close();
        return false;
    }
    const ScalingFields fields = ScalingFieldsOnOpen(host_.State());
    Write(width_, fields.width_cm);
    Write(height_, fields.height_cm);
    for (int element : {kAdjustWidth, kAdjustHeight}) {
        if (CElement* button = ElementWindow(mask_, element))
            button->SetElementEnabled(fields.adjust_enabled);
    }
    ShowMask(mask_);
    return true;
}

double ScalingMask::Read(const Field& field) const
{
    const auto* edit = Element<CEditText>(mask_, field.element);
    if (!edit)
        return 0;
    // Leaving a field rewrites its text in the framework's own notation, so the values compare.
    const double value = CentimetreValue(edit->Text());
    return value == CentimetreValue(field.shown) ? field.exact : value;
}

void ScalingMask::Write(Field& field, double value)
{
    auto* edit = Element<CEditText>(mask_, field.element);
    if (!edit)
        return;
    edit->SetText(CentimetreText(value));
    field.exact = value;
    field.shown = edit->Text();
}

void ScalingMask::OnEvent(int, int element, int code)
{
    if (!mask_)
        return;
    AppState& state = host_.State();
    if (code == KeyEscape) {
        Close();
    } else if (code != kEventPressed) {
        return;
    } else if (element == kAdjustWidth) {
        Write(width_, AdjustedWidth(state, Read(height_), Read(width_)));
    } else if (element == kAdjustHeight) {
        Write(height_, AdjustedHeight(state, Read(width_), Read(height_)));
    } else if (element == kConfirm) {
        state.list.free_width = CentimetresToPixels(Read(width_));
        state.list.free_height = CentimetresToPixels(Read(height_));
        Close();
        host_.ResetAllCrops();
    }
}

void ScalingMask::Close()
{
    CloseMaskAndAbove(mask_);
    mask_ = nullptr;
}

}  // namespace kivrano
