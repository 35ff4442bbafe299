// The guided filter (see guided_filter.h).
#include "face/guided_filter.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace kivrano {

cv::Mat GuidedFilter(const cv::Mat& guide, const cv::Mat& input, int radius, double epsilon)
{
    const cv::Size box(2 * std::max(radius, 1) + 1, 2 * std::max(radius, 1) + 1);
    const auto mean = [&box](const cv::Mat& m) {
        cv::Mat out;
        cv::boxFilter(m, out, CV_32F, box, cv::Point(-1, -1), true, cv::BORDER_REFLECT);
        return out;
    };
    cv::Mat i;
    guide.convertTo(i, CV_32F, 1.0 / 255);
    const cv::Mat meanI = mean(i);
    const cv::Mat meanP = mean(input);
    const cv::Mat varianceI = mean(i.mul(i)) - meanI.mul(meanI);
    const cv::Mat covarianceIP = mean(i.mul(input)) - meanI.mul(meanP);
    const cv::Mat a = covarianceIP / (varianceI + epsilon);
    const cv::Mat b = meanP - a.mul(meanI);
    return mean(a).mul(i) + mean(b);
}

}  // namespace kivrano
