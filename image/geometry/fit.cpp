// Fitting into a box: contain or cover, with white padding or a centred cut to the exact box.
// The whole plan (doublings, resample size, box) is checked against the pixel cap before the
// picture changes, so a refused fit leaves it as it was.
#include "image/geometry/resample.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kivrano {

namespace {

struct FitPlan {
    int doublings = 0;
    int longSide = 0;
};

// Doubles until the picture reaches the box (contain: both sides below it stop the doubling as
// soon as one reaches; cover: until both do), then picks the long side that fits or covers.
bool PlanFit(int width, int height, int boxWidth, int boxHeight, bool cover, FitPlan& plan)
{
    std::int64_t w = width, h = height;
    auto needsDoubling = [&] {
        return cover ? (w < boxWidth || h < boxHeight) : (w < boxWidth && h < boxHeight);
    };
    while (needsDoubling()) {
        w *= 2;
        h *= 2;
        ++plan.doublings;
        if (w * h > kMaxPicturePixels)
            return false;
    }
    double across = boxWidth;
    double down =
        std::trunc(static_cast<double>(boxWidth) / static_cast<double>(w) * static_cast<double>(h));
    const bool adjust = cover ? down < boxHeight : down > boxHeight;
    if (adjust) {
        down = boxHeight;
        across = std::trunc(static_cast<double>(boxHeight) / static_cast<double>(h) *
                            static_cast<double>(w));
    }
    const double longSide = std::max(across, down);
    if (longSide > kMaxPicturePixels)
        return false;
    plan.longSide = static_cast<int>(longSide);
    ResampleGeometry resample;
    return PlanTurnAndResample(static_cast<int>(w), static_cast<int>(h), 0, plan.longSide,
                               resample);
}

}  // namespace

int CPicture::Fit(int boxWidth, int boxHeight, bool cover, bool exact, bool force)
{
    if (IsEmpty() || boxWidth < 1 || boxHeight < 1)
        return 1;
    if (!force && boxWidth >= Width() && boxHeight >= Height())
        return 0;
    FitPlan plan;
    if (!PlanFit(Width(), Height(), boxWidth, boxHeight, cover, plan) ||
        (exact && static_cast<std::int64_t>(boxWidth) * boxHeight > kMaxPicturePixels))
        return 1;
    for (int i = 0; i < plan.doublings; ++i)
        if (DoubleSize() != 0)
            return 1;
    if (ScaleLongSide(plan.longSide) != 0)
        return 1;
    if (!exact || (Width() == boxWidth && Height() == boxHeight))
        return 0;
    // Centred in a white box: padding for contain, a cut for cover. (box - size) / 2 truncates
    // towards zero, so the cut's offset is the negated (size - box) / 2.
    CPicture box;
    if (box.CreateBlank(boxWidth, boxHeight, 0xFFFFFF) != 0)
        return 1;
    box.Paste(*this, (boxWidth - Width()) / 2, (boxHeight - Height()) / 2);
    store_ = std::move(box.store_);
    return 0;
}

int CPicture::FitSquare(int side)
{
    return Fit(side, side, false, false, true);
}

}  // namespace kivrano
