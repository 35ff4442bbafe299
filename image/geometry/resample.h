// Turning by quarter turns and resampling to a long side in one pass, on any 24-bit source:
// the picture's own store, or a tightly packed red-green-blue buffer such as a RAW file's pixels.
#pragma once

#include "image/picture.h"

#include <cstddef>
#include <cstdint>

namespace kivrano {

// A read-only view of 24-bit source pixels, rows from the top.
struct SourcePixels {
    const std::uint8_t* bytes = nullptr;
    std::size_t stride = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
    bool redFirst = false;  // pixels stored red, green, blue (the store holds blue first)

    static SourcePixels Of(const PixelStore& store)
    {
        return {store.bytes.data(), store.Stride(), store.width, store.height, false};
    }
};

// The size and step of turning a width x height source by `quarterTurns` and resampling it to
// `longSide` (<= 0: turning only, step 1). False when the source is empty, the turn is outside
// 0..3 or the result would exceed kMaxPicturePixels. A short side that would come out as 0 is 1.
struct ResampleGeometry {
    int width = 0;  // result size
    int height = 0;
    double step = 1.0;  // source pixels per result pixel
};
bool PlanTurnAndResample(int width, int height, int quarterTurns, int longSide,
                         ResampleGeometry& plan);

// Writes the turned and resampled source into `target` (allocated here). Each result pixel is the
// average of the in-bounds source pixels in a window around its nearest sample: 5 x 5 from a
// step of 5, 3 x 3 from 3, 2 x 2 (right and down) from 2, the sample alone below 2. False (and an
// empty target) when PlanTurnAndResample refuses. The target must not hold the source's pixels.
bool TurnAndResampleInto(const SourcePixels& source, int quarterTurns, int longSide,
                         PixelStore& target);

}  // namespace kivrano
