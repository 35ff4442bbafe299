// Running the two learned models on the colour picture. The short-range face detector looks at
// the whole picture letterboxed into 128 x 128 pixels and scores 896 fixed anchor boxes; the face
// mesh looks at a 192 x 192 square turned along the eye line and gives 468 points with a depth.
// An OpenCV network must not run on two threads at once: each search leases a pair of its own
// from the models' pool, which loads another when all are in use.
#include "face/models/model_input.h"
#include "face/search/face_analysis.h"

#include <algorithm>
#include <cmath>
#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace kivrano::face_detail {

namespace {

constexpr int kDetectorSide = 128;
constexpr int kMeshSide = 192;
constexpr double kMinDetectorScore = 0.5;
constexpr double kOverlapSame = 0.3;  // boxes overlapping more than this are one face

// The anchors' centres in shares of the detector's square: a 16 x 16 grid with two anchors per
// cell, then an 8 x 8 grid with six.
const std::vector<cv::Point2d>& Anchors()
{
    static const std::vector<cv::Point2d> anchors = [] {
        std::vector<cv::Point2d> all;
        for (const auto& [grid, perCell] : {std::pair{16, 2}, std::pair{8, 6}}) {
            for (int y = 0; y < grid; ++y)
                for (int x = 0; x < grid; ++x)
                    for (int k = 0; k < perCell; ++k)
                        all.emplace_back((x + 0.5) / grid, (y + 0.5) / grid);
        }
        return all;
    }();
    return anchors;
}

double Overlap(const cv::Rect2d& a, const cv::Rect2d& b)
{
    const double common = (a & b).area();
    return common <= 0 ? 0 : common / (a.area() + b.area() - common);
}

}  // namespace

FaceNetsLease::FaceNetsLease() : nets_{detector_.Net(), mesh_.Net()}
{
}

std::optional<Detection> DetectFace(const cv::Mat& colour, FaceNets& nets)
{
    if (!nets.detector || colour.empty())
        return std::nullopt;
    // Letterbox: the picture scaled into the square, centred, the rest black.
    const double scale = double(kDetectorSide) / std::max(colour.cols, colour.rows);
    const int w = std::max(1, int(std::lround(colour.cols * scale)));
    const int h = std::max(1, int(std::lround(colour.rows * scale)));
    const int padX = (kDetectorSide - w) / 2, padY = (kDetectorSide - h) / 2;
    cv::Mat square(kDetectorSide, kDetectorSide, CV_8UC3, cv::Scalar::all(0));
    cv::resize(colour, square(cv::Rect(padX, padY, w, h)), cv::Size(w, h), 0, 0, cv::INTER_AREA);
    const std::vector<cv::Mat> out =
        RunModel(*nets.detector, LearnedModel::FaceDetection, InputBlob(square));
    if (out.size() != 2)
        return std::nullopt;
    const std::vector<cv::Point2d>& anchors = Anchors();
    if (out[0].total() != anchors.size() * 16 || out[1].total() != anchors.size())
        return std::nullopt;
    const float* boxes = out[0].ptr<float>();
    const float* scores = out[1].ptr<float>();
    // From the detector's square (shares) to the picture's pixels.
    const auto toPicture = [&](double sx, double sy) {
        return cv::Point2d((sx * kDetectorSide - padX) / scale,
                           (sy * kDetectorSide - padY) / scale);
    };
    std::vector<Detection> found;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const double score = Sigmoid(scores[i]);
        if (score < kMinDetectorScore)
            continue;
        const float* r = boxes + 16 * i;
        const double cx = anchors[i].x + r[0] / kDetectorSide;
        const double cy = anchors[i].y + r[1] / kDetectorSide;
        const double bw = r[2] / kDetectorSide, bh = r[3] / kDetectorSide;
        Detection d;
        const cv::Point2d tl = toPicture(cx - bw / 2, cy - bh / 2);
        const cv::Point2d br = toPicture(cx + bw / 2, cy + bh / 2);
        d.box = cv::Rect2d(tl, br);
        // Key points 0 and 1: the person's right eye (the picture's left) and left eye.
        d.imageLeftEye =
            toPicture(anchors[i].x + r[4] / kDetectorSide, anchors[i].y + r[5] / kDetectorSide);
        d.imageRightEye =
            toPicture(anchors[i].x + r[6] / kDetectorSide, anchors[i].y + r[7] / kDetectorSide);
        d.score = score;
        found.push_back(d);
    }
    // Best score first; a box overlapping a better one is the same face.
    std::sort(found.begin(), found.end(),
              [](const Detection& a, const Detection& b) { return a.score > b.score; });
    std::vector<Detection> faces;
    for (const Detection& d : found) {
        if (std::none_of(faces.begin(), faces.end(), [&](const Detection& kept) {
                return Overlap(kept.box, d.box) > kOverlapSame;
            }))
            faces.push_back(d);
    }
    if (faces.empty())
        return std::nullopt;
    return *std::max_element(
        faces.begin(), faces.end(),
        [](const Detection& a, const Detection& b) { return a.box.area() < b.box.area(); });
}

std::optional<Mesh> RunMesh(const cv::Mat& colour, const MeshFrame& frame, FaceNets& nets)
{
    if (!nets.mesh || colour.empty() || !(frame.side > 1))
        return std::nullopt;
    // Crop pixel (u, v) comes from picture point centre + turn * (u - 96, v - 96) * side / 192.
    const double k = frame.side / kMeshSide;
    const double c = std::cos(frame.angle) * k, s = std::sin(frame.angle) * k;
    const double half = kMeshSide / 2.0;
    const cv::Matx23d toPicture(c, -s, frame.centre.x - c * half + s * half,  //
                                s, c, frame.centre.y - s * half - c * half);
    cv::Mat crop;
    cv::warpAffine(colour, crop, cv::Mat(toPicture), cv::Size(kMeshSide, kMeshSide),
                   cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    const std::vector<cv::Mat> out =
        RunModel(*nets.mesh, LearnedModel::FaceLandmarks, InputBlob(crop));
    if (out.size() != 2 || out[0].total() != std::size_t(3 * kMeshPoints) || out[1].total() != 1)
        return std::nullopt;
    Mesh mesh;
    const float* p = out[0].ptr<float>();
    for (int i = 0; i < kMeshPoints; ++i) {
        const double u = p[3 * i], v = p[3 * i + 1];
        mesh.points[std::size_t(i)] = {toPicture(0, 0) * u + toPicture(0, 1) * v + toPicture(0, 2),
                                       toPicture(1, 0) * u + toPicture(1, 1) * v + toPicture(1, 2),
                                       p[3 * i + 2] * k};
    }
    mesh.presence = Sigmoid(out[1].ptr<float>()[0]);
    return mesh;
}

}  // namespace kivrano::face_detail
