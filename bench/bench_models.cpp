// links: kivrano_face_models
// The learned models under OpenCV's DNN module: one inference of each model (face detector
// 128 x 128, face mesh 192 x 192, selfie segmentation 256 x 256) on a mid-grey input, with
// OpenCV's pool at one and at two threads; and loading a model (read, parse, first run). The
// models come from $KIVRANO_MODELS, else resources/models of the source tree.
#include "face/models/learned_model.h"

#include <benchmark/benchmark.h>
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

void Inference(benchmark::State& state, LearnedModel model)
{
    UseModels();
    std::optional<cv::dnn::Net> net = kivrano::LoadModel(model);
    if (!net) {
        state.SkipWithError("model not available");
        return;
    }
    const int before = cv::getNumThreads();
    cv::setNumThreads(static_cast<int>(state.range(0)));
    const cv::Mat input = GreyInput(model);
    for (auto _ : state)
        benchmark::DoNotOptimize(kivrano::RunModel(*net, model, input));
    cv::setNumThreads(before);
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
BENCHMARK_CAPTURE(Load, detector, LearnedModel::FaceDetection)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Load, mesh, LearnedModel::FaceLandmarks)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Load, segmentation, LearnedModel::SelfieSegmentation)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
