// The frontal-face detector: OpenCV's cascade classifier with the Haar model of the opencv-data
// package, found at run time. Each thread loads its own classifier once, because a classifier
// must not be used by two threads at the same time.
#include "face/face.h"
#include "face/face_analysis.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kivrano {

namespace {

constexpr const char* kFaceModel = "haarcascade_frontalface_default.xml";

// Folders where Debian's opencv-data and hand-built OpenCVs put the Haar cascades.
constexpr const char* kModelFolders[] = {
    "/usr/share/opencv4/haarcascades",
    "/usr/share/opencv/haarcascades",
    "/usr/local/share/opencv4/haarcascades",
    "/usr/local/share/opencv/haarcascades",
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
constexpr int kDetectLongSide = 360;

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

std::optional<cv::Rect2d> DetectLargestFace(const cv::Mat& grey)
{
    cv::CascadeClassifier* classifier = ThreadClassifier();
    if (classifier == nullptr || grey.empty())
        return std::nullopt;
    const double scale = std::min(1.0, double(kDetectLongSide) / std::max(grey.cols, grey.rows));
    cv::Mat small;
    cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
    cv::equalizeHist(small, small);
    const int minSide = std::max(20, std::min(small.cols, small.rows) / 8);
    std::vector<cv::Rect> faces;
    classifier->detectMultiScale(small, faces, 1.08, 4, 0, cv::Size(minSide, minSide));
    if (faces.empty())
        return std::nullopt;
    const cv::Rect* largest = &faces.front();
    for (const cv::Rect& face : faces) {
        if (face.area() > largest->area())
            largest = &face;
    }
    return cv::Rect2d(largest->x / scale, largest->y / scale, largest->width / scale,
                      largest->height / scale);
}

}  // namespace face_detail

}  // namespace kivrano
