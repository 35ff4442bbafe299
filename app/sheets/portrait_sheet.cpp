// The portrait layout: the photo fitted to the portrait format (the print format turned) and
// turned onto the print format; with printer offsets it sits shifted on a white sheet.
#include "app/sheets/sheet_layout.h"

#include <algorithm>

namespace kivrano {

void ComposePortrait(AppState& state, PhotoEntry& entry, const SheetOptions& options, CPicture& sheet)
{
    CPicture photo;
    PreparePhoto(state, entry, photo);
    sheet.Release();
    if (options.offset_x == 0 && options.offset_y == 0) {
        CropPhoto(state, entry, photo, sheet);
        photo.Release();
        sheet.Fit(state.portrait_width, state.portrait_height, false, false, true);
        sheet.RotateQuarter(1);
        return;
    }
    CPicture portrait;
    CropPhoto(state, entry, photo, portrait);
    photo.Release();
    portrait.Fit(state.portrait_width, state.portrait_height, false, false, true);
    portrait.RotateQuarter(1);
    const int left = std::max(options.offset_x, 0);
    const int top = std::max(options.offset_y, 0);
    sheet.CreateBlank(state.settings.print_format_x + left, state.settings.print_format_y + top);
    sheet.Paste(portrait, left, top);
}

}  // namespace kivrano
