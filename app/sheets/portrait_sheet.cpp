// The portrait layout: the photo fitted to the portrait format (the print format turned) and
// turned onto the print format; with printer offsets it sits shifted on a white sheet.
#include "app/sheets/sheet_layout.h"

#include <algorithm>

namespace kivrano {

int ComposePortrait(AppState& state, PhotoEntry& entry, const SheetOptions& options,
                    CPicture& sheet)
{
    int portrait_width = 0, portrait_height = 0;
    PortraitFormat(state, portrait_width, portrait_height);
    CPicture photo;
    sheet.Release();
    if (const int prepared = PreparePhoto(state, entry, photo); prepared != kSheetComposed)
        return prepared;
    if (options.offset_x == 0 && options.offset_y == 0) {
        CropPhoto(state, entry, photo, sheet);
        photo.Release();
        if (FitToBox(sheet, portrait_width, portrait_height) != 0 || TurnQuarter(sheet, 1) != 0)
            return kSheetNotToSize;
        return kSheetComposed;
    }
    CPicture portrait;
    CropPhoto(state, entry, photo, portrait);
    photo.Release();
    if (FitToBox(portrait, portrait_width, portrait_height) != 0 || TurnQuarter(portrait, 1) != 0)
        return kSheetNotToSize;
    const int left = std::max(options.offset_x, 0);
    const int top = std::max(options.offset_y, 0);
    int format_width = 0, format_height = 0;
    PrintFormat(state.settings, format_width, format_height);
    if (sheet.CreateBlank(format_width + left, format_height + top) != 0)
        return kSheetNotToSize;
    sheet.Paste(portrait, left, top);
    return kSheetComposed;
}

}  // namespace kivrano
