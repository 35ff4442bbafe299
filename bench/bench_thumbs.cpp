// links: kivrano_image
// The thumbnail path against its floor. ThumbsFloor only decodes every photo at libjpeg's 1/8
// scale on both cores, the least any thumbnail maker has to do; ThumbsInProcess makes the
// thumbnails as kivrano-tool thumbs does (reduced decode, EXIF, FitSquare 180, JPEG save).
// Photos: the JPEGs in $KIVRANO_BENCH_PHOTOS (default bench/photos, made by tools/bench).
#include "bench/bench_photos.h"
#include "image/codecs/file_bytes.h"
#include "image/codecs/jpeg_codec.h"
#include "image/codecs/thumbnail.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <thread>

namespace {

std::vector<std::string> Photos()
{
    return kivrano::bench::JpegsIn(
        kivrano::bench::FolderFromEnvironment("KIVRANO_BENCH_PHOTOS", "bench/photos"));
}

// CPU seconds used by the whole process so far (every thread), to compare with the CPU time of
// separate programs when the machine is shared.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs work(i) for every photo index on two threads.
template <class Work>
void OnBothCores(std::size_t count, Work work)
{
    std::atomic<std::size_t> next{0};
    auto loop = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::thread helper(loop);
    loop();
    helper.join();
}

void ThumbsFloor(benchmark::State& state)
{
    const std::vector<std::string> photos = Photos();
    if (photos.empty()) {
        state.SkipWithError("no photos: run tools/bench");
        return;
    }
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        std::atomic<int> decoded{0};
        OnBothCores(photos.size(), [&](std::size_t i) {
            std::vector<std::uint8_t> bytes;
            kivrano::PixelStore store;
            kivrano::JpegDecodeOptions eighth;
            eighth.minLongSide = 1;  // the largest reduction: 1/8
            if (kivrano::ReadFileBytes(photos[i], bytes) &&
                kivrano::DecodeJpeg(bytes.data(), bytes.size(), store, eighth))
                ++decoded;
        });
        if (decoded != static_cast<int>(photos.size()))
            state.SkipWithError("a photo failed to decode");
    }
    state.counters["photos"] = static_cast<double>(photos.size());
    state.counters["process_cpu_ms"] = benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000,
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(ThumbsFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ThumbsInProcess(benchmark::State& state)
{
    const std::vector<std::string> photos = Photos();
    if (photos.empty()) {
        state.SkipWithError("no photos: run tools/bench");
        return;
    }
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "kivrano-bench-thumbs";
    std::filesystem::create_directories(out);
    std::vector<kivrano::ThumbnailJob> jobs;
    for (std::size_t i = 0; i < photos.size(); ++i)
        jobs.push_back({photos[i], (out / ("thumb_" + std::to_string(i) + ".jpg")).string()});
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto results = kivrano::MakeThumbnails(jobs, 2);
        if (!std::all_of(results.begin(), results.end(), [](const auto& r) { return r.ok; }))
            state.SkipWithError("a thumbnail failed");
    }
    state.counters["process_cpu_ms"] = benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000,
                                                          benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(out);
}
BENCHMARK(ThumbsInProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void DecodeFullOnePhoto(benchmark::State& state)
{
    const std::vector<std::string> photos = Photos();
    if (photos.empty()) {
        state.SkipWithError("no photos: run tools/bench");
        return;
    }
    std::vector<std::uint8_t> bytes;
    kivrano::ReadFileBytes(photos[0], bytes);
    for (auto _ : state) {
        kivrano::PixelStore store;
        benchmark::DoNotOptimize(kivrano::DecodeJpeg(bytes.data(), bytes.size(), store));
    }
}
BENCHMARK(DecodeFullOnePhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
