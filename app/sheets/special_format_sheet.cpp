// The special-format layout: one photo in a format of format.txt. Fit-in photos are padded to
// the format's aspect first; in fixed-format mode upright photos and crops are turned so the
// picture lies across the format; on a roll printer the sheet keeps its pixels and the page is
// cut to it; printer offsets shift it on a white sheet; a white border may close it in. A format
// of free size (0 x 0) prints the crop at its own size.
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

// Prepare, pad fit-in photos and crop (with the fixed-format turns) into target. A SheetResult.
int CropForPrinting(AppState& state, PhotoEntry& entry, const SpecialFormat& format,
                    CPicture& target)
{
    int aspect_width = format.pixel_x;
    int aspect_height = format.pixel_y;
    if (state.fixed_format_mode && entry.landscape)
        std::swap(aspect_width, aspect_height);
    CPicture photo;
    if (const int prepared = PreparePhoto(state, entry, photo); prepared != kSheetComposed)
        return prepared;
    if (entry.fit) {
        const int longer = std::max(photo.Width(), photo.Height());
        if (PadToAspect(photo, aspect_width, aspect_height) != 0 || photo.FitSquare(longer) != 0)
            return kSheetNotToSize;
    }
    if (state.fixed_format_mode && photo.Width() < photo.Height())
        CropTurned(state, entry, photo, target);
    else
        CropPhoto(state, entry, photo, target);
    if (state.fixed_format_mode && !target.IsEmpty() && target.Width() < target.Height() &&
        TurnQuarter(target, 3) != 0)
        return kSheetNotToSize;
    return kSheetComposed;
}

int PasteOnOffsetSheet(const Settings& settings, const SheetOptions& options, CPicture& picture,
                       CPicture& sheet)
{
    const int left = std::max(options.offset_x, 0);
    const int top = std::max(options.offset_y, 0);
    int format_width = 0, format_height = 0;
    PrintFormat(settings, format_width, format_height);
    sheet.Release();
    if (sheet.CreateBlank(format_width + left, format_height + top) != 0)
        return 1;
    sheet.Paste(picture, left, top);
    return 0;
}

// The picture brought to the format's size. A format of free size (a side of 0) has no size of
// its own: the crop keeps its size.
int FitToFormatSize(CPicture& picture, const SpecialFormat& format)
{
    if (format.pixel_x <= 0 || format.pixel_y <= 0)
        return 0;
    return FitToBox(picture, format.pixel_x, format.pixel_y);
}

// The picture fitted to the format and turned when the format lies across.
int FitToFormat(CPicture& picture, const SpecialFormat& format)
{
    if (FitToFormatSize(picture, format) != 0)
        return 1;
    return format.landscape ? TurnQuarter(picture, 1) : 0;
}

int ComposeForPrinting(AppState& state, PhotoEntry& entry, const SpecialFormat& format,
                       const SheetOptions& options, CPicture& sheet)
{
    const bool offsets = options.offset_x != 0 || options.offset_y != 0;
    CPicture picture;
    CPicture& target = offsets ? picture : sheet;
    if (const int cropped = CropForPrinting(state, entry, format, target);
        cropped != kSheetComposed)
        return cropped;
    if (!offsets) {
        if (!options.roll_run && FitToFormatSize(sheet, format) != 0)
            return kSheetNotToSize;
        if (format.landscape && TurnQuarter(sheet, 1) != 0)
            return kSheetNotToSize;
        if (options.paper_turned && TurnQuarter(sheet, 1) != 0)
            return kSheetNotToSize;
    } else if (FitToFormat(picture, format) != 0 ||
               PasteOnOffsetSheet(state.settings, options, picture, sheet) != 0) {
        return kSheetNotToSize;
    }
    return ApplyWhiteBorder(sheet, entry.white_border) == 0 ? kSheetComposed : kSheetNotToSize;
}

int ComposeForSavingLayout(AppState& state, PhotoEntry& entry, const SpecialFormat& format,
                           const SheetOptions& options, CPicture& sheet)
{
    CPicture photo;
    if (const int prepared = PreparePhoto(state, entry, photo); prepared != kSheetComposed)
        return prepared;
    CPicture picture;
    CropPhoto(state, entry, photo, picture);
    photo.Release();
    if (FitToFormat(picture, format) != 0)
        return kSheetNotToSize;
    if (options.offset_x != 0 || options.offset_y != 0)
        return PasteOnOffsetSheet(state.settings, options, picture, sheet) == 0 ? kSheetComposed
                                                                                : kSheetNotToSize;
    sheet = std::move(picture);
    return kSheetComposed;
}

}  // namespace

int ComposeSpecialFormat(AppState& state, PhotoEntry& entry, const SpecialFormat& format,
                         const SheetOptions& options, CPicture& sheet)
{
    if (options.for_saving)
        return ComposeForSavingLayout(state, entry, format, options, sheet);
    return ComposeForPrinting(state, entry, format, options, sheet);
}

int ApplyWhiteBorder(CPicture& sheet, int border_mm)
{
    if (border_mm <= 0 || sheet.IsEmpty())
        return 0;
    const int border = static_cast<int>(border_mm * kPixelsPerMillimetre);
    const int width = sheet.Width();
    const int height = sheet.Height();
    const int inner_width = width - 2 * border;
    const int inner_height = height - 2 * border;
    if (inner_width <= 0 || inner_height <= 0)
        return 0;
    CPicture inner;
    if (inner.CreateBlank(inner_width, inner_height) != 0 ||
        sheet.FitSquare(std::max(inner_width, inner_height)) != 0)
        return 1;
    inner.Paste(sheet, (inner_width - sheet.Width()) / 2, (inner_height - sheet.Height()) / 2);
    sheet.Release();
    if (sheet.CreateBlank(width, height) != 0)
        return 1;
    sheet.Paste(inner, (width - inner_width) / 2, (height - inner_height) / 2);
    return 0;
}

}  // namespace kivrano
