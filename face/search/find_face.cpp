// FindFace: the learned detector finds the face, the face mesh places its points in a square
// around the detector's box, and a second mesh run in a square framed by the first run's eyes
// and chin gives the points used. The crown is estimated above the mesh's forehead from the top
// of the hair the picture shows.
//
// The second framing matters most: the mesh is most accurate on a square centred a quarter of
// the way from the eyes' midpoint down to the chin, 2.2 eye-to-chin distances wide and turned
// so that the eyes are level, the framing it was trained on. A chin the two runs disagree on,
// an unsure mesh, a small face or a strongly turned head make the chin unsure. The crown is the
// top of the skull: under more than a thin layer of hair it can only be estimated, and is then
// marked unsure, as it is when no hair top is seen.
#include "face/models/entry_guard.h"
#include "face/models/learned_model.h"
#include "face/models/model_input.h"
#include "face/search/face.h"
#include "face/search/face_analysis.h"
#include "image/picture.h"

#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>

namespace kivrano {

namespace face_detail {
namespace {

constexpr double kDetectorBoxToFrame = 1.5;  // first framing: the detector box's long side x
constexpr double kFrameCentreDown = 0.26;    // second framing: centre from eyes towards chin
constexpr double kFrameSide = 2.2;           // ... and side, in eye-to-chin distances
constexpr double kMinPresence = 0.5;         // the mesh sees no face below this
// The eye contour's centre lies a little below the pupil; the eyes are moved up by this share
// of the eye-to-chin distance (the mean over the face corpus, see docs/face-crop.md).
constexpr double kPupilAboveContour = 0.014;
constexpr double kEyesOpenFrom = 0.22;   // lid gap per eye width (corpus: 0.28 and more)
constexpr double kMouthOpenFrom = 0.12;  // inner lip gap per mouth width
// Where a measurement stops being trusted.
constexpr double kSurePresence = 0.9;
constexpr double kSureChinShift = 0.04;  // chin moved between the runs, per eye-to-chin
constexpr double kSurePose = 15.0;       // degrees of yaw or pitch
// The crown's height above the mesh's forehead point, in forehead-to-chin distances of the
// mesh, from the hair top's height h there: min(h, kCrownBase + kCrownPerHair * h); without a
// hair top kCrownAlone. Fitted on the face corpus by least squares (docs/face-crop.md).
constexpr double kCrownBase = 0.216;
constexpr double kCrownPerHair = 0.268;
constexpr double kCrownAlone = 0.325;
constexpr double kThinHair = 0.30;  // a hair top up to this height pins the crown: sure

cv::Point2d Mid(const cv::Point2d& a, const cv::Point2d& b)
{
    return (a + b) * 0.5;
}

FacePoint ToFacePoint(const cv::Point2d& p)
{
    return {p.x, p.y};
}

// The square the second mesh run looks at, from the first run's eyes and chin.
MeshFrame FrameFromReading(const MeshReading& reading)
{
    const cv::Point2d eyes = Mid(reading.leftEye, reading.rightEye);
    MeshFrame frame;
    frame.centre = eyes + (reading.chin - eyes) * kFrameCentreDown;
    frame.side = kFrameSide * cv::norm(reading.chin - eyes);
    frame.angle = reading.roll * std::numbers::pi / 180;
    return frame;
}

bool InsidePicture(const cv::Mat& picture, const cv::Point2d& p)
{
    return p.x >= 0 && p.y >= 0 && p.x <= picture.cols && p.y <= picture.rows;
}

// The face in `colour`, and with `faceOutline` the mesh's outline of the face.
FaceFeatures MeasureFace(const cv::Mat& colour, FaceNets& nets,
                         std::vector<FacePoint>* faceOutline = nullptr)
{
    FaceFeatures face;
    const std::optional<Detection> detection = DetectFace(colour, nets);
    if (!detection)
        return face;
    MeshFrame first;
    first.centre = (detection->box.tl() + detection->box.br()) * 0.5;
    first.side = kDetectorBoxToFrame * std::max(detection->box.width, detection->box.height);
    const cv::Point2d detectedEyes = detection->imageRightEye - detection->imageLeftEye;
    first.angle = std::atan2(detectedEyes.y, detectedEyes.x);
    const std::optional<Mesh> rough = RunMesh(colour, first, nets);
    if (!rough || rough->presence < kMinPresence)
        return face;
    const MeshReading before = ReadMesh(*rough);
    const std::optional<Mesh> mesh = RunMesh(colour, FrameFromReading(before), nets);
    if (!mesh || mesh->presence < kMinPresence)
        return face;
    MeshReading reading = ReadMesh(*mesh);
    if (faceOutline)
        for (const int point : mesh::kFaceOval)
            faceOutline->push_back({mesh->points[point].x, mesh->points[point].y});

    const cv::Point2d eyes = Mid(reading.leftEye, reading.rightEye);
    const double eyeToChin = cv::norm(reading.chin - eyes);
    const cv::Point2d up = (eyes - reading.chin) * (1.0 / std::max(eyeToChin, 1e-9));
    reading.leftEye += up * (kPupilAboveContour * eyeToChin);
    reading.rightEye += up * (kPupilAboveContour * eyeToChin);

    const HeadOutline outline =
        FindHeadOutline(colour, reading.leftEye, reading.rightEye, reading.forehead);
    const cv::Point2d faceUp = reading.forehead - reading.chin;
    const double faceHeight = std::max(cv::norm(faceUp), 1e-9);
    const auto heightAboveForehead = [&](const cv::Point2d& p) {
        return (p - reading.forehead).dot(faceUp) / (faceHeight * faceHeight);
    };
    double crownHeight = kCrownAlone;
    bool crownSure = false;
    if (outline.hairTop) {
        const double hair = heightAboveForehead(*outline.hairTop);
        crownHeight = std::min(hair, kCrownBase + kCrownPerHair * hair);
        crownSure = hair <= kThinHair;
    } else if (outline.pictureEdge) {  // the head reaches beyond the picture's edge
        crownHeight = std::max(crownHeight, heightAboveForehead(*outline.pictureEdge));
    }
    const cv::Point2d crown = reading.forehead + faceUp * crownHeight;
    face.found = true;
    face.leftEye = ToFacePoint(reading.leftEye);
    face.rightEye = ToFacePoint(reading.rightEye);
    face.chin = ToFacePoint(reading.chin);
    face.crown = ToFacePoint(crown);
    face.box = {detection->box.x, detection->box.y, detection->box.x + detection->box.width,
                detection->box.y + detection->box.height};
    face.roll = reading.roll;
    face.yaw = reading.yaw;
    face.pitch = reading.pitch;
    face.eyeOpening = reading.eyeOpening;
    face.mouthOpening = reading.mouthOpening;
    face.eyesOpen = reading.eyeOpening >= kEyesOpenFrom;
    face.mouthOpen = reading.mouthOpening >= kMouthOpenFrom;
    face.confidence = mesh->presence;

    const double chinShift = cv::norm(reading.chin - before.chin) / std::max(eyeToChin, 1e-9);
    face.chinSure = mesh->presence >= kSurePresence && chinShift <= kSureChinShift &&
                    std::abs(face.yaw) <= kSurePose && std::abs(face.pitch) <= kSurePose &&
                    eyeToChin >= kFaceMinEyeToChin && InsidePicture(colour, reading.chin);
    face.crownSure = face.chinSure && crownSure;
    return face;
}

}  // namespace
}  // namespace face_detail

namespace {

// FindFace without its guard, and with `outline` the face's outline in the picture's pixels.
FaceFeatures Search(const CPicture& picture, std::vector<FacePoint>* outline)
{
    if (picture.IsEmpty())
        return {};
    face_detail::FaceNetsLease nets;
    if (!nets.Available()) {
        FaceFeatures none;
        none.unavailable = true;
        return none;
    }
    const cv::Mat whole = PictureColour(picture);
    const double scale =
        std::min(1.0, double(kFaceLongSide) / std::max(picture.Width(), picture.Height()));
    cv::Mat colour;
    if (scale < 1)
        cv::resize(whole, colour, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        colour = whole;
    const FaceFeatures face = face_detail::MeasureFace(colour, nets.Nets(), outline);
    if (outline)
        for (FacePoint& point : *outline)
            point = {point.x / scale, point.y / scale};
    if (face.found)
        return ScaleFace(face, 1 / scale, 1 / scale);
    return {};
}

// FindFaceInReduced without its guard.
PhotoFace SearchReduced(const CPicture& picture, int photoWidth, int photoHeight, int quarterTurns)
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
    const FaceFeatures face = Search(searched, nullptr);
    result.face = face.found ? ScaleFace(face, double(result.width) / searched.Width(),
                                         double(result.height) / searched.Height())
                             : face;
    return result;
}

}  // namespace

bool FaceFindingAvailable()
{
    return CatchAtEntry(false, [] { return face_detail::FaceNetsLease().Available(); });
}

std::string FaceModelFolder()
{
    return CatchAtEntry(std::string(), [] {
        return face_detail::FaceNetsLease().Available() ? ModelFolder() : std::string();
    });
}

FaceFeatures FindFace(const CPicture& picture)
{
    return CatchAtEntry(FaceFeatures(), [&picture] { return Search(picture, nullptr); });
}

std::vector<FacePoint> FindFaceOutline(const CPicture& picture)
{
    return CatchAtEntry(std::vector<FacePoint>(), [&picture] {
        std::vector<FacePoint> outline;
        if (!Search(picture, &outline).found)
            outline.clear();
        return outline;
    });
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
    return CatchAtEntry(PhotoFace(), [&] {
        return SearchReduced(picture, photoWidth, photoHeight, quarterTurns);
    });
}

PhotoFace FindFaceInPhoto(const std::string& fileName, int quarterTurns)
{
    return CatchAtEntry(PhotoFace(), [&] {
        CPicture picture;
        int width = 0, height = 0;
        if (quarterTurns < 0 || quarterTurns > 3 ||
            picture.LoadReduced(fileName, kFaceLongSide, width, height) != 0)
            return PhotoFace();
        return SearchReduced(picture, width, height, quarterTurns);
    });
}

}  // namespace kivrano
