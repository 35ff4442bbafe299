// The crop of a photo placed by the head in it, and the same crop for a smaller copy of the photo.
//
// A frame (a format of width x height pixels) asks for the head at a height and a place in it:
// chin to crown `headHeight` of its `height` pixel rows, the crown `crownGap` rows below its top
// edge, the midpoint of the eyes on its vertical centre line. The application gives the numbers
// of its formats (app/core/passport_crop.h). Without a usable face the crop is the centred crop,
// the largest rectangle of the frame's aspect in the middle of the photo (the rule of ResetCrop).
//
// Pure arithmetic on rectangles (calling convention: nothing is thrown, nothing to catch): sizes
// are the photo's as shown (upright, turned by the entry's rotation), and rectangles are left,
// top, right, bottom in its pixels (right and bottom exclusive).
#pragma once

#include "face/search/face.h"
#include "image/geometry/crop_rect.h"

namespace kivrano {

struct HeadFrame {
    int width = 0;       // the format's size in pixels
    int height = 0;
    int headHeight = 0;  // chin to crown, in the format's pixel rows
    int crownGap = 0;    // top edge to crown, in its pixel rows
};

struct HeadCrop {
    CropRect crop;        // the crop to use: always inside the photo and of the frame's aspect
    CropRect wanted;      // where the head rule puts it, even beyond the photo's edges
    bool byFace = false;  // false: no usable face, `crop` is the centred crop
    bool moved = false;   // true when the wanted crop did not fit and `crop` is the nearest inside
};

// The crop of a photo of width x height for the face (in the same pixels) in `frame`. A face that
// is not found, or whose crown does not lie above its chin, gives the centred crop. A wanted crop
// larger than the photo is reduced to the largest that fits; one that reaches past an edge is
// shifted inside.
HeadCrop CropForHead(int width, int height, const FaceFeatures& face, const HeadFrame& frame);

// The crop in pixels of a picture of the photo scaled to thumbWidth x thumbHeight (the
// thumbnail, or the editor's display picture): every coordinate times the scale of its axis,
// truncated, so full and scaled crops are the same share of their pictures. Empty when a size
// is not positive or the crop is empty.
CropRect ScaleCrop(const CropRect& crop, int width, int height, int thumbWidth, int thumbHeight);

}  // namespace kivrano
