// Replacing the background of a portrait with a plain colour: the person mask of a learned
// segmentation model (the general selfie-segmentation model, 256 x 256), upsampled to the photo
// and refined into an alpha picture, then the photo composited onto the colour with the old
// background's colour taken out of the edge pixels (so hair keeps no grey or coloured fringe).
//
// Refinement: a smooth colour field (a cubic polynomial per channel) is fitted to the confident
// background. When it fits well (a plain studio wall) the alpha in a band around the mask's edge
// comes from colour unmixing: the projection of pixel minus background onto person colour minus
// background, which recovers hair strands the model's mask loses. When it does not fit (shelves,
// doors, a texture) the model's mask is smoothed by a guided filter instead, which follows the
// photo's edges without pulling the busy background into the alpha.
//
// Calling convention: plain functions, nothing throws; a missing model or a failure inside
// OpenCV gives false / 1 and leaves the picture as it was.
#pragma once

#include "image/geometry/crop_rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivrano {

class CPicture;

// The colours the background can be replaced with: "weiß" (255, 255, 255) and "hellgrau"
// (230, 230, 230).
enum class BackgroundColour { kWhite = 0, kGrey = 1 };

// 0x00BBGGRR of the colour.
std::uint32_t BackgroundColourValue(BackgroundColour colour);
// "weiß" or "hellgrau".
std::string BackgroundColourName(BackgroundColour colour);

// The working size of the refinement: its long side at most this many pixels. Larger photos are
// reduced by a whole factor and refined at that size, then composited at their own size: the
// background field is smooth, the photo's own pixels keep the fine detail of hair at the edge,
// and a printed passport photo has fewer pixels than the working size anyway.
inline constexpr int kMatteLongSide = 1024;

// The person's alpha of a picture, at the working size (width x height).
struct PersonMatte {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;       // 0 background .. 255 person, row-major
    std::vector<std::uint8_t> background;  // the old background's colour behind each pixel, BGR
    bool plain = false;   // the background fitted a smooth field: refined by colour unmixing
    double residual = 0;  // RMS deviation of the background from its smooth field, levels
    bool IsEmpty() const { return alpha.empty(); }
};

// Whether the segmentation model can be loaded (file present and readable by OpenCV).
bool PersonSegmentationAvailable();

// The model's person probability of the picture: `size` x `size` values 0..1, row-major. False
// when the model is missing or the picture empty.
bool PersonProbability(const CPicture& picture, std::vector<float>& probability, int& size);

// Refines a probability map of any size (the model's output; tests hand in their own) into the
// matte of `picture` at the working size for `longSide`. False for an empty picture or map.
bool RefinePersonMatte(const CPicture& picture, const std::vector<float>& probability,
                       int probabilityWidth, int probabilityHeight, PersonMatte& matte,
                       int longSide = kMatteLongSide);

// PersonProbability and RefinePersonMatte in one.
bool ComputePersonMatte(const CPicture& picture, PersonMatte& matte, int longSide = kMatteLongSide);

// Composites the picture onto `colour` (0x00BBGGRR) with the matte, which may be of another size
// than the picture (it is scaled over the whole picture). Person pixels stay as they are,
// background pixels become the colour, edge pixels lose the old background's share. With a
// `region` only its pixels are composited (printing needs only the crop). 1 when the matte is
// empty or the picture empty.
int CompositeOnColour(CPicture& picture, const PersonMatte& matte, std::uint32_t colour,
                      const CropRect* region = nullptr);

// The matte's alpha scaled to the picture's size as a grey picture (white = person), for the
// command line's --alpha file. 1 when the matte is empty.
int MatteAlphaPicture(const PersonMatte& matte, int width, int height, CPicture& alpha);

// A region's matte made apart from the photo it is composited onto. Printing makes it from a copy
// of the photo decoded reduced (libjpeg's DCT scaling) on a second thread while the full photo
// decodes, and composites it once both are done. `area` is the part of the photo the matte was
// made from and spreads over; the matte belongs to a photo of photoWidth x photoHeight.
struct RegionMatte {
    int photoWidth = 0;
    int photoHeight = 0;
    CropRect area;
    PersonMatte matte;
};

// The reduction (8, 4 or 2; 1 for none) of the copy a region's matte can be made from: the
// largest that keeps the copy at least as fine as the working size for `longSide`.
int RegionMatteReduction(int photoWidth, int photoHeight, const CropRect* region,
                         int longSide = kMatteLongSide);

// The matte of `region` (the whole photo without one or with an empty one) of a photo of
// photoWidth x photoHeight, made from `copy`: the photo itself (reduction 1) or the photo reduced
// by `reduction`, its sides rounded up as libjpeg rounds them. The area is then aligned to the
// copy's pixels. 0 made; 1 not (the copy of another size, a reduction coarser than the working
// size, model missing, no person).
int MakeRegionMatte(const CPicture& copy, int reduction, int photoWidth, int photoHeight,
                    const CropRect* region, int longSide, RegionMatte& made);

// Composites `region` of the photo (the whole photo without one) with a matte made for it (as
// CompositeOnColour). 1 when the matte is empty or belongs to a photo of another size.
int CompositeRegionMatte(CPicture& photo, const RegionMatte& made, BackgroundColour colour,
                         const CropRect* region = nullptr);

// ComputePersonMatte (at the working size for `longSide`) and CompositeOnColour: 0 replaced, 1 not
// (model missing, no person, empty picture; the picture is then unchanged). With a `region` the
// matte is made from the region and a fifth of its size around it only (the model then sees head
// and shoulders, and a large photo is reduced only there), and only the region is composited.
int ReplaceBackground(CPicture& picture, BackgroundColour colour, const CropRect* region = nullptr,
                      int longSide = kMatteLongSide);

}  // namespace kivrano
