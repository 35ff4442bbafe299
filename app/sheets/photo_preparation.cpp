// Loading a photo for a sheet and cutting its crop out of it.
#include "app/core/photo_pipeline.h"
#include "app/sheets/sheet_layout.h"

namespace kivrano {

namespace {

// Replaces the background before the corrections (without the model the photo stays as it is).
// Only the crop and a margin for the sharpening are composited when the crop is known in these
// pixels: not after a fine rotation (which moves it) nor for fit-in padding (which is cut later).
void ReplaceBackgroundForSheet(const PhotoEntry& entry, const CorrectionValues& values,
                               CPicture& photo)
{
    constexpr int kSharpenMargin = 8;
    // A sheet shows the crop at most 1818 pixels high (portrait), a passport photo 531: the matte
    // is made at a working size of about that (a 12 MP photo reduced by 8 to 500 x 375 pixels).
    constexpr int kSheetMatteLongSide = 512;
    const CropRect& crop = entry.full_crop;
    if (crop.IsEmpty() || entry.fit || values.fine_rotation != 0) {
        ReplaceBackground(photo, entry.background_colour, nullptr, kSheetMatteLongSide);
        return;
    }
    const CropRect region{crop.left - kSharpenMargin, crop.top - kSharpenMargin,
                          crop.right + kSharpenMargin, crop.bottom + kSharpenMargin};
    ReplaceBackground(photo, entry.background_colour, &region, kSheetMatteLongSide);
}

}  // namespace

int PreparePhoto(const AppState& state, const PhotoEntry& entry, CPicture& photo)
{
    if (photo.Load(entry.file_path, entry.rotation, true) != 0) {
        photo.Release();
        return 1;
    }
    const CorrectionValues values = EffectiveCorrections(state, entry);
    if (entry.background_replaced)
        ReplaceBackgroundForSheet(entry, values, photo);
    if (IsNoCorrection(values))
        return 0;
    photo.Correct(values.brightness, values.red, values.green, values.blue, values.contrast,
                  values.sharpness, values.tone_correction, values.highlights, values.shadows,
                  values.colour_dominance);
    if (values.fine_rotation != 0)
        photo.RotateDegrees(values.fine_rotation);
    return 0;
}

void CropPhoto(AppState& state, PhotoEntry& entry, const CPicture& photo, CPicture& target)
{
    if (entry.full_crop.IsEmpty())
        ResetCrop(state, entry);
    const CropRect& crop = entry.full_crop;
    target.Release();  // CropInto fills a target that already has pixels
    photo.CropInto(target, crop.left, crop.top, crop.Width(), crop.Height());
}

}  // namespace kivrano
