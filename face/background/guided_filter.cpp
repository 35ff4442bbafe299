// The guided filter (see guided_filter.h).
#include "face/background/guided_filter.h"

#include <algorithm>
#include <cstdint>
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
    // The four planes to average (guide I, input p, I * I, I * p) as one picture of four
    // channels, so one box filter runs over them; then the coefficients a and b as two.
    const float scale = 1.f / 255;
    cv::Mat planes(guide.size(), CV_32FC4);
    for (int y = 0; y < guide.rows; ++y) {
        const std::uint8_t* g = guide.ptr<std::uint8_t>(y);
        const float* p = input.ptr<float>(y);
        cv::Vec4f* out = planes.ptr<cv::Vec4f>(y);
        for (int x = 0; x < guide.cols; ++x) {
            const float i = g[x] * scale;
            out[x] = cv::Vec4f(i, p[x], i * i, i * p[x]);
        }
    }
    const cv::Mat means = mean(planes);
    const float e = static_cast<float>(epsilon);
    cv::Mat coefficients(guide.size(), CV_32FC2);
    for (int y = 0; y < guide.rows; ++y) {
        const cv::Vec4f* m = means.ptr<cv::Vec4f>(y);
        cv::Vec2f* out = coefficients.ptr<cv::Vec2f>(y);
        for (int x = 0; x < guide.cols; ++x) {
            const float variance = m[x][2] - m[x][0] * m[x][0];
            const float covariance = m[x][3] - m[x][0] * m[x][1];
            const float a = covariance / (variance + e);
            out[x] = cv::Vec2f(a, m[x][1] - a * m[x][0]);
        }
    }
    const cv::Mat meanCoefficients = mean(coefficients);
    cv::Mat result(guide.size(), CV_32F);
    for (int y = 0; y < guide.rows; ++y) {
        const std::uint8_t* g = guide.ptr<std::uint8_t>(y);
        const cv::Vec2f* m = meanCoefficients.ptr<cv::Vec2f>(y);
        float* out = result.ptr<float>(y);
        for (int x = 0; x < guide.cols; ++x)
            out[x] = m[x][0] * (g[x] * scale) + m[x][1];
    }
    return result;
}

}  // namespace kivrano
