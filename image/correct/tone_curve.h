// Tone curves: the per-value corrections as 256-entry tables. A step that maps each channel value
// on its own is exactly its table, and consecutive steps compose into one table, so the pipeline
// touches each pixel once or twice however many values are set.
#pragma once

#include "image/picture.h"

#include <array>
#include <cstdint>

namespace kivrano {

using ToneCurve = std::array<std::uint8_t, 256>;

ToneCurve IdentityCurve();
// `second` after `first`.
ToneCurve Compose(const ToneCurve& first, const ToneCurve& second);

// The single steps' curves for a strength a (50 neutral, s = 2a - 100). Every result is
// clamped to 0..255.
ToneCurve BrightnessCurve(int a);
ToneCurve ContrastCurve(int a);
ToneCurve HighlightsCurve(int a);
ToneCurve ShadowsCurve(int a);
// The colour-dominance change for a channel that dominates the picture.
ToneCurve DominanceCurve(int a);
// Levels stretch: lo and hi are the channel's levels (lo < hi).
ToneCurve LevelsCurve(int a, int low, int high);

// One curve per byte of a pixel as stored: blue, green, red.
struct PixelCurves {
    ToneCurve byte[3];

    static PixelCurves Identity();
    // The same curve on the channels selected by a CPicture::Channel mask, identity elsewhere.
    static PixelCurves On(const ToneCurve& curve, unsigned channels);
    void Then(const PixelCurves& next);
    bool IsIdentity() const;
};

// Per-channel image averages of the colour dominance: the sum over rows of trunc(row sum /
// width), divided by the height and truncated. Indexed by stored byte (blue, green, red).
struct ChannelAverages {
    std::array<std::uint64_t, 3> rowMeanSums{};
    std::array<int, 3> Averages(int height) const;
};

ChannelAverages MeasureAverages(const PixelStore& store);

// Applies the curves to every pixel; with `averages` it also collects the averages of the
// resulting pixels on the way.
void ApplyCurves(PixelStore& store, const PixelCurves& curves, ChannelAverages* averages = nullptr);

}  // namespace kivrano
