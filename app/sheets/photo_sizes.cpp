// Measuring the photos a print or save run needs, on the work pool.
#include "app/sheets/photo_sizes.h"

#include "app/core/entry_thumbnail.h"
#include "system/work_pool.h"

#include <vector>

namespace kivrano {

namespace {

bool NeedsMeasuring(const PhotoEntry& entry)
{
    return !entry.unreadable && !entry.file_path.empty() &&
           (entry.photo_width <= 0 || entry.photo_height <= 0);
}

}  // namespace

int MeasureUnmeasuredPhotos(AppState& state, const std::function<bool(int index)>& wanted)
{
    std::vector<PhotoEntry*> unmeasured;
    for (int i = 0; i < state.list.count; ++i) {
        PhotoEntry& entry = state.list.entries[static_cast<std::size_t>(i)];
        const bool chosen = wanted ? wanted(i) : entry.print_count > 0;
        if (chosen && NeedsMeasuring(entry))
            unmeasured.push_back(&entry);
    }
    const AppState& shared = state;
    // An unreadable photo prints as the sheet without it.
    WorkPool::Shared().ForEach(unmeasured.size(),
                               [&](std::size_t k) { MeasureEntry(shared, *unmeasured[k]); });
    return static_cast<int>(unmeasured.size());
}

}  // namespace kivrano
