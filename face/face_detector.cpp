// The frontal-face detector: OpenCV's cascade classifier with the improved LBP frontal-face model
// of the opencv-data package (BSD licence, KU Leuven EAVISE), found at run time. LBP features
// are integers and make the search about twice as fast as the Haar model at the same accuracy
// of the box. Each thread loads its own classifier once, because a classifier
// must not be used by two threads at the same time.
#include "face/face.h"
#include "face/face_analysis.h"

#include <cstdlib>
#include <filesystem>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <vector>

namespace kivrano {

namespace {

constexpr const char* kFaceModel = "lbpcascade_frontalface_improved.xml";

// Folders where Debian's opencv-data and hand-built OpenCVs put the LBP cascades.
constexpr const char* kModelFolders[] = {
    "/usr/share/opencv4/lbpcascades",
    "/usr/share/opencv/lbpcascades",
    "/usr/local/share/opencv4/lbpcascades",
    "/usr/local/share/opencv/lbpcascades",
};

bool HoldsModel(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_regular_file(folder / kFaceModel, error);
}

}  // namespace

std::string FaceModelFolder()
{
    if (const char* chosen = std::getenv("KIVRANO_FACE_MODELS"); chosen != nullptr)
        return HoldsModel(chosen) ? std::string(chosen) : std::string();
    for (const char* folder : kModelFolders) {
        if (HoldsModel(folder))
            return folder;
    }
    return {};
}

namespace face_detail {

namespace {

// The search runs on a copy of this long side: faces of a passport photo are large, and the
// detector's time grows with the pixel count.
constexpr int kDetectLongSide = 240;
constexpr double kTurnedShare = 0.8;  // the turned searches run at this share of that size

cv::CascadeClassifier* ThreadClassifier()
{
    thread_local cv::CascadeClassifier classifier;
    thread_local bool tried = false;
    if (!tried) {
        tried = true;
        const std::string folder = FaceModelFolder();
        try {
            if (!folder.empty())
                classifier.load((std::filesystem::path(folder) / kFaceModel).string());
        } catch (const cv::Exception&) {
            // A damaged model file: no detector, no face.
        }
    }
    return classifier.empty() ? nullptr : &classifier;
}

}  // namespace

DetectorPicture PrepareForDetector(const cv::Mat& grey)
{
    DetectorPicture picture;
    if (grey.empty())
        return picture;
    picture.scale = std::min(1.0, double(kDetectLongSide) / std::max(grey.cols, grey.rows));
    cv::resize(grey, picture.small, cv::Size(), picture.scale, picture.scale, cv::INTER_AREA);
    cv::equalizeHist(picture.small, picture.small);
    return picture;
}

std::optional<cv::Rect2d> DetectLargestFace(const DetectorPicture& picture, double degrees)
{
    cv::CascadeClassifier* classifier = ThreadClassifier();
    if (classifier == nullptr || picture.small.empty())
        return std::nullopt;
    cv::Mat small = picture.small;
    double s = picture.scale;
    if (degrees != 0) {
        // Turned searches run on a smaller copy still: they look for large tilted heads only.
        cv::Mat smaller;
        cv::resize(picture.small, smaller, cv::Size(), kTurnedShare, kTurnedShare, cv::INTER_AREA);
        s *= double(smaller.cols) / picture.small.cols;
        const cv::Point2f centre(smaller.cols / 2.0f, smaller.rows / 2.0f);
        const cv::Mat turn =
            cv::getRotationMatrix2D(centre, -degrees, 1.0);  // OpenCV: counter-clockwise
        cv::warpAffine(smaller, small, turn, smaller.size(), cv::INTER_LINEAR,
                       cv::BORDER_REPLICATE);
    }
    const int minSide = std::max(24, std::min(small.cols, small.rows) / 7);
    std::vector<cv::Rect> faces;
    // The turned searches step the window size more coarsely: they only run when the upright one
    // found nothing, mostly on photos without a face, where their time is pure cost.
    const double step = degrees == 0 ? 1.1 : 1.2;
    classifier->detectMultiScale(small, faces, step, 3, 0, cv::Size(minSide, minSide));
    if (faces.empty())
        return std::nullopt;
    const cv::Rect* largest = &faces.front();
    for (const cv::Rect& face : faces) {
        if (face.area() > largest->area())
            largest = &face;
    }
    return cv::Rect2d(largest->x / s, largest->y / s, largest->width / s, largest->height / s);
}

}  // namespace face_detail

}  // namespace kivrano
