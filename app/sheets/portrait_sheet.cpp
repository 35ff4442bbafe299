// The portrait layout: the photo fitted to the portrait format (the print format turned) and
// turned onto the print format; with printer offsets it sits shifted on a white sheet.
#include "app/sheets/sheet_layout.h"

#include <algorithm>

namespace kivrano {

void ComposePortrait(AppState& state, PhotoEntry& entry, const SheetOptions& options,
                     CPicture& sheet)
{
    int portrait_width = 0, portrait_height = 0;
    PortraitFormat(state, portrait_width, portrait_height);
    CPicture photo;
    PreparePhoto(state, entry, photo);
    sheet.Release();
    if (options.offset_x == 0 && options.offset_y == 0) {
        CropPhoto(state, entry, photo, sheet);
        photo.Release();
        sheet.Fit(portrait_width, portrait_height, false, false, true);
        sheet.RotateQuarter(1);
        return;
    }
    CPicture portrait;
    CropPhoto(state, entry, photo, portrait);
    photo.Release();
    portrait.Fit(portrait_width, portrait_height, false, false, true);
    portrait.RotateQuarter(1);
    const int left = std::max(options.offset_x, 0);
    const int top = std::max(options.offset_y, 0);
    int format_width = 0, format_height = 0;
    PrintFormat(state.settings, format_width, format_height);
    sheet.CreateBlank(format_width + left, format_height + top);
    sheet.Paste(portrait, left, top);
}

}  // namespace kivrano
