// The single correction steps as members: the per-value steps apply their tone curve, automatic
// levels and colour dominance first measure the picture.
#include "image/correct/tone_curve.h"

#include <array>

namespace kivrano {

namespace {

// The level at which the running count of a histogram, walked from `start` in `direction`,
// first exceeds `clipCount`; -1 when it never does.
int LevelAfterClipping(const std::array<std::uint64_t, 256>& histogram, int clipCount, int start,
                       int direction)
{
    std::uint64_t total = 0;
    for (int v = start; v >= 0 && v < 256; v += direction) {
        total += histogram[v];
        if (total > static_cast<std::uint64_t>(clipCount))
            return v;
    }
    return -1;
}

}  // namespace

void CPicture::Brightness(int a, unsigned channels)
{
    if (!IsEmpty() && a != 50)
        ApplyCurves(store_, PixelCurves::On(BrightnessCurve(a), channels));
}

void CPicture::Contrast(int a, unsigned channels)
{
    if (!IsEmpty() && a != 50)
        ApplyCurves(store_, PixelCurves::On(ContrastCurve(a), channels));
}

void CPicture::Highlights(int a, unsigned channels)
{
    if (!IsEmpty() && a != 50)
        ApplyCurves(store_, PixelCurves::On(HighlightsCurve(a), channels));
}

void CPicture::Shadows(int a, unsigned channels)
{
    if (!IsEmpty() && a != 50)
        ApplyCurves(store_, PixelCurves::On(ShadowsCurve(a), channels));
}

void CPicture::AutoLevels(int a, int clipCount, unsigned channels)
{
    if (IsEmpty())
        return;
    std::array<std::array<std::uint64_t, 256>, 3> histograms{};
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(Width());
    for (int y = 0; y < Height(); ++y) {
        const std::uint8_t* p = store_.Row(y);
        for (std::size_t i = 0; i < rowBytes; i += 3) {
            ++histograms[0][p[i]];
            ++histograms[1][p[i + 1]];
            ++histograms[2][p[i + 2]];
        }
    }
    // With a clip count of 0 the levels are the lowest and highest values present.
    const int clip = clipCount > 0 ? clipCount : 0;
    PixelCurves curves = PixelCurves::Identity();
    const unsigned byteChannel[3] = {kBlue, kGreen, kRed};
    for (int c = 0; c < 3; ++c) {
        if (!(channels & byteChannel[c]))
            continue;
        const int low = LevelAfterClipping(histograms[c], clip, 0, 1);
        const int high = LevelAfterClipping(histograms[c], clip, 255, -1);
        // Too few pixels to clip, or a flat channel: there is no span to stretch.
        if (low < 0 || high < 0 || high <= low)
            continue;
        curves.byte[c] = LevelsCurve(a, low, high);
    }
    if (!curves.IsIdentity())
        ApplyCurves(store_, curves);
}

void CPicture::ColourDominance(int a, int b)
{
    if (IsEmpty() || a == 50)
        return;
    const std::array<int, 3> averages = MeasureAverages(store_).Averages(Height());
    const long long threshold = static_cast<long long>(b * 2.55);
    const ToneCurve dominance = DominanceCurve(a);
    PixelCurves curves = PixelCurves::Identity();
    for (int c = 0; c < 3; ++c)
        if (averages[c] > threshold)
            curves.byte[c] = dominance;
    if (!curves.IsIdentity())
        ApplyCurves(store_, curves);
}

}  // namespace kivrano
