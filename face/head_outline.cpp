// Chin and crown from the eye centres. Faces keep their proportions: measured from the line
// through the pupils, the chin lies about 1.8 and the top of the skull about 1.75 inter-eye
// distances away. Those are the starting estimates; the picture then decides where it can:
// - the chin is the strongest fall from the lit chin to the shadow under it along the face's
//   centre line, looked for near the estimate;
// - the crown is where the head, hair included, gives way to the plain background above it.
#include "face/face_analysis.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace kivrano::face_detail {

namespace {

constexpr double kChinBelowEyes = 1.8;    // inter-eye distances from the pupil line to the chin
constexpr double kCrownAboveEyes = 1.75;  // ... and to the top of the head
constexpr double kChinSearchFrom = 1.4;   // the chin edge is looked for in this range
constexpr double kChinSearchTo = 2.2;
// How far from 1.8 distances an edge may lie and still win, as the spread of a bell curve over
// the edges' strength: a tight spread, so that the fold of a chin or a beard's edge above the
// jaw does not outweigh the chin's own edge near where faces put it.
constexpr double kChinSpread = 0.12;
constexpr double kMinChinStep = 6.0;   // grey levels a chin edge falls by at least
constexpr double kCrownNearest = 1.1;  // a crown found outside this range is not believed
constexpr double kCrownFarthest = 3.0;

// The face's own axes: `along` the eye line to the right, `down` at right angles to it.
struct FaceAxes {
    cv::Point2d middle;
    cv::Point2d along;
    cv::Point2d down;
    double eyeDistance;

    cv::Point2d At(double downward, double sideways) const
    {
        return middle + down * downward + along * sideways;
    }
};

bool Inside(const cv::Mat& picture, const cv::Point2d& p)
{
    return p.x >= 0 && p.y >= 0 && p.x < picture.cols && p.y < picture.rows;
}

// Mean grey of the band across the face at `downward` (pixels below the eye line); -1 outside.
double BandGrey(const cv::Mat& grey, const FaceAxes& axes, double downward, double halfWidth)
{
    double sum = 0;
    int count = 0;
    for (double s = -halfWidth; s <= halfWidth; s += 1.0) {
        const cv::Point2d p = axes.At(downward, s);
        if (!Inside(grey, p))
            continue;
        sum += grey.at<std::uint8_t>(int(p.y), int(p.x));
        ++count;
    }
    return count == 0 ? -1 : sum / count;
}

double FindChinDistance(const cv::Mat& grey, const FaceAxes& axes)
{
    const double d = axes.eyeDistance;
    const double estimate = kChinBelowEyes * d;
    const int from = int(kChinSearchFrom * d);
    const int to = int(kChinSearchTo * d);
    const int step = std::max(2, int(0.03 * d));  // the fall is measured over this distance
    std::vector<double> profile;
    for (int t = from - step; t <= to + step; ++t)
        profile.push_back(BandGrey(grey, axes, t, 0.2 * d));
    double bestScore = 0;
    double best = estimate;
    for (int t = from; t <= to; ++t) {
        const double above = profile[std::size_t(t - from)];
        const double below = profile[std::size_t(t - from + 2 * step)];
        if (above < 0 || below < 0)
            continue;
        const double fall = above - below;
        if (fall < kMinChinStep)
            continue;
        const double offset = (t - estimate) / (kChinSpread * d);
        const double score = fall * std::exp(-offset * offset / 2);
        if (score > bestScore) {
            bestScore = score;
            best = t;
        }
    }
    return best;
}

// The background colour when the two top corners of the picture agree on a plain one.
std::optional<cv::Vec3d> PlainBackground(const cv::Mat& colour)
{
    const int w = std::max(2, colour.cols / 20);
    const int h = std::max(2, colour.rows / 20);
    cv::Scalar meanLeft, deviationLeft, meanRight, deviationRight;
    cv::meanStdDev(colour(cv::Rect(0, 0, w, h)), meanLeft, deviationLeft);
    cv::meanStdDev(colour(cv::Rect(colour.cols - w, 0, w, h)), meanRight, deviationRight);
    double apart = 0, rough = 0;
    for (int c = 0; c < 3; ++c) {
        apart = std::max(apart, std::abs(meanLeft[c] - meanRight[c]));
        rough = std::max({rough, deviationLeft[c], deviationRight[c]});
    }
    if (apart > 20 || rough > 12)
        return std::nullopt;
    return cv::Vec3d((meanLeft[0] + meanRight[0]) / 2, (meanLeft[1] + meanRight[1]) / 2,
                     (meanLeft[2] + meanRight[2]) / 2);
}

// Share of the band across the head at `upward` (pixels above the eye line) that is not
// background; -1 when the band lies wholly outside the picture.
double HeadShare(const cv::Mat& colour, const FaceAxes& axes, double upward,
                 const cv::Vec3d& background)
{
    int head = 0, count = 0;
    const double halfWidth = 0.35 * axes.eyeDistance;
    for (double s = -halfWidth; s <= halfWidth; s += 1.0) {
        const cv::Point2d p = axes.At(-upward, s);
        if (!Inside(colour, p))
            continue;
        const cv::Vec3b pixel = colour.at<cv::Vec3b>(int(p.y), int(p.x));
        double difference = 0;
        for (int c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(pixel[c] - background[c]));
        head += difference > 28;
        ++count;
    }
    return count == 0 ? -1 : double(head) / count;
}

double FindCrownDistance(const cv::Mat& colour, const FaceAxes& axes)
{
    const double d = axes.eyeDistance;
    const double estimate = kCrownAboveEyes * d;
    const std::optional<cv::Vec3d> background = PlainBackground(colour);
    if (!background)
        return estimate;
    const int run = std::max(3, int(0.06 * d));  // background rows needed to end the head
    int clear = 0;
    for (int t = int(kCrownNearest * d); t <= int(kCrownFarthest * d); ++t) {
        const double share = HeadShare(colour, axes, t, *background);
        if (share < 0)  // the head reaches beyond the picture's edge
            return std::max(double(t), estimate);
        clear = share < 0.1 ? clear + 1 : 0;
        if (clear == run)
            return t - run + 1;
    }
    return estimate;
}

}  // namespace

HeadOutline FindHeadOutline(const cv::Mat& colour, const cv::Mat& grey, const cv::Point2d& leftEye,
                            const cv::Point2d& rightEye)
{
    FaceAxes axes;
    axes.middle = (leftEye + rightEye) * 0.5;
    axes.eyeDistance = std::max(1.0, cv::norm(rightEye - leftEye));
    axes.along = (rightEye - leftEye) * (1.0 / axes.eyeDistance);
    axes.down = cv::Point2d(-axes.along.y, axes.along.x);
    HeadOutline outline;
    outline.chin = axes.At(FindChinDistance(grey, axes), 0);
    outline.crown = axes.At(-FindCrownDistance(colour, axes), 0);
    return outline;
}

}  // namespace kivrano::face_detail
