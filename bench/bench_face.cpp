// links: kivrano_face kivrano_app_core kivrano_image
// Face finding at import: the reduced decode the face is looked for in (LoadReduced at about
// 500 pixels, EXIF applied) alone, against the same decode followed by FindFace, one photo
// after another on one thread (OpenCV's networks use its own thread pool). Two photo sets:
// $KIVRANO_BENCH_PHOTOS (12 MP camera-like JPEGs without a real face: the detector alone runs)
// and $KIVRANO_BENCH_FACES (12 MP JPEGs of real faces, made by tools/bench from the face corpus:
// detector and two mesh runs). tools/bench prints the ratio "decode + find / decode" for each set.
#include "app/core/passport_checks.h"
#include "app/core/passport_crop.h"
#include "bench/bench_photos.h"
#include "face/search/face.h"
#include "image/picture.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Photos(const char* variable, const char* fallback)
{
    return kivrano::bench::JpegsIn(kivrano::bench::FolderFromEnvironment(variable, fallback));
}

void Decode(benchmark::State& state, const std::vector<std::string>& photos)
{
    if (photos.empty()) {
        state.SkipWithError("no photos");
        return;
    }
    for (auto _ : state) {
        for (const std::string& photo : photos) {
            kivrano::CPicture picture;
            int width = 0, height = 0;
            benchmark::DoNotOptimize(
                picture.LoadReduced(photo, kivrano::kFaceLongSide, width, height));
        }
    }
    state.counters["photos"] = double(photos.size());
}

void DecodeAndFind(benchmark::State& state, const std::vector<std::string>& photos)
{
    if (photos.empty()) {
        state.SkipWithError("no photos");
        return;
    }
    kivrano::FindFaceInPhoto(photos.front());  // loads the face models once
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& photo : photos)
            found += kivrano::FindFaceInPhoto(photo).face.found;
    }
    state.counters["photos"] = double(photos.size());
    state.SetLabel("faces found: " + std::to_string(found));  // every run shares one counter set
}

// The editor's checks as the frame moves: CheckPassportCrop for a frame shifted by one pixel
// each time, on a face found once (the editor keeps it). Must stay far below a 16 ms frame.
void ChecksWhileTheFrameMoves(benchmark::State& state, const std::vector<std::string>& photos)
{
    const kivrano::PhotoFace photo =
        photos.empty() ? kivrano::PhotoFace{} : kivrano::FindFaceInPhoto(photos.front());
    if (!photo.face.found) {
        state.SkipWithError("no face");
        return;
    }
    const kivrano::CropRect crop =
        kivrano::PassportCropFor(photo.width, photo.height, photo.face).crop;
    int shift = 0;
    for (auto _ : state) {
        shift = (shift + 1) % 50;
        const kivrano::CropRect moved{crop.left + shift, crop.top, crop.right + shift, crop.bottom};
        benchmark::DoNotOptimize(kivrano::CheckPassportCrop(moved, photo.face));
    }
}

const std::vector<std::string> kCamera = Photos("KIVRANO_BENCH_PHOTOS", "bench/photos");
const std::vector<std::string> kFaces = Photos("KIVRANO_BENCH_FACES", "bench/photos-faces");

BENCHMARK_CAPTURE(Decode, camera, kCamera)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeAndFind, camera, kCamera)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Decode, faces, kFaces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeAndFind, faces, kFaces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ChecksWhileTheFrameMoves, faces, kFaces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
