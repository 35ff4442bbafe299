// links: kivrano_image
// The tone corrections on a 550 x 550 working copy, the editor's size: every value set, as after
// a plus or minus click. Each iteration first restores the original pixels (a 0.9 MB copy, part
// of the measured time), so every run corrects the same picture.
#include "image/picture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>

namespace {

// A photo-like 550 x 550 picture: smooth gradients with a warm cast and some noise.
kivrano::CPicture WorkingCopy()
{
    kivrano::CPicture picture;
    picture.CreateBlank(550, 550, 0);
    std::mt19937 random(11);
    for (int y = 0; y < 550; ++y) {
        std::uint8_t* p = picture.PixelAddress(0, y);
        for (int x = 0; x < 550; ++x, p += 3) {
            const int noise = static_cast<int>(random() % 21) - 10;
            p[0] = static_cast<std::uint8_t>(std::clamp(60 + x / 5 + noise, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(90 + (x + y) / 6 + noise, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(140 + y / 5 + noise, 0, 255));
        }
    }
    return picture;
}

// Restores the original pixels, then applies `correct` to the working copy, in every iteration.
template <typename Correction>
void RunOnWorkingCopy(benchmark::State& state, Correction correct)
{
    kivrano::CPicture original = WorkingCopy();
    kivrano::CPicture picture;
    picture.CopyFrom(original);
    for (auto _ : state) {
        std::copy(original.Store().bytes.begin(), original.Store().bytes.end(),
                  picture.Store().bytes.begin());
        correct(picture);
        benchmark::DoNotOptimize(picture.Store().bytes.data());
    }
}

void BM_CorrectToneAllValues(benchmark::State& state)
{
    RunOnWorkingCopy(state, [](kivrano::CPicture& p) { p.CorrectTone(4, -3, 2, 5, 6, -4, 3, 7); });
}

void BM_CorrectAllValuesWithSharpenAndLevels(benchmark::State& state)
{
    RunOnWorkingCopy(state,
                     [](kivrano::CPicture& p) { p.Correct(4, -3, 2, 5, 6, 2, true, -4, 3, 7); });
}

void BM_RestoreOnly(benchmark::State& state)
{
    RunOnWorkingCopy(state, [](kivrano::CPicture&) {});
}

BENCHMARK(BM_CorrectToneAllValues)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CorrectAllValuesWithSharpenAndLevels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RestoreOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
