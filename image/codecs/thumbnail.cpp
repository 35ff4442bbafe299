// Thumbnail making, alone and on a small pool of threads.
#include "image/codecs/thumbnail.h"

#include "image/picture.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace kivrano {

ThumbnailResult MakeThumbnail(const ThumbnailJob& job)
{
    ThumbnailResult result;
    CPicture picture;
    if (picture.LoadReduced(job.photo, 2 * kThumbnailSide, result.photoWidth, result.photoHeight) !=
        0)
        return result;
    result.decoded = true;
    if (picture.FitSquare(kThumbnailSide) != 0)
        return result;
    result.thumbWidth = picture.Width();
    result.thumbHeight = picture.Height();
    if (picture.Save(job.thumbnail) != 0)
        return result;
    result.ok = true;
    return result;
}

std::vector<ThumbnailResult> MakeThumbnails(const std::vector<ThumbnailJob>& jobs, unsigned threads)
{
    std::vector<ThumbnailResult> results(jobs.size());
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            results[i] = MakeThumbnail(jobs[i]);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& thread : pool)
        thread.join();
    return results;
}

}  // namespace kivrano
