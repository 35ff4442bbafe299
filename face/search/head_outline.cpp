// The top of the hair above the face the mesh found. Along the face's centre line, from well
// above any head down to the top of the forehead, a narrow band across the line is followed row
// by row; the hair's top is the first row, coming from above, whose colour differs clearly from
// the rows just above it. Comparing with the rows just above, not with a fixed background
// colour, keeps a background that brightens towards the middle of the photo (a lit backdrop)
// from counting as hair.
#include "face/search/face_analysis.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace kivrano::face_detail {

namespace {

constexpr double kSearchFarthest = 3.2;  // the search starts this far above the pupils
constexpr double kBandHalfWidth = 0.15;  // the band across the centre line, each side
constexpr double kEdgeGap = 0.08;        // rows compared: this far apart
constexpr double kMinEdge = 18;          // grey levels (largest of the three colours)
constexpr double kEdgeShareOfStrongest = 0.45;
constexpr double kCutHead = 40;  // grey levels from the corners' background: still the head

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

// Mean colour of the band across the centre line `upward` pixels above the eye line; none when
// part of the band lies outside the picture.
std::optional<cv::Vec3d> BandColour(const cv::Mat& colour, const FaceAxes& axes, double upward)
{
    const double halfWidth = kBandHalfWidth * axes.eyeDistance;
    cv::Vec3d sum(0, 0, 0);
    int count = 0;
    for (double s = -halfWidth; s <= halfWidth; s += 1.0) {
        const cv::Point2d p = axes.At(-upward, s);
        if (!Inside(colour, p))
            return std::nullopt;
        const cv::Vec3b pixel = colour.at<cv::Vec3b>(int(p.y), int(p.x));
        sum += cv::Vec3d(pixel[0], pixel[1], pixel[2]);
        ++count;
    }
    return sum * (1.0 / std::max(count, 1));
}

double Difference(const cv::Vec3d& a, const cv::Vec3d& b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Mean colour of the picture's two top corners, where the background is.
cv::Vec3d TopCorners(const cv::Mat& colour)
{
    const int w = std::max(1, colour.cols / 20), h = std::max(1, colour.rows / 20);
    const cv::Scalar left = cv::mean(colour(cv::Rect(0, 0, w, h)));
    const cv::Scalar right = cv::mean(colour(cv::Rect(colour.cols - w, 0, w, h)));
    return {(left[0] + right[0]) / 2, (left[1] + right[1]) / 2, (left[2] + right[2]) / 2};
}

}  // namespace

HeadOutline FindHeadOutline(const cv::Mat& colour, const cv::Point2d& leftEye,
                            const cv::Point2d& rightEye, const cv::Point2d& forehead)
{
    FaceAxes axes;
    axes.middle = (leftEye + rightEye) * 0.5;
    axes.eyeDistance = std::max(1.0, cv::norm(rightEye - leftEye));
    axes.along = (rightEye - leftEye) * (1.0 / axes.eyeDistance);
    axes.down = cv::Point2d(-axes.along.y, axes.along.x);
    const double d = axes.eyeDistance;
    HeadOutline outline;

    // The band's colour from the forehead's top (nearest) up to the search's start (farthest).
    const int nearest = std::max(1, int((axes.middle - forehead).dot(-axes.down)));
    const int farthest = int(kSearchFarthest * d);
    const int gap = std::max(2, int(kEdgeGap * d));
    std::vector<cv::Vec3d> band;
    for (int t = nearest; t <= farthest; ++t) {
        const std::optional<cv::Vec3d> c = BandColour(colour, axes, t);
        if (!c)
            break;  // the picture's edge: rows beyond it are unknown
        band.push_back(*c);
    }
    if (nearest + int(band.size()) <= farthest)
        outline.pictureEdge = axes.At(-double(nearest + int(band.size())), 0);
    if (int(band.size()) <= gap)
        return outline;
    // A search cut short by the picture's edge on rows unlike the background of the picture's top
    // corners: the head reaches beyond the edge, and any edge below is inside the head.
    if (outline.pictureEdge && Difference(band.back(), TopCorners(colour)) > kCutHead)
        return outline;
    // edge[i]: how much the row nearest + i differs from the row `gap` further up.
    std::vector<double> edge(band.size() - std::size_t(gap));
    double strongest = 0;
    for (std::size_t i = 0; i < edge.size(); ++i) {
        edge[i] = Difference(band[i], band[i + std::size_t(gap)]);
        strongest = std::max(strongest, edge[i]);
    }
    const double wanted = std::max(kMinEdge, kEdgeShareOfStrongest * strongest);
    std::size_t i = edge.size();
    while (i > 0 && edge[i - 1] < wanted)
        --i;
    // An edge in the top rows the search could see of a head reaching the picture's edge may be
    // anything on the head: its top lies beyond that edge.
    if (i == 0 || (outline.pictureEdge && i + 2 * std::size_t(gap) > edge.size()))
        return outline;
    outline.hairTop = axes.At(-(nearest + double(i - 1) + gap / 2.0), 0);
    return outline;
}

}  // namespace kivrano::face_detail
