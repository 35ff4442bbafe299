// links: kivrano_image
// The editor's opening work on a camera photo: Load, CorrectAutoSharpen (sharpness 1) and
// FitSquare 550, against a floor of the same steps written as plain C loops over a libjpeg
// decode. Both produce the same pixels (checked before timing); the ratio kivrano / floor is
// printed per photo size.
//
// usage: bench_load_sharpen_fit [PHOTOS_12MP [PHOTOS_24MP]] [benchmark flags]
//   each a JPEG file or a folder (its first .jpg is used); otherwise the environment variables
//   KIVRANO_BENCH_PHOTOS_12MP and KIVRANO_BENCH_PHOTOS_24MP. Photos come from
//   make-photos.sh DIR 20 (12 MP) and make-photos.sh DIR 4 6000 4000 (24 MP).
#include "bench/bench_photos.h"
#include "image/picture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <jpeglib.h>
#include <map>
#include <string>
#include <vector>

namespace {

// ---- the floor: the same steps as plain C loops ----

struct FloorImage {
    unsigned char* pixels = nullptr;  // blue, green, red; rows padded to 4 bytes
    int width = 0;
    int height = 0;
    int stride = 0;
};

void FloorFree(FloorImage* image)
{
    std::free(image->pixels);
    image->pixels = nullptr;
}

int FloorDecode(const char* path, FloorImage* image)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return 1;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    image->width = static_cast<int>(info.output_width);
    image->height = static_cast<int>(info.output_height);
    image->stride = (image->width * 3 + 3) & ~3;
    image->pixels = static_cast<unsigned char*>(
        std::malloc(static_cast<size_t>(image->stride) * image->height));
    while (info.output_scanline < info.output_height) {
        unsigned char* row =
            image->pixels + static_cast<size_t>(image->stride) * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return 0;
}

// Diagonal-neighbour sharpening in place, threshold 3, amount 2a / 100.
void FloorSharpen(FloorImage* image, int a)
{
    const double amount = 2.0 * a / 100;
    for (int y = 0; y < image->height; y++) {
        unsigned char* row = image->pixels + static_cast<size_t>(image->stride) * y;
        unsigned char* up = y > 0 ? row - image->stride : nullptr;
        unsigned char* down = y + 1 < image->height ? row + image->stride : nullptr;
        for (int x = 0; x < image->width; x++) {
            for (int c = 0; c < 3; c++) {
                const int v = row[3 * x + c];
                int sum = 0, count = 0;
                for (int r = 0; r < 2; r++) {
                    const unsigned char* n = r == 0 ? up : down;
                    if (!n)
                        continue;
                    if (x > 0 && std::abs(n[3 * (x - 1) + c] - v) >= 3) {
                        sum += n[3 * (x - 1) + c];
                        count++;
                    }
                    if (x + 1 < image->width && std::abs(n[3 * (x + 1) + c] - v) >= 3) {
                        sum += n[3 * (x + 1) + c];
                        count++;
                    }
                }
                if (count == 0)
                    continue;
                const int m = sum / count;
                if (std::abs(m - v) < 3)
                    continue;
                int value = v + static_cast<int>((v - m) * amount);
                row[3 * x + c] = static_cast<unsigned char>(value < 0     ? 0
                                                            : value > 255 ? 255
                                                                          : value);
            }
        }
    }
}

// Resampling to a long side with the stepped box window (the fit of a large photo into a square).
void FloorResample(const FloorImage* in, int longSide, FloorImage* out)
{
    const double step =
        static_cast<double>(in->width > in->height ? in->width : in->height) / longSide;
    out->width = in->width >= in->height ? longSide : static_cast<int>(in->width / step);
    out->height = in->height >= in->width ? longSide : static_cast<int>(in->height / step);
    out->stride = (out->width * 3 + 3) & ~3;
    out->pixels =
        static_cast<unsigned char*>(std::calloc(static_cast<size_t>(out->stride) * out->height, 1));
    const int low = step >= 5 ? -2 : step >= 3 ? -1 : 0;
    const int high = step >= 5 ? 2 : step >= 3 ? 1 : step >= 2 ? 1 : 0;
    for (int y = 0; y < out->height; y++) {
        int v = static_cast<int>(y * step);
        if (v > in->height - 1)
            v = in->height - 1;
        for (int x = 0; x < out->width; x++) {
            int u = static_cast<int>(x * step);
            if (u > in->width - 1)
                u = in->width - 1;
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            for (int dv = low; dv <= high; dv++) {
                if (v + dv < 0 || v + dv >= in->height)
                    continue;
                const unsigned char* row = in->pixels + static_cast<size_t>(in->stride) * (v + dv);
                for (int du = low; du <= high; du++) {
                    if (u + du < 0 || u + du >= in->width)
                        continue;
                    for (int c = 0; c < 3; c++)
                        sum[c] += row[3 * (u + du) + c];
                    count++;
                }
            }
            unsigned char* target = out->pixels + static_cast<size_t>(out->stride) * y + 3 * x;
            for (int c = 0; c < 3; c++)
                target[c] = static_cast<unsigned char>(sum[c] / count);
        }
    }
}

int FloorLoadSharpenFit(const char* path, FloorImage* result)
{
    FloorImage photo;
    if (FloorDecode(path, &photo) != 0)
        return 1;
    FloorSharpen(&photo, 20);
    FloorResample(&photo, 550, result);
    FloorFree(&photo);
    return 0;
}

// ---- Kivrano ----

int KivranoLoadSharpenFit(const std::string& path, kivrano::CPicture& picture)
{
    if (picture.Load(path) != 0)
        return 1;
    picture.CorrectAutoSharpen(1, false);
    return picture.FitSquare(550);
}

bool SameResult(const std::string& path)
{
    kivrano::CPicture picture;
    FloorImage floor;
    if (KivranoLoadSharpenFit(path, picture) != 0 || FloorLoadSharpenFit(path.c_str(), &floor) != 0)
        return false;
    bool same = picture.Width() == floor.width && picture.Height() == floor.height;
    for (int y = 0; same && y < floor.height; ++y)
        same = std::memcmp(picture.PixelAddress(0, y),
                           floor.pixels + static_cast<size_t>(floor.stride) * y,
                           3 * static_cast<size_t>(floor.width)) == 0;
    FloorFree(&floor);
    return same;
}

// ---- running ----

// Keeps the median real time of every benchmark for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
    std::map<std::string, double> cpuMedians;
};

}  // namespace

// Registers one benchmark with the settings every benchmark here shares.
template <typename Body>
void Register(const std::string& name, Body body)
{
    benchmark::RegisterBenchmark(name.c_str(), body)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

// Kivrano's steps after loading, each on a fresh copy of the loaded photo.
void RegisterStepBenchmarks(const std::string& label, const std::string& photo)
{
    Register("step-sharpen/" + label, [photo](benchmark::State& state) {
        kivrano::CPicture original, picture;
        original.Load(photo);
        for (auto _ : state) {
            state.PauseTiming();
            picture.CopyFrom(original);
            state.ResumeTiming();
            picture.CorrectAutoSharpen(1, false);
            benchmark::DoNotOptimize(picture.Store().bytes.data());
        }
    });
    Register("step-quarter-turn/" + label, [photo](benchmark::State& state) {
        kivrano::CPicture picture;
        picture.Load(photo);
        for (auto _ : state) {
            picture.RotateQuarter(1);  // as for a photo with EXIF orientation 6
            benchmark::DoNotOptimize(picture.Store().bytes.data());
        }
    });
    Register("step-fitsquare/" + label, [photo](benchmark::State& state) {
        kivrano::CPicture original, picture;
        original.Load(photo);
        for (auto _ : state) {
            state.PauseTiming();
            picture.CopyFrom(original);
            state.ResumeTiming();
            picture.FitSquare(550);
            benchmark::DoNotOptimize(picture.Store().bytes.data());
        }
    });
}

// The floor and Kivrano on one photo, and where the time goes: the floor's bare decode, and each
// of Kivrano's steps alone.
void RegisterPhotoBenchmarks(const std::string& label, const std::string& photo)
{
    Register("floor/" + label, [photo](benchmark::State& state) {
        for (auto _ : state) {
            FloorImage result;
            FloorLoadSharpenFit(photo.c_str(), &result);
            benchmark::DoNotOptimize(result.pixels);
            FloorFree(&result);
        }
    });
    Register("kivrano/" + label, [photo](benchmark::State& state) {
        for (auto _ : state) {
            kivrano::CPicture picture;
            KivranoLoadSharpenFit(photo, picture);
            benchmark::DoNotOptimize(picture.Store().bytes.data());
        }
    });
    Register("floor-decode/" + label, [photo](benchmark::State& state) {
        for (auto _ : state) {
            FloorImage image;
            FloorDecode(photo.c_str(), &image);
            benchmark::DoNotOptimize(image.pixels);
            FloorFree(&image);
        }
    });
    Register("step-load/" + label, [photo](benchmark::State& state) {
        for (auto _ : state) {
            kivrano::CPicture picture;
            picture.Load(photo);
            benchmark::DoNotOptimize(picture.Store().bytes.data());
        }
    });
    RegisterStepBenchmarks(label, photo);
}

int main(int argc, char** argv)
{
    std::vector<std::string> sources;
    std::vector<char*> flags = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0)
            flags.push_back(argv[i]);
        else
            sources.push_back(argv[i]);
    }
    std::vector<std::string> labelsUsed;
    for (const auto& [label, photo] : kivrano::bench::PhotosBySize(sources)) {
        std::cout << label << ": " << photo
                  << " (results identical to the floor: " << (SameResult(photo) ? "yes" : "NO")
                  << ")\n";
        labelsUsed.push_back(label);
        RegisterPhotoBenchmarks(label, photo);
    }
    int flagCount = static_cast<int>(flags.size());
    benchmark::Initialize(&flagCount, flags.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& label : labelsUsed) {
        const double floor = reporter.medians["floor/" + label];
        const double ours = reporter.medians["kivrano/" + label];
        const double floorCpu = reporter.cpuMedians["floor/" + label];
        const double oursCpu = reporter.cpuMedians["kivrano/" + label];
        if (floor > 0 && ours > 0 && floorCpu > 0)
            std::printf(
                "Load + CorrectAutoSharpen(1) + FitSquare(550), %s: kivrano %.1f ms, floor "
                "%.1f ms, ratio %.2f (CPU time: %.1f / %.1f ms, ratio %.2f; target at most "
                "1.25)\n",
                label.c_str(), ours, floor, ours / floor, oursCpu, floorCpu, oursCpu / floorCpu);
    }
    benchmark::Shutdown();
    return 0;
}
