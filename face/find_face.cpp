// FindFace: the detector's face box, the eye centres inside it, then chin and crown. A face the
// detector misses upright is looked for again in the picture turned by about 20 degrees either
// way, so strongly tilted heads are found too; points found in a turned picture are turned back.
#include "face/face.h"
#include "face/face_analysis.h"
#include "image/picture.h"

#include <cmath>
#include <new>
#include <numbers>
#include <opencv2/imgproc.hpp>

namespace kivrano {

namespace face_detail {
namespace {

constexpr double kTurnsToTry[] = {0.0, 20.0, -20.0};  // degrees, clockwise on screen

// Where the eyes sit in the detector's box, as shares of its width and height.
constexpr double kEyeAcross = 0.23;
constexpr double kEyeDown = 0.22;
constexpr double kEyeRegionWidth = 0.40;   // each eye is looked for in a region this wide
constexpr double kEyeRegionHeight = 0.36;  // ... and this high, centred where the box puts it

cv::Point2d Mix(const cv::Rect2d& box, double across, double down)
{
    return {box.x + across * box.width, box.y + down * box.height};
}

cv::Rect EyeRegion(const cv::Rect2d& box, double across)
{
    return cv::Rect(
        cv::Point(Mix(box, across - kEyeRegionWidth / 2, kEyeDown - kEyeRegionHeight / 2)),
        cv::Point(Mix(box, across + kEyeRegionWidth / 2, kEyeDown + kEyeRegionHeight / 2)));
}

// Eye centres found in the regions, or where the box puts them when the two found disagree with
// the shape of a face (too close, too far apart or too far out of level).
void PlaceEyes(const cv::Mat& grey, const cv::Rect2d& box, cv::Point2d& left, cv::Point2d& right)
{
    const cv::Point2d expectedLeft = Mix(box, kEyeAcross, kEyeDown);
    const cv::Point2d expectedRight = Mix(box, 1 - kEyeAcross, kEyeDown);
    left = EyeCentre(grey, EyeRegion(box, kEyeAcross), expectedLeft);
    right = EyeCentre(grey, EyeRegion(box, 1 - kEyeAcross), expectedRight);
    const cv::Point2d between = right - left;
    const double distance = cv::norm(between);
    if (distance < 0.35 * box.width || distance > 0.75 * box.width ||
        std::abs(between.y) > 0.35 * distance) {
        left = expectedLeft;
        right = expectedRight;
    }
}

FacePoint ToFacePoint(const cv::Point2d& p, const cv::Mat& back)
{
    return {back.at<double>(0, 0) * p.x + back.at<double>(0, 1) * p.y + back.at<double>(0, 2),
            back.at<double>(1, 0) * p.x + back.at<double>(1, 1) * p.y + back.at<double>(1, 2)};
}

// Looks for the face in the pictures turned by `degrees`. Only the detector's small picture is
// turned until a face is found; `back` maps the turned picture's pixels to the unturned ones.
FaceFeatures FindTurned(const cv::Mat& colour, const cv::Mat& grey, const DetectorPicture& detector,
                        double degrees)
{
    FaceFeatures face;
    const std::optional<cv::Rect2d> box = DetectLargestFace(detector, degrees);
    if (!box)
        return face;
    cv::Mat turnedColour = colour, turnedGrey = grey;
    cv::Mat back = (cv::Mat_<double>(2, 3) << 1, 0, 0, 0, 1, 0);
    if (degrees != 0) {
        const cv::Point2f centre(colour.cols / 2.0f, colour.rows / 2.0f);
        const cv::Mat turn =
            cv::getRotationMatrix2D(centre, -degrees, 1.0);  // OpenCV: counter-clockwise
        cv::warpAffine(colour, turnedColour, turn, colour.size(), cv::INTER_LINEAR,
                       cv::BORDER_REPLICATE);
        cv::warpAffine(grey, turnedGrey, turn, grey.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        cv::invertAffineTransform(turn, back);
    }
    cv::Point2d left, right;
    PlaceEyes(turnedGrey, *box, left, right);
    const HeadOutline outline = FindHeadOutline(turnedColour, turnedGrey, left, right);
    face.found = true;
    face.leftEye = ToFacePoint(left, back);
    face.rightEye = ToFacePoint(right, back);
    face.chin = ToFacePoint(outline.chin, back);
    face.crown = ToFacePoint(outline.crown, back);
    // The box of a turned search is the unturned box around its four corners.
    const FacePoint corners[] = {ToFacePoint(box->tl(), back), ToFacePoint(box->br(), back),
                                 ToFacePoint({box->x, box->y + box->height}, back),
                                 ToFacePoint({box->x + box->width, box->y}, back)};
    face.box = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const FacePoint& c : corners) {
        face.box = {std::min(face.box.left, c.x), std::min(face.box.top, c.y),
                    std::max(face.box.right, c.x), std::max(face.box.bottom, c.y)};
    }
    if (face.leftEye.x > face.rightEye.x)
        std::swap(face.leftEye, face.rightEye);
    face.roll = std::atan2(face.rightEye.y - face.leftEye.y, face.rightEye.x - face.leftEye.x) *
                180 / std::numbers::pi;
    return face;
}

}  // namespace
}  // namespace face_detail

FaceFeatures FindFace(const CPicture& picture)
{
    if (picture.IsEmpty() || FaceModelFolder().empty())
        return {};
    try {
        const cv::Mat whole(picture.Height(), picture.Width(), CV_8UC3,
                            const_cast<std::uint8_t*>(picture.PixelAddress(0, 0)),
                            picture.Stride());
        const double scale =
            std::min(1.0, double(kFaceLongSide) / std::max(picture.Width(), picture.Height()));
        cv::Mat colour, grey;
        if (scale < 1)
            cv::resize(whole, colour, cv::Size(), scale, scale, cv::INTER_AREA);
        else
            colour = whole;
        cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
        const face_detail::DetectorPicture detector = face_detail::PrepareForDetector(grey);
        for (double degrees : face_detail::kTurnsToTry) {
            const FaceFeatures face = face_detail::FindTurned(colour, grey, detector, degrees);
            if (face.found)
                return ScaleFace(face, 1 / scale, 1 / scale);
        }
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

FaceFeatures ScaleFace(const FaceFeatures& face, double scaleX, double scaleY)
{
    FaceFeatures scaled = face;
    for (FacePoint* p : {&scaled.leftEye, &scaled.rightEye, &scaled.chin, &scaled.crown}) {
        p->x *= scaleX;
        p->y *= scaleY;
    }
    scaled.box = {face.box.left * scaleX, face.box.top * scaleY, face.box.right * scaleX,
                  face.box.bottom * scaleY};
    return scaled;
}

PhotoFace FindFaceInReduced(const CPicture& picture, int photoWidth, int photoHeight,
                            int quarterTurns)
{
    PhotoFace result;
    if (quarterTurns < 0 || quarterTurns > 3)
        return result;
    CPicture turned;
    if (quarterTurns != 0 &&
        (turned.CopyFrom(picture) != 0 || turned.RotateQuarter(quarterTurns) != 0))
        return result;
    const CPicture& searched = quarterTurns != 0 ? turned : picture;
    result.loaded = true;
    result.width = quarterTurns % 2 ? photoHeight : photoWidth;
    result.height = quarterTurns % 2 ? photoWidth : photoHeight;
    const FaceFeatures face = FindFace(searched);
    if (face.found)
        result.face = ScaleFace(face, double(result.width) / searched.Width(),
                                double(result.height) / searched.Height());
    return result;
}

PhotoFace FindFaceInPhoto(const std::string& fileName, int quarterTurns)
{
    CPicture picture;
    int width = 0, height = 0;
    if (quarterTurns < 0 || quarterTurns > 3 ||
        picture.LoadReduced(fileName, kFaceLongSide, width, height) != 0)
        return {};
    return FindFaceInReduced(picture, width, height, quarterTurns);
}

}  // namespace kivrano
