// links: kivrano_face_models
// The learned models under OpenCV's DNN module: one inference of each model (face detector
// 128 x 128, face mesh 192 x 192, selfie segmentation 256 x 256) on a mid-grey input, with
// OpenCV's pool at one and at two threads; the same with OpenCV running serially (as the program
// sets it) against OpenCV's default pool, alternating inference by inference; and loading a model
// (read, parse, first run). The models come from $KIVRANO_MODELS, else resources/models of the
// source tree.
#include "face/models/learned_model.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <optional>

namespace {

using kivrano::LearnedModel;

void UseModels()
{
    if (std::getenv("KIVRANO_MODELS") == nullptr)
        kivrano::SetModelFolder(KIVRANO_SOURCE_MODELS);
}

cv::Mat GreyInput(LearnedModel model)
{
    const kivrano::LearnedModelInfo& info = kivrano::ModelInfo(model);
    const int shape[] = {1, 3, info.height, info.width};
    return cv::Mat(4, shape, CV_32F, cv::Scalar(0.5));
}

// The model loaded from the repository's models folder; none, with the benchmark skipped, when
// it cannot be loaded.
std::optional<cv::dnn::Net> BenchModel(benchmark::State& state, LearnedModel model)
{
    UseModels();
    std::optional<cv::dnn::Net> net = kivrano::LoadModel(model);
    if (!net)
        state.SkipWithError("model not available");
    return net;
}

void Inference(benchmark::State& state, LearnedModel model)
{
    std::optional<cv::dnn::Net> net = BenchModel(state, model);
    if (!net)
        return;
    const int before = cv::getNumThreads();
    cv::setNumThreads(static_cast<int>(state.range(0)));
    const cv::Mat input = GreyInput(model);
    for (auto _ : state)
        benchmark::DoNotOptimize(kivrano::RunModel(*net, model, input));
    cv::setNumThreads(before);
}

// One inference with OpenCV running serially on the calling thread, then one on OpenCV's default
// pool, over and over. Counters: wall and CPU milliseconds (every thread of the process) per
// inference of each, and the ratios pool / serial.
void SerialAgainstPool(benchmark::State& state, LearnedModel model)
{
    std::optional<cv::dnn::Net> net = BenchModel(state, model);
    if (!net)
        return;
    const int before = cv::getNumThreads();
    const cv::Mat input = GreyInput(model);
    double milliseconds[2] = {0, 0}, cpuMilliseconds[2] = {0, 0};  // serial, pool
    for (auto _ : state) {
        for (int pool = 0; pool < 2; ++pool) {
            cv::setNumThreads(pool ? -1 : 0);  // -1: OpenCV's default pool
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t cpuStart = std::clock();
            benchmark::DoNotOptimize(kivrano::RunModel(*net, model, input));
            cpuMilliseconds[pool] += 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
            milliseconds[pool] += std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
        }
    }
    cv::setNumThreads(before);
    const double runs = double(state.iterations());
    state.counters["serial_ms"] = milliseconds[0] / runs;
    state.counters["pool_ms"] = milliseconds[1] / runs;
    state.counters["serial_cpu_ms"] = cpuMilliseconds[0] / runs;
    state.counters["pool_cpu_ms"] = cpuMilliseconds[1] / runs;
    state.counters["ratio"] = milliseconds[1] / std::max(milliseconds[0], 1e-9);
    state.counters["cpu_ratio"] = cpuMilliseconds[1] / std::max(cpuMilliseconds[0], 1e-9);
}

void Load(benchmark::State& state, LearnedModel model)
{
    UseModels();
    for (auto _ : state)
        benchmark::DoNotOptimize(kivrano::LoadModel(model));
}

}  // namespace

BENCHMARK_CAPTURE(Inference, detector, LearnedModel::FaceDetection)
    ->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Inference, mesh, LearnedModel::FaceLandmarks)
    ->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Inference, segmentation, LearnedModel::SelfieSegmentation)
    ->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SerialAgainstPool, detector, LearnedModel::FaceDetection)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SerialAgainstPool, mesh, LearnedModel::FaceLandmarks)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SerialAgainstPool, segmentation, LearnedModel::SelfieSegmentation)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Load, detector, LearnedModel::FaceDetection)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Load, mesh, LearnedModel::FaceLandmarks)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Load, segmentation, LearnedModel::SelfieSegmentation)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
