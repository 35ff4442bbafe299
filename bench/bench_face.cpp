// links: kivrano_face kivrano_image
// Face finding at import: the reduced decode the face is looked for in (LoadReduced at about
// 1000 pixels, EXIF applied) alone, against the same decode followed by FindFace, one photo
// after another on one thread. Two photo sets: $KIVRANO_BENCH_PHOTOS (12 MP camera-like JPEGs
// without a real face: the detector tries all three turns, the slow case) and
// $KIVRANO_BENCH_FACES (12 MP JPEGs of real faces, made by tools/bench from the face corpus).
// tools/bench prints the ratio "decode + find / decode" for each set (target: <= 1.3).
#include "bench/bench_photos.h"
#include "face/face.h"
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
    kivrano::FindFaceInPhoto(photos.front());  // loads the detector model of this thread once
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& photo : photos)
            found += kivrano::FindFaceInPhoto(photo).face.found;
    }
    state.counters["photos"] = double(photos.size());
    state.SetLabel("faces found: " + std::to_string(found));  // every run shares one counter set
}

const std::vector<std::string> kCamera = Photos("KIVRANO_BENCH_PHOTOS", "bench/photos");
const std::vector<std::string> kFaces = Photos("KIVRANO_BENCH_FACES", "bench/photos-faces");

BENCHMARK_CAPTURE(Decode, camera, kCamera)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeAndFind, camera, kCamera)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Decode, faces, kFaces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeAndFind, faces, kFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
