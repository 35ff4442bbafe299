// Loading a photo for a sheet and cutting its crop out of it.
#include "app/core/photo_pipeline.h"
#include "app/sheets/sheet_layout.h"

namespace kivrano {

int PreparePhoto(const AppState& state, const PhotoEntry& entry, CPicture& photo)
{
    if (photo.Load(entry.file_path, entry.rotation, true) != 0) {
        photo.Release();
        return 1;
    }
    if (entry.background_replaced)
        ReplaceBackground(photo, entry.background_colour);  // without the model: as it is
    const CorrectionValues values = EffectiveCorrections(state, entry);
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
