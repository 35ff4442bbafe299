// What the head measures in a crop, in millimetres of the printed frame and in whole degrees:
// the numbers the application's checks compare with the bounds of its format and word for the
// operator (app/core/passport_checks.h).
//
// Pure arithmetic (calling convention: nothing is thrown, nothing to catch).
#pragma once

#include "face/search/face.h"
#include "image/geometry/crop_rect.h"

namespace kivrano {

struct CropMeasures {
    double headHeightMm = 0;   // chin to crown
    double eyesFromTopMm = 0;  // eye line (the eyes' midpoint) below the top edge
    double headRoomMm = 0;     // crown below the top edge; negative when the crop cuts the head
    double chinRoomMm = 0;     // chin above the bottom edge; negative when the chin is cut off
    double offCentreMm = 0;    // eyes' midpoint right (+) or left (-) of the vertical centre line
    int rollDegrees = 0;       // head roll, whole degrees (half away from zero), without sign
    int yawDegrees = 0;        // head turned, the same
    int pitchDegrees = 0;      // head tilted up or down, the same
};

// The measures of `face` (in photo pixels) in `crop` (in the same pixels) printed
// `frameHeightMm` high. All zero for a face not found or an empty crop.
CropMeasures MeasureHeadInCrop(const CropRect& crop, const FaceFeatures& face,
                               double frameHeightMm);

}  // namespace kivrano
