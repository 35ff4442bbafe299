// Thumbnails of photo-list entries on the image library's fast scaled-decode path.
#include "app/core/entry_thumbnail.h"

#include "face/face.h"
#include "image/codecs/thumbnail.h"
#include "system/files.h"
#include "system/program_folders.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace kivrano {

std::string ThumbnailPath(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "thumb_%03d.jpg", index);
    return FolderPath(name, kFolderTemporary);
}

bool NeedsThumbnail(const PhotoEntry& entry)
{
    return !entry.unreadable && !entry.file_path.empty() && !FileExists(entry.thumbnail_path);
}

void ApplySpecialFormatTurn(const AppState& state, PhotoEntry& entry)
{
    if (state.mode != FormatMode::SpecialFormat || state.selected_special_format < 0 ||
        state.selected_special_format >= kMaxSpecialFormats)
        return;
    const SpecialFormat& format =
        state.settings.special_formats[static_cast<std::size_t>(state.selected_special_format)];
    const bool format_landscape = format.pixel_x > format.pixel_y;
    const bool photo_upright = entry.photo_width < entry.photo_height;
    const bool photo_landscape = entry.photo_height < entry.photo_width;
    if ((format_landscape && photo_upright) || (!format_landscape && photo_landscape)) {
        if (state.fixed_format_mode)
            entry.landscape = true;
        else
            entry.rotation = 1;
    }
}

void FindEntryFace(const AppState& state, PhotoEntry& entry)
{
    const bool passport =
        state.mode == FormatMode::EuPassport || state.mode == FormatMode::PrivatePassport;
    if (!passport || !state.face_finding || entry.unreadable ||
        (entry.face_searched && entry.face_rotation == entry.rotation))
        return;
    const PhotoFace found = FindFaceInPhoto(entry.file_path, entry.rotation);
    entry.face = found.face;
    entry.face_searched = true;
    entry.face_rotation = entry.rotation;
}

namespace {

// The faces of several entries, one entry per core at a time.
void FindFacesOnEveryCore(const AppState& state, const std::vector<PhotoEntry*>& entries)
{
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < entries.size(); i = next++)
            FindEntryFace(state, *entries[i]);
    };
    const std::size_t threads =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), entries.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
}

}  // namespace

ThumbnailCounts MakeEntryThumbnails(AppState& state, const int* indices, int count)
{
    std::vector<ThumbnailJob> jobs;
    for (int k = 0; k < count; ++k) {
        const PhotoEntry& entry = state.list.entries[static_cast<std::size_t>(indices[k])];
        jobs.push_back({entry.file_path, entry.thumbnail_path});
    }
    const std::vector<ThumbnailResult> results = MakeThumbnails(jobs);
    ThumbnailCounts counts;
    std::vector<PhotoEntry*> decoded;
    for (int k = 0; k < count; ++k) {
        PhotoEntry& entry = state.list.entries[static_cast<std::size_t>(indices[k])];
        const ThumbnailResult& result = results[static_cast<std::size_t>(k)];
        if (!result.decoded) {
            entry.unreadable = true;
            continue;
        }
        // A photo that was read but whose thumbnail could not be written keeps its sizes, so
        // crops and the editor work; the thumbnail is tried again at the next page refresh.
        entry.photo_width = result.photoWidth;
        entry.photo_height = result.photoHeight;
        entry.thumb_width = result.thumbWidth;
        entry.thumb_height = result.thumbHeight;
        ApplySpecialFormatTurn(state, entry);
        decoded.push_back(&entry);
        ++(result.ok ? counts.made : counts.unwritten);
    }
    FindFacesOnEveryCore(state, decoded);
    for (PhotoEntry* entry : decoded)
        ResetCrop(state, *entry);
    return counts;
}

}  // namespace kivrano
