// Finding the chosen special format again after the settings mask.
#include "app/settings_mask/format_selection.h"

#include <algorithm>

namespace kivrano {

namespace {

bool SameShape(const SpecialFormat& a, const SpecialFormat& b)
{
    return a.pixel_x == b.pixel_x && a.pixel_y == b.pixel_y && a.landscape == b.landscape;
}

}  // namespace

FormatSelection RememberFormatSelection(const AppState& state)
{
    FormatSelection remembered;
    const int index = state.selected_special_format;
    if (state.mode != FormatMode::SpecialFormat || index < 0 ||
        index >= state.settings.special_format_count || index >= kMaxSpecialFormats)
        return remembered;
    remembered.special = true;
    remembered.format = state.settings.special_formats[static_cast<std::size_t>(index)];
    remembered.name = remembered.format.name;
    return remembered;
}

void RestoreFormatSelection(AppState& state, const FormatSelection& remembered)
{
    if (!remembered.special || state.mode != FormatMode::SpecialFormat)
        return;
    const Settings& settings = state.settings;
    const int count = std::min(settings.special_format_count, kMaxSpecialFormats);
    if (!settings.special_formats_on || count <= 0) {
        state.mode = FormatMode::EuPassport;
        state.selected_special_format = -1;
        EmptyCrops(state, false);
        return;
    }
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (settings.special_formats[static_cast<std::size_t>(i)].name == remembered.name) {
            found = i;
            break;
        }
    }
    state.selected_special_format = found;
    if (!SameShape(settings.special_formats[static_cast<std::size_t>(found)], remembered.format))
        EmptyCrops(state, false);
}

}  // namespace kivrano
