// The special format chosen at the counter across a visit to the settings mask: the table there
// may delete, insert or edit formats, so the index the station holds may name another format or
// none afterwards. The choice is remembered by name and found again on leaving.
#pragma once

#include "app/core/photo_list.h"

#include <string>

namespace kivrano {

struct FormatSelection {
    bool special = false;  // the station printed special formats
    std::string name;
    SpecialFormat format;  // as it was, to tell whether the crops still fit
};

FormatSelection RememberFormatSelection(const AppState& state);

// After the settings changed: the remembered format again by name (the first of that name), else
// the first format. Without special formats (switched off or none left) the station falls back
// to the EU passport. When the selected format is not the one the crops were made for (size or
// turn), every photo's crops are emptied so they are made again for it.
void RestoreFormatSelection(AppState& state, const FormatSelection& remembered);

}  // namespace kivrano
