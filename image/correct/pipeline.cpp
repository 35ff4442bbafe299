// The correction pipeline. Automatic levels and sharpening run as their own passes; contrast,
// highlights, shadows and brightness compose into one tone curve, and colour dominance with the
// red, green and blue values into a second, applied after the dominance averages are measured on
// the toned pixels. Composing is exact because every step stores a byte before the next reads it.
#include "image/correct/tone_curve.h"

#include <algorithm>

namespace kivrano {

namespace {

// Values far beyond the application's ranges saturate every step already; holding them here
// keeps the strength arithmetic (5k + 50 and the like) inside int.
int Held(int value)
{
    return std::clamp(value, -1'000'000, 1'000'000);
}

// The tone corrections on all channels, in the order they apply: contrast, highlights, shadows,
// brightness.
PixelCurves ToneCurves(int contrast, int highlights, int shadows, int brightness)
{
    PixelCurves tone = PixelCurves::Identity();
    if (contrast != -50)
        tone.Then(PixelCurves::On(ContrastCurve(contrast + 50), CPicture::kAllChannels));
    if (highlights != 0)
        tone.Then(PixelCurves::On(HighlightsCurve(5 * highlights + 50), CPicture::kAllChannels));
    if (shadows != 0)
        tone.Then(PixelCurves::On(ShadowsCurve(5 * shadows + 50), CPicture::kAllChannels));
    if (brightness != 0)
        tone.Then(PixelCurves::On(BrightnessCurve(3 * brightness + 50), CPicture::kAllChannels));
    return tone;
}

// The colour corrections, each on its own channel.
PixelCurves ColourCurves(int red, int green, int blue)
{
    PixelCurves colour = PixelCurves::Identity();
    if (red != 0)
        colour.Then(PixelCurves::On(BrightnessCurve(3 * red + 50), CPicture::kRed));
    if (green != 0)
        colour.Then(PixelCurves::On(BrightnessCurve(3 * green + 50), CPicture::kGreen));
    if (blue != 0)
        colour.Then(PixelCurves::On(BrightnessCurve(3 * blue + 50), CPicture::kBlue));
    return colour;
}

}  // namespace

void CPicture::Correct(int brightness, int red, int green, int blue, int contrast, int sharpness,
                       bool automatic, int highlights, int shadows, int dominance)
{
    if (IsEmpty())
        return;
    brightness = Held(brightness);
    red = Held(red);
    green = Held(green);
    blue = Held(blue);
    contrast = Held(contrast);
    sharpness = Held(sharpness);
    highlights = Held(highlights);
    shadows = Held(shadows);
    dominance = Held(dominance);

    if (automatic)
        AutoLevels(100, 20);
    if (sharpness != 0)
        Sharpen(20 * sharpness, 3);

    PixelCurves tone = ToneCurves(contrast, highlights, shadows, brightness);
    PixelCurves colour = ColourCurves(red, green, blue);

    if (dominance == 0) {
        tone.Then(colour);
        if (!tone.IsIdentity())
            ApplyCurves(store_, tone);
        return;
    }
    // The dominance averages are those of the toned picture: measure them in the tone pass.
    ChannelAverages sums;
    if (tone.IsIdentity())
        sums = MeasureAverages(store_);
    else
        ApplyCurves(store_, tone, &sums);
    const std::array<int, 3> averages = sums.Averages(Height());
    const int threshold = static_cast<int>(50 * 2.55);
    const ToneCurve dominanceCurve = DominanceCurve(5 * dominance + 50);
    PixelCurves after = PixelCurves::Identity();
    for (int c = 0; c < 3; ++c)
        if (averages[c] > threshold)
            after.byte[c] = dominanceCurve;
    after.Then(colour);
    if (!after.IsIdentity())
        ApplyCurves(store_, after);
}

void CPicture::CorrectTone(int brightness, int red, int green, int blue, int contrast,
                           int highlights, int shadows, int dominance)
{
    Correct(brightness, red, green, blue, contrast, 0, false, highlights, shadows, dominance);
}

void CPicture::CorrectAutoSharpen(int sharpness, bool automatic)
{
    Correct(0, 0, 0, 0, 0, sharpness, automatic, 0, 0, 0);
}

}  // namespace kivrano
