// The steps of the face search on OpenCV images, shared by the files of face/ and hidden from
// the library's users (face.h has no OpenCV types). Every step works on the reduced picture.
#pragma once

#include <opencv2/core.hpp>
#include <optional>

namespace kivrano::face_detail {

// The grey picture reduced and evened out (histogram equalisation) for the detector.
struct DetectorPicture {
    cv::Mat small;
    double scale = 1;  // small's pixels per pixel of the grey picture
};
DetectorPicture PrepareForDetector(const cv::Mat& grey);

// The largest face the frontal-face detector finds in the detector picture turned by `degrees`
// (clockwise on screen) about its centre. The box is in pixels of the grey picture turned the
// same way about its own centre; none when there is no face or no detector model.
std::optional<cv::Rect2d> DetectLargestFace(const DetectorPicture& picture, double degrees);

// The centre of the iris in `region` of the grey picture (the darkest round structure that the
// intensity gradients point at), in the picture's pixels. `expected` is where the face box puts
// the eye; the search prefers places near it.
cv::Point2d EyeCentre(const cv::Mat& grey, const cv::Rect& region, const cv::Point2d& expected);

struct HeadOutline {
    cv::Point2d chin;
    cv::Point2d crown;
};

// Chin and crown from the eye centres: the chin where the face's lower edge lies near the
// distance that faces have below the eyes, the crown where the head (hair included) meets the
// plain background above it, or at the usual height when the background is not plain.
HeadOutline FindHeadOutline(const cv::Mat& colour, const cv::Mat& grey, const cv::Point2d& leftEye,
                            const cv::Point2d& rightEye);

}  // namespace kivrano::face_detail
