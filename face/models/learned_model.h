// The learned models and their loading into OpenCV's DNN module: MediaPipe's short-range face
// detector, its face mesh (468 landmarks) and its selfie segmentation, stored as ONNX files in
// the models folder (resources/models in the source tree, made by tools/convert-models). The
// bottom room of face/: the face search (face/search) and the background (face/background) run
// their networks through it; their own public headers stay free of OpenCV types.
//
// Calling convention of the room (this header, model_lease.h, model_input.h): plain functions
// that never throw. Each public function catches what OpenCV and the allocator throw
// (cv::Exception, std::bad_alloc, the ONNX parser's std::exception) once, at its own entry, and
// gives its documented failure result instead: a missing, damaged or foreign model file gives no
// network ("not available"), a failed run no outputs, a text that cannot be made an empty one;
// the caller then goes on without the model.
//
// Every model takes one input blob [1, 3, height, width] of float RGB values 0..1 (InputBlob in
// model_input.h makes it) and gives the outputs named in its LearnedModelInfo. A cv::dnn::Net
// must not run on two threads at once: a use leases one from the shared pool (model_lease.h).
#pragma once

#include <array>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

enum class LearnedModel {
    // Input 128 x 128, the photo letterboxed. Outputs "boxes" [1, 896, 16] (per anchor: the box
    // centre as x, y from the anchor's centre, the box width and height, then six key points as
    // x, y from the anchor's centre; all in pixels of the 128 input) and "scores" [1, 896, 1]
    // (logits; Sigmoid gives the probability). The anchors are not in the model
    // (resources/models/README.md lists them).
    FaceDetection,
    // Input 192 x 192, a crop around the face. Outputs "landmarks" [1, 468, 3] (x, y in pixels of
    // the 192 input, z in the same scale) and "presence" [1, 1] (a logit: face in the crop).
    FaceLandmarks,
    // Input 256 x 256, the whole photo stretched. Output "mask" [1, 1, 256, 256]: the
    // probability 0..1 that a pixel belongs to the person.
    SelfieSegmentation,
};

struct LearnedModelInfo {
    std::string_view file;  // file name in the models folder
    int width = 0;          // input size in pixels
    int height = 0;
    std::vector<std::string> outputs;  // output names, in the order RunModel gives them
    std::vector<int> outputSizes;      // number of values of each output
};

inline constexpr std::array kLearnedModels = {
    LearnedModel::FaceDetection, LearnedModel::FaceLandmarks, LearnedModel::SelfieSegmentation};

const LearnedModelInfo& ModelInfo(LearnedModel model);

// The folder the models are read from: the one set by SetModelFolder, else the folder in the
// environment variable KIVRANO_MODELS, else "models" beside the running program (where the
// build puts them for build/app/kivrano and build/cli/kivrano-tool).
std::string ModelFolder();
// Sets the models folder for this process; an empty text goes back to the lookup above.
void SetModelFolder(std::string_view folder);
std::string ModelPath(LearnedModel model);

// Reads the model from the models folder and tries it once on a blank input; the network when
// that gives outputs of the expected names and sizes. Each call reads the file anew (10 to 20 ms
// of CPU); keep the network for later inputs (ModelLease does). Copies of a cv::dnn::Net share
// one network.
std::optional<cv::dnn::Net> LoadModel(LearnedModel model);

// Runs a loaded network on an input blob of the model's size and gives its outputs in the
// order of ModelInfo(model).outputs; empty when the blob has the wrong size or OpenCV fails.
std::vector<cv::Mat> RunModel(cv::dnn::Net& net, LearnedModel model, const cv::Mat& input);

}  // namespace kivrano
