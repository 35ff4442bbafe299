// Running the selfie-segmentation model on a picture (see background.h and matte_steps.h).
#include "face/background/matte_steps.h"
#include "face/models/entry_guard.h"
#include "face/models/model_input.h"
#include "face/models/model_lease.h"
#include "image/picture.h"

#include <opencv2/imgproc.hpp>

namespace kivrano {

bool PersonSegmentationAvailable()
{
    return CatchAtEntry(false, [] {
        return ModelLease(LearnedModel::SelfieSegmentation).Net() != nullptr;
    });
}

bool ProbabilityOf(const cv::Mat& colour, std::vector<float>& probability, int& size)
{
    probability.clear();
    size = 0;
    if (colour.empty())
        return false;
    ModelLease lease(LearnedModel::SelfieSegmentation);
    cv::dnn::Net* net = lease.Net();
    if (!net)
        return false;
    const LearnedModelInfo& info = ModelInfo(LearnedModel::SelfieSegmentation);
    // The whole photo stretched to the model's square, as the model was trained.
    cv::Mat input;
    cv::resize(colour, input, cv::Size(info.width, info.height), 0, 0, cv::INTER_AREA);
    const std::vector<cv::Mat> outputs =
        RunModel(*net, LearnedModel::SelfieSegmentation, InputBlob(input));
    if (info.width != info.height || outputs.empty() ||
        outputs[0].total() != std::size_t(info.width) * info.height)
        return false;
    const float* values = outputs[0].ptr<float>();
    probability.assign(values, values + outputs[0].total());
    size = info.width;
    return true;
}

bool PersonProbability(const CPicture& picture, std::vector<float>& probability, int& size)
{
    probability.clear();
    size = 0;
    if (picture.IsEmpty())
        return false;
    // Reduced first (by a whole factor, cheaply) when the photo is large.
    return ProbabilityOf(WorkingColour(PictureColour(picture), 4 * 256), probability, size);
}

bool MatteOfWorking(const cv::Mat& colour, PersonMatte& matte)
{
    matte = {};
    std::vector<float> probability;
    int size = 0;
    return ProbabilityOf(colour, probability, size) &&
           RefineWorking(colour, probability, size, size, matte);
}

}  // namespace kivrano
