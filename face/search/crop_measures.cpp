// Measuring the head in a crop (see crop_measures.h).
#include "face/search/crop_measures.h"

#include "system/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kivrano {

namespace {

// Whole degrees without sign, at most 180.
int WholeDegrees(double degrees)
{
    return static_cast<int>(std::min<std::int64_t>(RoundHalfAway(std::abs(degrees)), 180));
}

}  // namespace

CropMeasures MeasureHeadInCrop(const CropRect& crop, const FaceFeatures& face,
                               double frameHeightMm)
{
    CropMeasures measures;
    if (!face.found || crop.IsEmpty())
        return measures;
    const double mmPerPixel = frameHeightMm / crop.Height();
    const double eyesY = (face.leftEye.y + face.rightEye.y) / 2;
    const double eyesX = (face.leftEye.x + face.rightEye.x) / 2;
    measures.headHeightMm = (face.chin.y - face.crown.y) * mmPerPixel;
    measures.eyesFromTopMm = (eyesY - crop.top) * mmPerPixel;
    measures.headRoomMm = (face.crown.y - crop.top) * mmPerPixel;
    measures.chinRoomMm = (crop.bottom - face.chin.y) * mmPerPixel;
    measures.offCentreMm = (eyesX - (crop.left + crop.right) / 2.0) * mmPerPixel;
    measures.rollDegrees = WholeDegrees(face.roll);
    measures.yawDegrees = WholeDegrees(face.yaw);
    measures.pitchDegrees = WholeDegrees(face.pitch);
    return measures;
}

}  // namespace kivrano
