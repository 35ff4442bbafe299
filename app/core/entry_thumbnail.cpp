// Thumbnails of photo-list entries on the image library's fast scaled-decode path.
#include "app/core/entry_thumbnail.h"

#include "face/search/face.h"
#include "image/codecs/thumbnail.h"
#include "image/picture.h"
#include "system/files.h"
#include "system/program_folders.h"
#include "system/work_pool.h"

#include <algorithm>
#include <cstdio>
#include <memory>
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

namespace {

// True when the entry's face is wanted and not yet looked for in the photo as it is turned now.
bool WantsFace(const AppState& state, const PhotoEntry& entry)
{
    const bool passport =
        state.mode == FormatMode::EuPassport || state.mode == FormatMode::PrivatePassport;
    return passport && state.face_finding && !entry.unreadable &&
           !(entry.face_searched && entry.face_rotation == entry.rotation);
}

void TakeFace(PhotoEntry& entry, const PhotoFace& found)
{
    entry.face = found.face;
    entry.face_searched = true;
    entry.face_rotation = entry.rotation;
}

// One entry's thumbnail, and its face when it wants one: then the photo is decoded once, at the
// face search's size, and the thumbnail is made from the same picture.
ThumbnailResult MakeThumbnailAndFace(const AppState& state, PhotoEntry& entry)
{
    if (!WantsFace(state, entry))
        return MakeThumbnail({entry.file_path, entry.thumbnail_path});
    CPicture picture;
    int width = 0, height = 0;
    if (picture.LoadReduced(entry.file_path, kFaceLongSide, width, height) != 0)
        return {};
    TakeFace(entry, FindFaceInReduced(picture, width, height, entry.rotation));
    return SaveThumbnail(picture, width, height, entry.thumbnail_path);
}

// An entry the editor stored (or that has its crop already) keeps its turn and crop when its
// thumbnail comes later: the editor may step onto photos the workers have not reached, and the
// operator's turn and frame must survive them.
bool KeepsOperatorsWork(const PhotoEntry& entry)
{
    return entry.corrections_set || !entry.full_crop.IsEmpty();
}

}  // namespace

bool MeasureEntry(const AppState& state, PhotoEntry& entry)
{
    // One decode: at the face search's size when the face is wanted, else at the smallest scale.
    const bool face = WantsFace(state, entry);
    CPicture reduced;
    int width = 0, height = 0;
    if (reduced.LoadReduced(entry.file_path, face ? kFaceLongSide : 1, width, height) != 0 ||
        width <= 0 || height <= 0)
        return false;
    entry.photo_width = width;
    entry.photo_height = height;
    entry.full_crop = {};  // computed from the size when it is needed
    ApplySpecialFormatTurn(state, entry);
    if (face)
        TakeFace(entry, FindFaceInReduced(reduced, width, height, entry.rotation));
    return true;
}

void FindEntryFace(const AppState& state, PhotoEntry& entry)
{
    if (WantsFace(state, entry))
        TakeFace(entry, FindFaceInPhoto(entry.file_path, entry.rotation));
}

namespace {

// Fills an entry's fields from its thumbnail's result and counts it: sizes, the special format's
// turn and the default crop, or only the thumbnail crop where the operator's work is there.
void TakeThumbnailResult(AppState& state, PhotoEntry& entry, const ThumbnailResult& result,
                         ThumbnailCounts& counts)
{
    if (!result.decoded) {
        entry.unreadable = true;
        return;
    }
    // A photo that was read but whose thumbnail could not be written keeps its sizes, so crops
    // and the editor work; the thumbnail is tried again at the next page refresh.
    entry.photo_width = result.photoWidth;
    entry.photo_height = result.photoHeight;
    entry.thumb_width = result.thumbWidth;
    entry.thumb_height = result.thumbHeight;
    const bool operators = KeepsOperatorsWork(entry);
    if (!operators)
        ApplySpecialFormatTurn(state, entry);
    if (entry.full_crop.IsEmpty())
        ResetCrop(state, entry);
    else
        DeriveThumbCrop(entry);
    ++(result.ok ? counts.made : counts.unwritten);
}

}  // namespace

ThumbnailCounts MakeEntryThumbnails(AppState& state, const int* indices, int count)
{
    std::vector<ThumbnailResult> results(static_cast<std::size_t>(std::max(count, 0)));
    WorkPool::Shared().ForEach(results.size(), [&](std::size_t k) {
        results[k] =
            MakeThumbnailAndFace(state, state.list.entries[static_cast<std::size_t>(indices[k])]);
    });
    ThumbnailCounts counts;
    for (int k = 0; k < count; ++k)
        TakeThumbnailResult(state, state.list.entries[static_cast<std::size_t>(indices[k])],
                            results[static_cast<std::size_t>(k)], counts);
    return counts;
}

ThumbnailPipeline::ThumbnailPipeline(AppState& state) : state_(state)
{
}

ThumbnailPipeline::~ThumbnailPipeline()
{
    Finish();
}

void ThumbnailPipeline::Add(int index)
{
    PhotoEntry& entry = state_.list.entries[static_cast<std::size_t>(index)];
    if (!WantsFace(state_, entry)) {
        Finish();
        TakeThumbnailResult(state_, entry, MakeThumbnail({entry.file_path, entry.thumbnail_path}),
                            counts_);
        return;
    }
    auto picture = std::make_shared<CPicture>();
    int width = 0, height = 0;
    const bool decoded = picture->LoadReduced(entry.file_path, kFaceLongSide, width, height) == 0;
    Finish();  // the previous photo's face, found while this one was decoded
    // The pool's thread only finds and saves; the entry is filled on this thread in Finish.
    pending_ = std::make_unique<Pending>();
    pending_->index = index;
    pending_->decoded = decoded;
    pending_->work =
        WorkPool::Shared().Start([found = pending_.get(), picture, width, height,
                                  rotation = entry.rotation, thumbnail = entry.thumbnail_path] {
            if (!found->decoded)
                return;
            found->face = FindFaceInReduced(*picture, width, height, rotation);
            found->result = SaveThumbnail(*picture, width, height, thumbnail);
        });
}

ThumbnailCounts ThumbnailPipeline::Finish()
{
    if (!pending_)
        return counts_;
    const std::unique_ptr<Pending> done = std::move(pending_);
    done->work.Wait();
    PhotoEntry& entry = state_.list.entries[static_cast<std::size_t>(done->index)];
    if (done->decoded)
        TakeFace(entry, done->face);
    TakeThumbnailResult(state_, entry, done->result, counts_);
    return counts_;
}

}  // namespace kivrano
