// What the mesh says beyond its points: eye centres, the head's pose and whether eyes and mouth
// are open. The pose is read from the mesh's own depth: the face's right-hand axis runs from eye
// to eye, its downward axis from the top of the forehead to the chin, and the face looks along
// the normal of both; yaw and pitch are that normal's angles away from the camera's axis.
#include "face/search/face_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivrano::face_detail {

namespace {

// The eye contour of the eye on the picture's left and of the other, ring by ring around it.
constexpr int kLeftContour[] = {33,  7,   163, 144, 145, 153, 154, 155,
                                133, 173, 157, 158, 159, 160, 161, 246};
constexpr int kRightContour[] = {263, 249, 390, 373, 374, 380, 381, 382,
                                 362, 398, 384, 385, 386, 387, 388, 466};

cv::Point3d At(const Mesh& mesh, int index)
{
    return mesh.points[std::size_t(index)];
}

cv::Point2d Flat(const cv::Point3d& p)
{
    return {p.x, p.y};
}

template <std::size_t N>
cv::Point2d Centre(const Mesh& mesh, const int (&ring)[N])
{
    cv::Point2d sum(0, 0);
    for (int index : ring)
        sum += Flat(At(mesh, index));
    return sum * (1.0 / N);
}

cv::Vec3d Unit(const cv::Vec3d& v)
{
    const double length = cv::norm(v);
    return length > 0 ? v / length : v;
}

double Degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// Gap between two points per the distance between two others, in the picture plane.
double Opening(const Mesh& mesh, int upper, int lower, int corner1, int corner2)
{
    const double width = cv::norm(Flat(At(mesh, corner1)) - Flat(At(mesh, corner2)));
    return width > 0 ? cv::norm(Flat(At(mesh, upper)) - Flat(At(mesh, lower))) / width : 0;
}

}  // namespace

MeshReading ReadMesh(const Mesh& mesh)
{
    MeshReading reading;
    reading.leftEye = Centre(mesh, kLeftContour);
    reading.rightEye = Centre(mesh, kRightContour);
    reading.chin = Flat(At(mesh, mesh::kChin));
    reading.forehead = Flat(At(mesh, mesh::kForehead));
    const cv::Point2d eyeLine = reading.rightEye - reading.leftEye;
    reading.roll = Degrees(std::atan2(eyeLine.y, eyeLine.x));

    const auto vec = [](const cv::Point3d& p) { return cv::Vec3d(p.x, p.y, p.z); };
    const cv::Vec3d across =
        Unit(vec(At(mesh, mesh::kRightOuter)) + vec(At(mesh, mesh::kRightInner)) -
             vec(At(mesh, mesh::kLeftOuter)) - vec(At(mesh, mesh::kLeftInner)));
    const cv::Vec3d down = vec(At(mesh, mesh::kChin)) - vec(At(mesh, mesh::kForehead));
    const cv::Vec3d away = Unit(across.cross(down));  // from the face into the picture
    reading.yaw = Degrees(std::atan2(-away[0], away[2]));
    reading.pitch = Degrees(std::atan2(away[1], away[2]));

    reading.eyeOpening = std::min(
        Opening(mesh, mesh::kLeftUpper, mesh::kLeftLower, mesh::kLeftOuter, mesh::kLeftInner),
        Opening(mesh, mesh::kRightUpper, mesh::kRightLower, mesh::kRightOuter, mesh::kRightInner));
    reading.mouthOpening =
        Opening(mesh, mesh::kUpperLip, mesh::kLowerLip, mesh::kMouthLeft, mesh::kMouthRight);
    return reading;
}

}  // namespace kivrano::face_detail
