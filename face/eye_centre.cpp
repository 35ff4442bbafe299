// Eye centres by intensity gradients: the iris is a dark disc, so the gradients on its edge
// point away from its centre. Every place in the eye region is scored by how well the
// displacements to the strong gradients line up with them, weighted by its darkness (pupils are
// dark, eyebrow ends and skin folds are not) and by its nearness to where the face box puts the
// eye. The region is resampled to a fixed width first, so the work is the same for every photo.
#include "face/face_analysis.h"

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace kivrano::face_detail {

namespace {

constexpr int kRegionWidth = 36;  // eye regions are analysed at this width

struct Gradient {
    float x, y;    // position in the resampled region
    float gx, gy;  // unit gradient
};

std::vector<Gradient> StrongGradients(const cv::Mat& eye)
{
    cv::Mat gx, gy, magnitude;
    cv::Sobel(eye, gx, CV_32F, 1, 0, 3);
    cv::Sobel(eye, gy, CV_32F, 0, 1, 3);
    cv::magnitude(gx, gy, magnitude);
    cv::Scalar mean, deviation;
    cv::meanStdDev(magnitude, mean, deviation);
    const double threshold = mean[0] + 0.3 * deviation[0];
    std::vector<Gradient> strong;
    for (int y = 1; y + 1 < eye.rows; ++y) {
        for (int x = 1; x + 1 < eye.cols; ++x) {
            const float m = magnitude.at<float>(y, x);
            if (m > threshold && m > 0)
                strong.push_back(
                    {float(x), float(y), gx.at<float>(y, x) / m, gy.at<float>(y, x) / m});
        }
    }
    return strong;
}

// How well the gradients point away from (cx, cy): the mean squared cosine of the outward ones.
double Alignment(const std::vector<Gradient>& gradients, float cx, float cy)
{
    double sum = 0;
    for (const Gradient& g : gradients) {
        const float dx = g.x - cx;
        const float dy = g.y - cy;
        const float length2 = dx * dx + dy * dy;
        if (length2 == 0)
            continue;
        const float dot = dx * g.gx + dy * g.gy;
        if (dot > 0)
            sum += double(dot) * dot / length2;
    }
    return sum;
}

}  // namespace

cv::Point2d EyeCentre(const cv::Mat& grey, const cv::Rect& wanted, const cv::Point2d& expected)
{
    const cv::Rect region = wanted & cv::Rect(0, 0, grey.cols, grey.rows);
    if (region.width < 4 || region.height < 4)
        return expected;
    const double scale = double(kRegionWidth) / region.width;
    cv::Mat eye;
    cv::resize(grey(region), eye, cv::Size(), scale, scale,
               scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    if (eye.rows < 4)
        return expected;
    cv::GaussianBlur(eye, eye, cv::Size(3, 3), 0);
    const std::vector<Gradient> gradients = StrongGradients(eye);
    cv::Mat darkness;
    cv::GaussianBlur(eye, darkness, cv::Size(0, 0), 2.0);

    const double ex = (expected.x - region.x) * scale;
    const double ey = (expected.y - region.y) * scale;
    const double spread2 = 2 * std::pow(0.3 * kRegionWidth, 2);
    double best = -1;
    cv::Point found{static_cast<int>(ex), static_cast<int>(ey)};
    for (int y = 0; y < eye.rows; ++y) {
        for (int x = 0; x < eye.cols; ++x) {
            const double near = std::exp(-((x - ex) * (x - ex) + (y - ey) * (y - ey)) / spread2);
            const double score = Alignment(gradients, float(x), float(y)) *
                                 (255 - darkness.at<std::uint8_t>(y, x)) * near;
            if (score > best) {
                best = score;
                found = {x, y};
            }
        }
    }
    return {region.x + (found.x + 0.5) / scale, region.y + (found.y + 0.5) / scale};
}

}  // namespace kivrano::face_detail
