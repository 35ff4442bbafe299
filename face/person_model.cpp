// Running the selfie-segmentation model on a picture (see background_replace.h).
#include "face/background_replace.h"
#include "face/models/model_input.h"
#include "face/models/model_lease.h"
#include "face/person_segmentation.h"
#include "image/picture.h"

#include <opencv2/imgproc.hpp>

namespace kivrano {

bool PersonSegmentationAvailable()
{
    return ModelLease(LearnedModel::SelfieSegmentation).Net() != nullptr;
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
    try {
        const LearnedModelInfo& info = ModelInfo(LearnedModel::SelfieSegmentation);
        // The whole photo stretched to the model's square, as the model was trained.
        cv::Mat input;
        cv::resize(colour, input, cv::Size(info.width, info.height), 0, 0, cv::INTER_AREA);
        const cv::Mat blob = InputBlob(input);
        const std::vector<cv::Mat> outputs = RunModel(*net, LearnedModel::SelfieSegmentation, blob);
        if (info.width != info.height || outputs.empty() ||
            outputs[0].total() != std::size_t(info.width) * info.height)
            return false;
        const float* values = outputs[0].ptr<float>();
        probability.assign(values, values + outputs[0].total());
        size = info.width;
        return true;
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    probability.clear();
    return false;
}

bool PersonProbability(const CPicture& picture, std::vector<float>& probability, int& size)
{
    probability.clear();
    size = 0;
    if (picture.IsEmpty())
        return false;
    try {
        // Reduced first (by a whole factor, cheaply) when the photo is large.
        return ProbabilityOf(WorkingColour(PictureColour(picture), 4 * 256), probability, size);
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}

bool ComputeMatteOf(const cv::Mat& whole, PersonMatte& matte, int longSide)
{
    return MatteOfWorking(WorkingColour(whole, longSide), matte);
}

bool MatteOfWorking(const cv::Mat& colour, PersonMatte& matte)
{
    matte = {};
    std::vector<float> probability;
    int size = 0;
    return ProbabilityOf(colour, probability, size) &&
           RefineWorking(colour, probability, size, size, matte);
}

bool ComputePersonMatte(const CPicture& picture, PersonMatte& matte, int longSide)
{
    matte = {};
    if (picture.IsEmpty())
        return false;
    try {
        return ComputeMatteOf(PictureColour(picture), matte, longSide);
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}

}  // namespace kivrano
