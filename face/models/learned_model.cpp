// The table of learned models, the models folder, and loading and running a model with OpenCV's
// DNN module. OpenCV reports a damaged file or a failed run by throwing cv::Exception (and the
// ONNX parser may throw std::exception): LoadModel and RunModel catch it at their entries.
#include "face/models/learned_model.h"

#include "face/models/entry_guard.h"
#include "system/paths.h"
#include "system/process_start.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace kivrano {

// OpenCV runs its image operations and networks serially on the calling thread: the program's
// work pool already spreads the work over the cores, and OpenCV's own pool inside it only added
// threads that waited for each other. Set once, when the program is loaded.
[[maybe_unused]] const bool kOpenCvOnCallingThread = (cv::setNumThreads(0), true);

namespace {

constexpr const char* kInputName = "input";
constexpr const char* kFolderVariable = "KIVRANO_MODELS";
constexpr const char* kFolderBesideProgram = "models";

std::mutex folderMutex;
std::string chosenFolder;  // set by SetModelFolder; empty: the lookup

std::vector<cv::String> OutputNames(const LearnedModelInfo& info)
{
    return {info.outputs.begin(), info.outputs.end()};
}

bool OutputsFit(const LearnedModelInfo& info, const std::vector<cv::Mat>& outputs)
{
    if (outputs.size() != info.outputs.size())
        return false;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const cv::Mat& values = outputs[i];
        if (values.type() != CV_32F || !values.isContinuous() ||
            values.total() != static_cast<std::size_t>(info.outputSizes[i]))
            return false;
        if (!cv::checkRange(values))  // NaN or infinity: broken weights
            return false;
    }
    return true;
}

// RunModel without its guard: the outputs, or none when the input or the outputs do not fit.
std::vector<cv::Mat> Run(cv::dnn::Net& net, const LearnedModelInfo& info, const cv::Mat& input)
{
    if (input.type() != CV_32F || input.dims != 4 || input.size[0] != 1 || input.size[1] != 3 ||
        input.size[2] != info.height || input.size[3] != info.width)
        return {};
    net.setInput(input, kInputName);
    std::vector<cv::Mat> outputs;
    net.forward(outputs, OutputNames(info));
    if (!OutputsFit(info, outputs))
        return {};
    for (cv::Mat& values : outputs)
        values = values.clone();  // the network reuses its buffers at the next run
    return outputs;
}

}  // namespace

const LearnedModelInfo& ModelInfo(LearnedModel model)
{
    static const LearnedModelInfo detection{
        "face_detection_short_range.onnx", 128, 128, {"boxes", "scores"}, {896 * 16, 896}};
    static const LearnedModelInfo landmarks{
        "face_landmark.onnx", 192, 192, {"landmarks", "presence"}, {468 * 3, 1}};
    static const LearnedModelInfo segmentation{
        "selfie_segmentation.onnx", 256, 256, {"mask"}, {256 * 256}};
    switch (model) {
        case LearnedModel::FaceDetection: return detection;
        case LearnedModel::FaceLandmarks: return landmarks;
        case LearnedModel::SelfieSegmentation: break;
    }
    return segmentation;
}

std::string ModelFolder()
{
    return CatchAtEntry(std::string(), [] {
        {
            const std::lock_guard lock(folderMutex);
            if (!chosenFolder.empty())
                return chosenFolder;
        }
        if (const char* variable = std::getenv(kFolderVariable);
            variable != nullptr && *variable != 0)
            return std::string(variable);
        const std::string program = OwnProgramPath();
        if (program.empty())
            return std::string(kFolderBesideProgram);
        return FolderOf(program) + "/" + kFolderBesideProgram;
    });
}

void SetModelFolder(std::string_view folder)
{
    CatchAtEntry([folder] {
        const std::lock_guard lock(folderMutex);
        chosenFolder = folder;
    });
}

std::string ModelPath(LearnedModel model)
{
    return CatchAtEntry(std::string(),
                        [model] { return ModelFolder() + "/" + std::string(ModelInfo(model).file); });
}

std::optional<cv::dnn::Net> LoadModel(LearnedModel model)
{
    return CatchAtEntry(std::optional<cv::dnn::Net>(), [model]() -> std::optional<cv::dnn::Net> {
        const LearnedModelInfo& info = ModelInfo(model);
        const std::string path = ModelPath(model);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            return std::nullopt;
        cv::dnn::Net net = cv::dnn::readNetFromONNX(path);
        if (net.empty())
            return std::nullopt;
        net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
        const int shape[] = {1, 3, info.height, info.width};
        const cv::Mat blank(4, shape, CV_32F, cv::Scalar(0.5));
        if (Run(net, info, blank).empty())
            return std::nullopt;
        return net;
    });
}

std::vector<cv::Mat> RunModel(cv::dnn::Net& net, LearnedModel model, const cv::Mat& input)
{
    return CatchAtEntry(std::vector<cv::Mat>(),
                        [&] { return Run(net, ModelInfo(model), input); });
}

}  // namespace kivrano
