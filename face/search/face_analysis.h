// The steps of the face search on OpenCV images, shared by the files of face/search and hidden
// from its users (face.h has no OpenCV types). Every step works on the reduced picture. The steps
// throw what OpenCV and the allocator throw; the public functions of face.h catch it.
#pragma once

#include "face/models/model_lease.h"

#include <array>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>
#include <optional>
#include <string>

namespace kivrano::face_detail {

struct HeadOutline {
    std::optional<cv::Point2d> hairTop;      // where the head ends against what lies above it
    std::optional<cv::Point2d> pictureEdge;  // where the search met the picture's edge
};

// The top of the hair above the eye centres, looked for along the face's centre line above the
// top of the forehead (`forehead`, the mesh's point); none when no clear edge is seen or the
// head reaches the picture's edge (`pictureEdge` then says where that is).
HeadOutline FindHeadOutline(const cv::Mat& colour, const cv::Point2d& leftEye,
                            const cv::Point2d& rightEye, const cv::Point2d& forehead);

// The learned models (face_mesh.cpp): the short-range face detector finds the face, the face
// mesh places 468 points on it. Both run on the colour picture (BGR, 8 bits).

struct FaceNets {
    cv::dnn::Net* detector = nullptr;  // null when its model is not available
    cv::dnn::Net* mesh = nullptr;
};

// The pair of networks for one search, leased from the models' pool for its length; not
// available when a model file is missing or damaged.
class FaceNetsLease {
public:
    FaceNetsLease();
    bool Available() const { return nets_.detector && nets_.mesh; }
    FaceNets& Nets() { return nets_; }

private:
    ModelLease detector_{LearnedModel::FaceDetection};
    ModelLease mesh_{LearnedModel::FaceLandmarks};
    FaceNets nets_;
};

struct Detection {
    cv::Rect2d box;
    cv::Point2d imageLeftEye;  // the eye on the picture's left (the person's right eye)
    cv::Point2d imageRightEye;
    double score = 0;
};

// The largest face the short-range detector finds, in pixels of the picture; none when there is
// no face or no model.
std::optional<Detection> DetectFace(const cv::Mat& colour, FaceNets& nets);

// A square of the picture the mesh looks at: its centre, side and the angle (radians, clockwise
// on screen) its rows are turned by so that they follow the eye line.
struct MeshFrame {
    cv::Point2d centre;
    double side = 0;
    double angle = 0;
};

inline constexpr int kMeshPoints = 468;
struct Mesh {
    std::array<cv::Point3d, kMeshPoints> points;  // x, y in pixels of the picture; z alike
    double presence = 0;                          // 0..1: how sure the model is of a face
};

// The mesh of the face in `frame`; none without the model.
std::optional<Mesh> RunMesh(const cv::Mat& colour, const MeshFrame& frame, FaceNets& nets);

// Mesh points the station reads (the numbering of the face mesh).
namespace mesh {
inline constexpr int kChin = 152;
inline constexpr int kForehead = 10;  // top of the face's centre line
inline constexpr int kNoseTip = 1;
// Eye corners: outer and inner of the eye on the picture's left, inner and outer of the other.
inline constexpr int kLeftOuter = 33, kLeftInner = 133, kRightInner = 362, kRightOuter = 263;
// Lid middles: upper and lower, on the picture's left and right eye.
inline constexpr int kLeftUpper = 159, kLeftLower = 145, kRightUpper = 386, kRightLower = 374;
// Inner lip middles and mouth corners.
inline constexpr int kUpperLip = 13, kLowerLip = 14, kMouthLeft = 78, kMouthRight = 308;
// The face's outline, in order round the face from the forehead's middle, over one cheek down
// to the chin (the 19th) and up the other.
inline constexpr std::array<int, 36> kFaceOval = {
    10,  338, 297, 332, 284, 251, 389, 356, 454, 323, 361, 288, 397, 365, 379, 378, 400, 377,
    152, 148, 176, 149, 150, 136, 172, 58,  132, 93,  234, 127, 162, 21,  54,  103, 67,  109};
}  // namespace mesh

// What the mesh says about the face's pose and expression (face_pose.cpp).
struct MeshReading {
    cv::Point2d leftEye;  // eye centres (the picture's left and right eye)
    cv::Point2d rightEye;
    cv::Point2d chin;
    cv::Point2d forehead;     // top of the face's centre line
    double yaw = 0;           // degrees, positive: the face looks towards the picture's right
    double pitch = 0;         // degrees, positive: the face looks up
    double roll = 0;          // degrees, the eye line, positive: turned clockwise on screen
    double eyeOpening = 0;    // lid gap per eye width, the smaller of both eyes
    double mouthOpening = 0;  // inner lip gap per mouth width
};
MeshReading ReadMesh(const Mesh& mesh);

}  // namespace kivrano::face_detail
