// links: kivrano_app kivrano_face kivrano_image Qt6::Widgets
// Background replacement. Speed, on the 12 MP face photos of $KIVRANO_BENCH_FACES (made by
// tools/bench from the face corpus): the EU passport sheet of a photo with its background
// replaced against the same sheet without, the two alternating photo by photo (tools/bench prints
// the ratio, target <= 1.3), and the editor's toggle: matte and composite of the 550-pixel
// display copy (target <= 150 ms); and the replaced sheets with OpenCV running serially against
// OpenCV's own thread pool, alternating.
// Quality, before the benchmarks run: the goals table over every studio photo of the face
// corpus (london_*, canada_*): background pixels on the colour, the face unchanged, busy texture
// against plain. london_002, london_010 and canada_003f (the unit tests' photos) were used to
// tune the refinement; canada_010f was looked at to mend the plain-or-busy decision (its shaded
// wall with hair in front was taken for busy) and is shown apart; every other studio photo is
// held out.
#include "app/core/photo_list.h"
#include "app/core/photo_pipeline.h"
#include "app/sheets/sheet_layout.h"
#include "bench/bench_photos.h"
#include "face/background/background.h"
#include "face/background/matte_steps.h"
#include "image/picture.h"
#include "tests/face/background_goals.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace {

using namespace kivrano;

const std::vector<std::string> kFaces =
    bench::JpegsIn(bench::FolderFromEnvironment("KIVRANO_BENCH_FACES", "bench/photos-faces"));

// The first face photos (at most three) as the entries of a list printed on the EU passport
// sheet, with the background replaced or kept; the number of entries.
std::size_t FillList(AppState& app, bool replaced)
{
    const std::size_t count = std::min<std::size_t>(kFaces.size(), 3);
    app.face_finding = false;  // the centred crop: the same for every list
    for (std::size_t i = 0; i < count; ++i) {
        PhotoEntry& entry = app.list.entries[i];
        entry.file_path = kFaces[i];
        entry.print_count = 1;
        entry.photo_width = 4000;
        entry.photo_height = 3000;
        entry.background_replaced = replaced;
        ++app.list.count;
        ResetCrop(app, entry);  // as the editor leaves it: the switch is set there
    }
    return count;
}

// Composes the sheet of entry `index` and adds its wall and CPU milliseconds (CPU of every
// thread of the process).
void TimeSheet(AppState& app, std::size_t index, double& milliseconds, double& cpuMilliseconds)
{
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    CPicture sheet;
    ComposeSheet(app, int(index), SheetOptions{}, sheet);
    benchmark::DoNotOptimize(sheet.Width());
    cpuMilliseconds += 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    milliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
}

// The EU passport sheet of each face photo without and with the background replaced, one after
// the other, photo by photo: the two are timed side by side, so that the machine's drift over a
// run falls on both alike. Counters: wall milliseconds of each kind per round of photos and the
// ratio of their sums, and the ratio of their CPU time (both cores).
void Sheets(benchmark::State& state)
{
    if (kFaces.empty() || !PersonSegmentationAvailable()) {
        state.SkipWithError("no photos or no model");
        return;
    }
    AppState apps[2];  // background kept, replaced
    const std::size_t count = FillList(apps[0], false);
    FillList(apps[1], true);
    double milliseconds[2] = {0, 0}, cpuMilliseconds[2] = {0, 0};
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i)
            for (int replaced = 0; replaced < 2; ++replaced)
                TimeSheet(apps[replaced], i, milliseconds[replaced], cpuMilliseconds[replaced]);
    }
    const double rounds = double(state.iterations());
    state.counters["kept_ms"] = milliseconds[0] / rounds;
    state.counters["replaced_ms"] = milliseconds[1] / rounds;
    state.counters["ratio"] = milliseconds[1] / std::max(milliseconds[0], 1e-9);
    state.counters["cpu_ratio"] = cpuMilliseconds[1] / std::max(cpuMilliseconds[0], 1e-9);
    state.counters["photos"] = double(count);
}

// The sheets with the background replaced, OpenCV running serially on the calling thread (as the
// program sets it, face/models/learned_model.cpp) against OpenCV's own thread pool (its default
// size), alternating photo by photo. Counters: wall milliseconds of each per round of photos,
// the ratio pool / serial of their sums, and the same for their CPU time.
void SheetsOpenCvPool(benchmark::State& state)
{
    if (kFaces.empty() || !PersonSegmentationAvailable()) {
        state.SkipWithError("no photos or no model");
        return;
    }
    AppState app;
    const std::size_t count = FillList(app, true);
    double milliseconds[2] = {0, 0}, cpuMilliseconds[2] = {0, 0};  // serial, pool
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i)
            for (int pool = 0; pool < 2; ++pool) {
                cv::setNumThreads(pool ? -1 : 0);  // -1: OpenCV's default pool
                TimeSheet(app, i, milliseconds[pool], cpuMilliseconds[pool]);
            }
    }
    cv::setNumThreads(0);
    const double rounds = double(state.iterations());
    state.counters["serial_ms"] = milliseconds[0] / rounds;
    state.counters["pool_ms"] = milliseconds[1] / rounds;
    state.counters["ratio"] = milliseconds[1] / std::max(milliseconds[0], 1e-9);
    state.counters["cpu_ratio"] = cpuMilliseconds[1] / std::max(cpuMilliseconds[0], 1e-9);
    state.counters["photos"] = double(count);
}

// The editor's toggle on a loaded display copy: matte, composite and the tone step.
void Toggle(benchmark::State& state)
{
    CPicture base;
    if (kFaces.empty() || !PersonSegmentationAvailable() || base.Load(kFaces.front()) != 0) {
        state.SkipWithError("no photos or no model");
        return;
    }
    base.FitSquare(550);
    for (auto _ : state) {
        RegionMatte matte;
        CPicture shown;
        MakeRegionMatte(base, 1, base.Width(), base.Height(), nullptr, kMatteLongSide, matte);
        shown.CopyFrom(base);
        CompositeRegionMatte(shown, matte, BackgroundColour::kWhite);
        ApplyToneAndRotation(shown, CorrectionValues{});
        benchmark::DoNotOptimize(shown.Width());
    }
}

// The goals table over the studio photos of the face corpus.
void PrintGoals()
{
    const auto corpus = test::FaceCorpusFolder();
    if (!corpus || !PersonSegmentationAvailable()) {
        std::printf("goals: face corpus or model missing\n");
        return;
    }
    std::printf("%-16s %6s %9s %9s %7s %7s %6s %6s %5s\n", "photo", "set", "bg<=2 %", "by model",
                "face", "busy", "resid", "busyR", "plain");
    struct Sum {
        int photos = 0, passed = 0;
        double worstBackground = 1, worstFace = 0, worstBusy = 0;
    } sums[3];
    const char* const setNames[3] = {"tuned", "held", "looked"};
    for (const test::AnnotatedFace& row : test::ReadAnnotations(*corpus)) {
        if (!row.file.starts_with("london_") && !row.file.starts_with("canada_"))
            continue;
        const int set = row.file == "london_002.jpg" || row.file == "london_010.jpg" ||
                                row.file == "canada_003f.jpg"
                            ? 0
                        : row.file == "canada_010f.jpg" ? 2
                                                        : 1;
        CPicture photo;
        if (photo.Load((*corpus / row.file).string()) != 0)
            continue;
        std::vector<float> probability;
        int size = 0;
        test::Replaced plainReplaced;
        if (!PersonProbability(photo, probability, size) ||
            !test::Replace(photo, probability, size, BackgroundColour::kWhite, plainReplaced))
            continue;
        const PersonMatte& plain = plainReplaced.matte;
        const CPicture& result = plainReplaced.result;
        test::BackgroundGoals goals;
        test::MeasureBackground(result, test::MattePerson(plain), 0xFFFFFF, 8, 2, goals);
        test::BackgroundGoals byModel;
        test::MeasureBackground(result,
                                test::ModelPerson(probability, size, photo.Width(), photo.Height()),
                                0xFFFFFF, 8, 2, byModel);
        const auto face = test::HullMask(test::ConvexHull(test::FaceOutline(photo)), photo.Width(),
                                         photo.Height(), 4);
        goals.faceDifference = test::MeanDifference(result, photo, face);
        CPicture texture, busyPhoto;
        test::BusyTexture(texture, photo.Width(), photo.Height(), 7);
        test::PutOnTexture(photo, plain, texture, busyPhoto);
        test::Replaced busy;
        if (!PersonProbability(busyPhoto, probability, size) ||
            !test::Replace(busyPhoto, probability, size, BackgroundColour::kWhite, busy))
            continue;
        goals.busyDifference =
            test::MeanDifference(busy.result, result, test::AwayFromEdge(plain, 8));
        Sum& sum = sums[set];
        ++sum.photos;
        sum.passed += goals.backgroundShare >= 0.995 && goals.faceDifference <= 1 &&
                      goals.busyDifference <= 6;
        sum.worstBackground = std::min(sum.worstBackground, goals.backgroundShare);
        sum.worstFace = std::max(sum.worstFace, goals.faceDifference);
        sum.worstBusy = std::max(sum.worstBusy, goals.busyDifference);
        std::printf("%-16s %6s %9.2f %9.2f %7.2f %7.2f %6.1f %6.1f %5s\n", row.file.c_str(),
                    setNames[set], 100 * goals.backgroundShare, 100 * byModel.backgroundShare,
                    goals.faceDifference, goals.busyDifference, plain.residual, busy.matte.residual,
                    plain.plain ? "yes" : "no");
    }
    for (const int i : {0, 2, 1})  // held out last: tools/bench prints up to that line
        std::printf(
            "%s: %d photos, %d meet all three goals; worst background %.2f %%, worst face "
            "%.2f, worst busy %.2f\n",
            i == 1 ? "held out" : setNames[i], sums[i].photos, sums[i].passed,
            100 * sums[i].worstBackground, sums[i].worstFace, sums[i].worstBusy);
}

BENCHMARK(Sheets)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(SheetsOpenCvPool)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(Toggle)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!std::getenv("KIVRANO_BENCH_NO_GOALS"))
        PrintGoals();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
