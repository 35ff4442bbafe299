// The passport crop placed by the face, and the same crop for the thumbnail.
//
// The passport formats (EuPassport and PrivatePassport) are 413 x 531 pixels at 300 dpi, i.e.
// 35 x 45 mm. The crop puts the head where the editor's guide oval asks for it: chin to crown
// 401 of the 531 pixels (34 mm), the crown 47 pixels (4 mm) below the top edge, the midpoint of
// the eyes on the vertical centre line. Without a face it is the centred crop, the largest
// rectangle of the format's aspect in the middle of the photo (the rule of ResetCrop).
//
// Pure functions: sizes are the photo's as shown (upright, turned by the entry's rotation), and
// rectangles are left, top, right, bottom in its pixels (right and bottom exclusive).
#pragma once

#include "face/face.h"
#include "image/geometry/crop_rect.h"

namespace kivrano {

inline constexpr int kPassportHeadHeight = 401;  // chin to crown: 34 mm
inline constexpr int kPassportCrownGap = 47;     // top edge to crown: 4 mm
inline constexpr double kPassportHeightMm = 45.0;

struct PassportCrop {
    CropRect crop;        // the crop to use: always inside the photo and of the format's aspect
    CropRect wanted;      // where the head rule puts it, even beyond the photo's edges
    bool byFace = false;  // false: no usable face, `crop` is the centred crop
    bool moved = false;   // true when the wanted crop did not fit and `crop` is the nearest inside
};

// The passport crop of a photo of width x height for the face (in the same pixels). A face that
// is not found, or whose crown does not lie above its chin, gives the centred crop. A wanted crop
// larger than the photo is reduced to the largest that fits; one that reaches past an edge is
// shifted inside.
PassportCrop PassportCropFor(int width, int height, const FaceFeatures& face);

// The crop in pixels of a picture of the photo scaled to thumbWidth x thumbHeight (the
// thumbnail, or the editor's display picture): every coordinate times the scale of its axis,
// truncated, so full and scaled crops are the same share of their pictures. Empty when a size
// is not positive or the crop is empty.
CropRect ScaleCrop(const CropRect& crop, int width, int height, int thumbWidth, int thumbHeight);

// Both crop rectangles of a photo entry in a passport mode, as ResetCrop stores them: the full
// crop by the face in the width x height turned photo, and its ScaleCrop for the thumbWidth x
// thumbHeight thumbnail. Without a usable face both are centred crops computed each from its own
// size, exactly as ResetCrop does without face finding.
struct EntryCrops {
    CropRect full;
    CropRect thumbnail;
    bool byFace = false;
    bool moved = false;
};
EntryCrops PassportEntryCrops(int width, int height, int thumbWidth, int thumbHeight,
                              const FaceFeatures& face);

}  // namespace kivrano
