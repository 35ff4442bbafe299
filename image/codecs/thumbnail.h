// Thumbnails of photos: each photo loaded upright (EXIF orientation), fitted into 180 x 180
// pixels and saved as JPEG. A JPEG is decoded with DCT scaling at the largest reduction whose
// longer side stays at least twice the thumbnail size, so the resampling still averages; the
// photo's size comes from its header. Several photos are made in parallel on every core.
#pragma once

#include <string>
#include <vector>

namespace kivrano {

inline constexpr int kThumbnailSide = 180;

struct ThumbnailJob {
    std::string photo;
    std::string thumbnail;  // where the JPEG goes
};

struct ThumbnailResult {
    bool ok = false;
    bool decoded = false;  // the photo was read (a failed save still leaves ok false)
    int photoWidth = 0;    // upright size of the full photo
    int photoHeight = 0;
    int thumbWidth = 0;
    int thumbHeight = 0;
};

// Makes one thumbnail.
ThumbnailResult MakeThumbnail(const ThumbnailJob& job);

class CPicture;
// The thumbnail of a photo already decoded upright at a reduced size (`picture`, which is fitted
// in place) of the full photoWidth x photoHeight photo, saved to `thumbnail`. Lets a caller that
// needs the decode for more than the thumbnail decode the photo once.
ThumbnailResult SaveThumbnail(CPicture& picture, int photoWidth, int photoHeight,
                              const std::string& thumbnail);

// Makes all thumbnails, `threads` at a time (0: one per core); results in the jobs' order.
std::vector<ThumbnailResult> MakeThumbnails(const std::vector<ThumbnailJob>& jobs,
                                            unsigned threads = 0);

}  // namespace kivrano
