// Picking the layout of the format mode, and composing a photo's sheet for saving.
#include "app/sheets/sheet_layout.h"
#include "system/files.h"
#include "system/paths.h"

namespace kivrano {

int ComposeSheet(AppState& state, int index, const SheetOptions& options, CPicture& sheet)
{
    sheet.Release();
    if (index < 0 || index >= state.list.count)
        return kSheetComposed;
    PhotoEntry& entry = state.list.entries[index];
    switch (state.mode) {
        case FormatMode::EuPassport: return ComposeEuPassport(state, entry, options, sheet);
        case FormatMode::PrivatePassport:
            return ComposePrivatePassport(state, entry, options, sheet);
        case FormatMode::Portrait: return ComposePortrait(state, entry, options, sheet);
        case FormatMode::SpecialFormat: {
            const int selected = state.selected_special_format;
            if (selected < 0 || selected >= state.settings.special_format_count)
                return kSheetComposed;
            // A copy: ResetCrop may change the selection while the layout runs.
            const SpecialFormat format = state.settings.special_formats[selected];
            return ComposeSpecialFormat(state, entry, format, options, sheet);
        }
    }
    return kSheetComposed;
}

std::string SaveTargetPath(const std::string& folder, const std::string& photo_path)
{
    std::string target = folder;
    if (!target.empty() && !IsSeparator(target.back()))
        target += '/';
    return target + FileNameOf(photo_path);
}

int ComposeForSaving(const std::string& folder, AppState& state, int index)
{
    if (index < 0 || index >= state.list.count || MakeFolder(folder) != 0)
        return kSheetNotWritten;
    SheetOptions options;
    options.for_saving = true;
    options.offset_x = state.list.active_printer.offset_x;
    options.offset_y = state.list.active_printer.offset_y;
    options.date = Today();
    CPicture sheet;
    if (const int composed = ComposeSheet(state, index, options, sheet); composed != kSheetComposed)
        return composed;
    const std::string target = SaveTargetPath(folder, state.list.entries[index].file_path);
    return sheet.Save(target) == 0 ? kSheetComposed : kSheetNotWritten;
}

}  // namespace kivrano
