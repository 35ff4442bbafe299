// Loading a photo for a sheet and cutting its crop out of it.
#include "app/core/photo_pipeline.h"
#include "app/sheets/sheet_layout.h"
#include "face/background/background.h"
#include "system/work_pool.h"

#include <algorithm>

namespace kivrano {

namespace {

// A sheet shows the crop at most 1818 pixels high (portrait), a passport photo 531: the matte is
// made at a working size below that, where the full photo's pixels still give the edge its
// detail. 448 makes the working picture of a 12 MP photo's crop with its margin (about 3300 x
// 3000 pixels) the photo reduced by 8, which libjpeg decodes directly (at 512 it would be 7, made
// from a decode at a quarter: a slower decode and a picture a third larger to refine).
constexpr int kSheetMatteLongSide = 448;

// The part of the photo whose background is replaced: the crop and a margin for the sharpening
// when the crop is known in the loaded photo's pixels, not after a fine rotation (which moves it)
// nor for fit-in padding (which is cut later); else the whole photo (false).
bool ReplacedRegion(const PhotoEntry& entry, const CorrectionValues& values, CropRect& region)
{
    constexpr int kSharpenMargin = 8;
    const CropRect& crop = entry.full_crop;
    if (crop.IsEmpty() || entry.fit || values.fine_rotation != 0)
        return false;
    region = CropRect{crop.left - kSharpenMargin, crop.top - kSharpenMargin,
                      crop.right + kSharpenMargin, crop.bottom + kSharpenMargin};
    return true;
}

// The matte of a sheet's photo made on a second thread from a copy decoded reduced, while the
// calling thread decodes the full photo: printing then waits for the slower of the two and the
// compositing, not for the decode and the whole replacement one after the other (the second core
// is idle while printing: the thumbnail worker is stopped). Only for a JPEG (the kind that
// decodes reduced) whose size the entry knows; the result is empty when the copy cannot serve
// (then the matte is made from the full photo).
class EarlyMatte {
public:
    EarlyMatte(const PhotoEntry& entry, const CropRect* region)
    {
        const bool turned = entry.rotation % 2 != 0;
        const int width = turned ? entry.photo_height : entry.photo_width;
        const int height = turned ? entry.photo_width : entry.photo_height;
        if (!entry.background_replaced || width <= 0 || height <= 0 ||
            !CPicture::CanLoadReduced(entry.file_path))
            return;
        const int reduction = RegionMatteReduction(width, height, region, kSheetMatteLongSide);
        if (reduction < 2)
            return;
        const CropRect part = region ? *region : CropRect{};  // empty: the whole photo
        const auto make = [=, path = entry.file_path, rotation = entry.rotation] {
            RegionMatte made;
            CPicture copy;
            int uprightWidth = 0, uprightHeight = 0;
            const int longSide = (std::max(width, height) + reduction - 1) / reduction;
            if (copy.LoadReduced(path, longSide, uprightWidth, uprightHeight) == 0 &&
                copy.RotateQuarter(rotation) == 0)
                MakeRegionMatte(copy, reduction, width, height, &part, kSheetMatteLongSide, made);
            return made;
        };
        made_ = WorkPool::Shared().Start([this, make] { matte_ = make(); });
    }
    // Waits for the matte (an empty one when none was started or it failed).
    RegionMatte Take()
    {
        try {
            made_.Wait();
            return std::move(matte_);
        } catch (const std::exception&) {
            return {};
        }
    }

private:
    RegionMatte matte_;    // written by the task
    WorkPool::Task made_;  // its destructor waits for the task
};

// Replaces the background before the corrections, with the early matte when it was made for
// this photo. 0 replaced; 1 not (no model, no person found: the photo stays as it is).
int ReplaceBackgroundForSheet(const PhotoEntry& entry, const CropRect* region, EarlyMatte& early,
                              CPicture& photo)
{
    const RegionMatte made = early.Take();
    if (CompositeRegionMatte(photo, made, entry.background_colour, region) == 0)
        return 0;
    RegionMatte own;
    if (MakeRegionMatte(photo, 1, photo.Width(), photo.Height(), region, kSheetMatteLongSide,
                        own) != 0)
        return 1;
    return CompositeRegionMatte(photo, own, entry.background_colour, region);
}

}  // namespace

int PreparePhoto(const AppState& state, const PhotoEntry& entry, CPicture& photo)
{
    const CorrectionValues values = EffectiveCorrections(state, entry);
    CropRect region;
    const CropRect* replaced = ReplacedRegion(entry, values, region) ? &region : nullptr;
    EarlyMatte early(entry, replaced);
    if (photo.Load(entry.file_path, entry.rotation, true) != 0) {
        photo.Release();
        return kSheetPhotoUnreadable;
    }
    if (entry.background_replaced && ReplaceBackgroundForSheet(entry, replaced, early, photo) != 0)
        return kSheetBackgroundKept;
    if (IsNoCorrection(values))
        return kSheetComposed;
    photo.Correct(values.brightness, values.red, values.green, values.blue, values.contrast,
                  values.sharpness, values.tone_correction, values.highlights, values.shadows,
                  values.colour_dominance);
    if (values.fine_rotation != 0)
        photo.RotateDegrees(values.fine_rotation);
    return kSheetComposed;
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
