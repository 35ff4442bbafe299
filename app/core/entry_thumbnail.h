// Making the thumbnail of one photo-list entry: the photo decoded upright at a reduced scale,
// fitted into 180 x 180 and saved as tmp/thumb_NNN.jpg; the entry's photo and thumbnail sizes,
// the special format's turn and the default crops follow from it, unless the operator's work is
// there already.
#pragma once

#include "app/core/photo_list.h"
#include "face/search/face.h"
#include "image/codecs/thumbnail.h"
#include "system/work_pool.h"

#include <memory>
#include <string>

namespace kivrano {

// tmp/thumb_NNN.jpg of entry `index`.
std::string ThumbnailPath(int index);

// True when the entry needs its thumbnail made: no file yet, and the photo was not found
// undecodable before.
bool NeedsThumbnail(const PhotoEntry& entry);

// Makes the thumbnails of the given entries (several at once on every core) and fills their size
// fields, special-format turns and default crops. An entry the editor stored, or whose crop is
// set, keeps its turn and crop: only its sizes are filled in and its thumbnail crop is derived
// from the crop. An entry whose photo cannot be decoded is
// marked unreadable and keeps zero sizes; one that was decoded but whose thumbnail could not be
// written keeps its sizes and counts as unwritten.
struct ThumbnailCounts {
    int made = 0;
    int unwritten = 0;
};
ThumbnailCounts MakeEntryThumbnails(AppState& state, const int* indices, int count);

// The background worker's thumbnails, one entry after another as MakeEntryThumbnails makes them,
// where a photo's face search overlaps the next photo's decoding: the face (and the thumbnail,
// made from the same picture) of one photo is found on a second thread while the calling thread
// decodes the next (on the work pool), so face finding takes the core a single decoding thread
// leaves idle. The entry itself is filled on the calling thread, which owns the list. Add
// returns once the entry is decoded; its fields are final after the next Add or Finish, which
// the caller must reach before it reads or changes the list (the destructor finishes too).
class ThumbnailPipeline {
public:
    explicit ThumbnailPipeline(AppState& state);
    ~ThumbnailPipeline();
    ThumbnailPipeline(const ThumbnailPipeline&) = delete;
    ThumbnailPipeline& operator=(const ThumbnailPipeline&) = delete;

    void Add(int index);
    // Waits for the last entry; the counts of every entry added so far.
    ThumbnailCounts Finish();

private:
    // The previous entry's face and thumbnail, made on the work pool.
    struct Pending {
        int index = 0;
        bool decoded = false;
        PhotoFace face;          // written by the pool's thread
        ThumbnailResult result;  // likewise
        WorkPool::Task work;     // declared last: waited for before the fields above go
    };
    AppState& state_;
    ThumbnailCounts counts_;
    std::unique_ptr<Pending> pending_;
};

// Looks for the face in the photo as the entry turns it, in the passport modes with face finding
// on, unless that was done for this turn already. Decodes the photo at a reduced size.
void FindEntryFace(const AppState& state, PhotoEntry& entry);

// Measures a photo that has no size yet without making its thumbnail: its upright size, the
// special format's turn and, where wanted, its face, from one reduced decode. False when the
// photo cannot be decoded (the entry is left as it was).
bool MeasureEntry(const AppState& state, PhotoEntry& entry);

// Applies the special format's turn rule to an entry whose sizes are known: a photo of the other
// orientation than the selected format is turned (or, in fixed-format mode, gets the landscape
// flag).
void ApplySpecialFormatTurn(const AppState& state, PhotoEntry& entry);

}  // namespace kivrano
