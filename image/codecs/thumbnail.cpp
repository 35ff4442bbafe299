// Thumbnail making, alone and on a small pool of threads.
#include "image/codecs/thumbnail.h"

#include "image/picture.h"
#include "system/work_pool.h"

namespace kivrano {

ThumbnailResult SaveThumbnail(CPicture& picture, int photoWidth, int photoHeight,
                              const std::string& thumbnail)
{
    ThumbnailResult result;
    result.decoded = true;
    result.photoWidth = photoWidth;
    result.photoHeight = photoHeight;
    if (picture.FitSquare(kThumbnailSide) != 0)
        return result;
    result.thumbWidth = picture.Width();
    result.thumbHeight = picture.Height();
    result.ok = picture.Save(thumbnail, FileSync::kWorkingFile) == 0;
    return result;
}

ThumbnailResult MakeThumbnail(const ThumbnailJob& job)
{
    CPicture picture;
    int width = 0, height = 0;
    if (picture.LoadReduced(job.photo, 2 * kThumbnailSide, width, height) != 0)
        return {};
    return SaveThumbnail(picture, width, height, job.thumbnail);
}

std::vector<ThumbnailResult> MakeThumbnails(const std::vector<ThumbnailJob>& jobs, unsigned threads)
{
    std::vector<ThumbnailResult> results(jobs.size());
    WorkPool::Shared().ForEach(
        jobs.size(), [&](std::size_t i) { results[i] = MakeThumbnail(jobs[i]); }, threads);
    return results;
}

}  // namespace kivrano
