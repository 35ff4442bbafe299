// The bridge from pictures to the networks' inputs and the sigmoid (see model_input.h).
#include "face/models/model_input.h"

#include "face/models/entry_guard.h"
#include "image/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <opencv2/dnn.hpp>

namespace kivrano {

cv::Mat PictureColour(const CPicture& picture)
{
    if (picture.IsEmpty())
        return cv::Mat();
    return CatchAtEntry(cv::Mat(), [&picture] {
        return cv::Mat(picture.Height(), picture.Width(), CV_8UC3,
                       const_cast<std::uint8_t*>(picture.PixelAddress(0, 0)), picture.Stride());
    });
}

cv::Mat InputBlob(const cv::Mat& bgr)
{
    if (bgr.empty())
        return cv::Mat();
    return CatchAtEntry(cv::Mat(), [&bgr] {
        return cv::dnn::blobFromImage(bgr, 1.0 / 255, bgr.size(), cv::Scalar(), true, false,
                                      CV_32F);
    });
}

double Sigmoid(double logit)
{
    return 1 / (1 + std::exp(-std::clamp(logit, -100.0, 100.0)));
}

}  // namespace kivrano
