// The passport crop: the head rule of face/search/face_crop.h with the numbers of the passport
// formats (EuPassport and PrivatePassport), and both crop rectangles of a photo entry.
//
// The passport formats are 413 x 531 pixels at 300 dpi, i.e. 35 x 45 mm. The crop puts the head
// where the editor's guide oval asks for it: chin to crown 401 of the 531 pixels (34 mm), the
// crown 47 pixels (4 mm) below the top edge, the midpoint of the eyes on the vertical centre
// line. Without a face it is the centred crop of the format's aspect (the rule of ResetCrop).
#pragma once

#include "face/search/face.h"
#include "face/search/face_crop.h"
#include "image/geometry/crop_rect.h"

namespace kivrano {

inline constexpr int kPassportHeadHeight = 401;  // chin to crown: 34 mm
inline constexpr int kPassportCrownGap = 47;     // top edge to crown: 4 mm
inline constexpr double kPassportHeightMm = 45.0;
inline constexpr HeadFrame kPassportFrame{kPassportWidth, kPassportHeight, kPassportHeadHeight,
                                          kPassportCrownGap};

using PassportCrop = HeadCrop;

// The passport crop of a photo of width x height for the face (in the same pixels):
// CropForHead in the passport frame.
PassportCrop PassportCropFor(int width, int height, const FaceFeatures& face);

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
