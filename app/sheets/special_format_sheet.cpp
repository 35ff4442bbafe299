// The special-format layout: one photo in a format of format.txt. Fit-in photos are padded to
// the format's aspect first; in fixed-format mode upright photos and crops are turned so the
// picture lies across the format; on a roll printer the sheet keeps its pixels and the page is
// cut to it; printer offsets shift it on a white sheet; a white border may close it in.
#include "app/core/photo_pipeline.h"
#include "app/sheets/sheet_layout.h"

#include <algorithm>

namespace kivrano {

namespace {

// Cuts the entry's crop out of Q after Q was turned counter-clockwise: the crop rectangle is
// turned with it.
void CropTurned(AppState& state, PhotoEntry& entry, CPicture& photo, CPicture& target)
{
    if (entry.full_crop.IsEmpty())
        ResetCrop(state, entry);
    const CropRect crop = entry.full_crop;
    photo.RotateQuarter(3);
    target.Release();
    photo.CropInto(target, crop.top, photo.Height() - crop.right, crop.bottom - crop.top,
                   crop.right - crop.left);
}

// Prepare, pad fit-in photos and crop (with the fixed-format turns) into target.
void CropForPrinting(AppState& state, PhotoEntry& entry, const SpecialFormat& format,
                     CPicture& target)
{
    int aspect_width = format.pixel_x;
    int aspect_height = format.pixel_y;
    if (state.fixed_format_mode && entry.landscape)
        std::swap(aspect_width, aspect_height);
    CPicture photo;
    PreparePhoto(state, entry, photo);
    if (entry.fit && !photo.IsEmpty()) {
        const int longer = std::max(photo.Width(), photo.Height());
        PadToAspect(photo, aspect_width, aspect_height);
        photo.FitSquare(longer);
    }
    if (state.fixed_format_mode && !photo.IsEmpty() && photo.Width() < photo.Height())
        CropTurned(state, entry, photo, target);
    else
        CropPhoto(state, entry, photo, target);
    if (state.fixed_format_mode && !target.IsEmpty() && target.Width() < target.Height())
        target.RotateQuarter(3);
}

void PasteOnOffsetSheet(const Settings& settings, const SheetOptions& options, CPicture& picture,
                        CPicture& sheet)
{
    const int left = std::max(options.offset_x, 0);
    const int top = std::max(options.offset_y, 0);
    int format_width = 0, format_height = 0;
    PrintFormat(settings, format_width, format_height);
    sheet.Release();
    sheet.CreateBlank(format_width + left, format_height + top);
    sheet.Paste(picture, left, top);
}

void ComposeForPrinting(AppState& state, PhotoEntry& entry, const SpecialFormat& format,
                        const SheetOptions& options, CPicture& sheet)
{
    const bool offsets = options.offset_x != 0 || options.offset_y != 0;
    CPicture picture;
    CPicture& target = offsets ? picture : sheet;
    CropForPrinting(state, entry, format, target);
    if (!offsets) {
        if (!options.roll_run)
            sheet.Fit(format.pixel_x, format.pixel_y, false, false, true);
        if (format.landscape)
            sheet.RotateQuarter(1);
        if (options.paper_turned)
            sheet.RotateQuarter(1);
    } else {
        picture.Fit(format.pixel_x, format.pixel_y, false, false, true);
        if (format.landscape)
            picture.RotateQuarter(1);
        PasteOnOffsetSheet(state.settings, options, picture, sheet);
    }
    ApplyWhiteBorder(sheet, entry.white_border);
}

void ComposeForSavingLayout(AppState& state, PhotoEntry& entry, const SpecialFormat& format,
                            const SheetOptions& options, CPicture& sheet)
{
    CPicture photo;
    PreparePhoto(state, entry, photo);
    CPicture picture;
    CropPhoto(state, entry, photo, picture);
    photo.Release();
    picture.Fit(format.pixel_x, format.pixel_y, false, false, true);
    if (format.landscape)
        picture.RotateQuarter(1);
    if (options.offset_x != 0 || options.offset_y != 0)
        PasteOnOffsetSheet(state.settings, options, picture, sheet);
    else
        sheet = std::move(picture);
}

}  // namespace

void ComposeSpecialFormat(AppState& state, PhotoEntry& entry, const SpecialFormat& format,
                          const SheetOptions& options, CPicture& sheet)
{
    if (options.for_saving)
        ComposeForSavingLayout(state, entry, format, options, sheet);
    else
        ComposeForPrinting(state, entry, format, options, sheet);
}

void ApplyWhiteBorder(CPicture& sheet, int border_mm)
{
    if (border_mm <= 0 || sheet.IsEmpty())
        return;
    const int border = static_cast<int>(border_mm * kPixelsPerMillimetre);
    const int width = sheet.Width();
    const int height = sheet.Height();
    const int inner_width = width - 2 * border;
    const int inner_height = height - 2 * border;
    if (inner_width <= 0 || inner_height <= 0)
        return;
    CPicture inner;
    if (inner.CreateBlank(inner_width, inner_height) != 0)
        return;
    sheet.FitSquare(std::max(inner_width, inner_height));
    inner.Paste(sheet, (inner_width - sheet.Width()) / 2, (inner_height - sheet.Height()) / 2);
    sheet.Release();
    sheet.CreateBlank(width, height);
    sheet.Paste(inner, (width - inner_width) / 2, (height - inner_height) / 2);
}

}  // namespace kivrano
