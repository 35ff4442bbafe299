// Replacing the background of a portrait with a plain colour: the person mask of a learned
// segmentation model (the general selfie-segmentation model, 256 x 256), upsampled to a working
// size and refined into an alpha picture, then the photo composited onto the colour with the old
// background's colour taken out of the edge pixels (so hair keeps no grey or coloured fringe).
//
// Refinement: a smooth colour field (a cubic polynomial per channel) is fitted to the confident
// background. When it fits well (a plain studio wall) the alpha in a band around the mask's edge
// comes from colour unmixing: the projection of pixel minus background onto person colour minus
// background, which recovers hair strands the model's mask loses. When it does not fit (shelves,
// doors, a texture) the model's mask is smoothed by a guided filter instead, which follows the
// photo's edges without pulling the busy background into the alpha.
//
// One route for every user (the editor's display copy, printing and saving, kivrano-tool):
// MakeRegionMatte makes the person's matte of a region of a photo at a working size, from the
// photo itself or from a copy of it decoded reduced; CompositeRegionMatte composites the photo
// onto the colour with it. RegionMatteAlpha shows the matte as a picture.
//
// Calling convention: plain functions that never throw: each catches what OpenCV and the
// allocator throw (cv::Exception, std::bad_alloc) once, at its entry. The operations give 0 when
// done and 1 when not (model missing, no person, an empty picture or matte, sizes that do not
// belong together, a failure inside OpenCV); a matte not made is left empty and a picture not
// composited stays as it was. PersonSegmentationAvailable answers its question with a bool.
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

// A region's matte, made apart from the photo it is composited onto: printing makes it from a
// copy of the photo decoded reduced (libjpeg's DCT scaling) on a second thread while the full
// photo decodes, and composites it once both are done; the editor makes it from its display copy
// and composites it onto the same copy. `area` is the part of the photo the matte was made from
// and spreads over; the matte belongs to a photo of photoWidth x photoHeight.
struct RegionMatte {
    int photoWidth = 0;
    int photoHeight = 0;
    CropRect area;
    PersonMatte matte;
    bool IsEmpty() const { return matte.IsEmpty(); }
};

// Whether the segmentation model can be loaded (file present and readable by OpenCV).
bool PersonSegmentationAvailable();

// The reduction (8, 4 or 2; 1 for none) of the copy a region's matte can be made from: the
// largest that keeps the copy at least as fine as the working size for `longSide`.
int RegionMatteReduction(int photoWidth, int photoHeight, const CropRect* region,
                         int longSide = kMatteLongSide);

// The matte of `region` of a photo of photoWidth x photoHeight (the whole photo without a region
// or with an empty one) at the working size for `longSide`, made from `copy`: the photo itself
// (reduction 1) or the photo reduced by `reduction`, its sides rounded up as libjpeg rounds them.
// A region is seen with a fifth of its size around it (the model then sees head and shoulders,
// and a large photo is reduced only there). The part reduced is trimmed at its far sides to whole
// blocks of the working factor (and of the copy's pixels), so its reduction takes the fast path;
// pixels beyond it take the matte's border when composited. 0 made; 1 not (the copy of another
// size, a reduction coarser than the working size, model missing, no person).
int MakeRegionMatte(const CPicture& copy, int reduction, int photoWidth, int photoHeight,
                    const CropRect* region, int longSide, RegionMatte& made);

// Composites `region` of the photo (the whole photo without one) onto the colour with a matte
// made for it: person pixels stay as they are, background pixels become the colour, edge pixels
// lose the old background's share: out = pixel + (1 - alpha) (colour - old background). 0 done;
// 1 when the matte is empty, belongs to a photo of another size, or the region misses the photo.
int CompositeRegionMatte(CPicture& photo, const RegionMatte& made, BackgroundColour colour,
                         const CropRect* region = nullptr);

// The matte's alpha as a grey picture of the photo's size (white = person), spread over its area
// as CompositeRegionMatte spreads it: for the command line's --alpha file. 1 when the matte is
// empty (`alpha` is then empty too).
int RegionMatteAlpha(const RegionMatte& made, CPicture& alpha);

}  // namespace kivrano
