// A region's matte: the part of the photo it is made from, its working size, and the room's
// public route of making it and compositing with it (see background.h).
#include "face/background/background.h"

#include "face/background/matte_steps.h"
#include "face/models/entry_guard.h"
#include "face/models/model_input.h"
#include "image/picture.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace kivrano {

namespace {

// The part of the picture the matte is made from for `region`: the region and a fifth of its size
// on every side (the model sees head and shoulders with some wall around, and the background's
// fit has samples beyond the edge), within the picture.
cv::Rect MatteArea(const CropRect& region, const cv::Rect& whole)
{
    if (region.left <= 0 && region.top <= 0 && region.right >= whole.width &&
        region.bottom >= whole.height)
        return whole;
    const int marginX = region.Width() / 5, marginY = region.Height() / 5;
    const cv::Rect area(region.left - marginX, region.top - marginY, region.Width() + 2 * marginX,
                        region.Height() + 2 * marginY);
    return area & whole;
}

// The area trimmed to a multiple of `factor` in both directions, so its reduction takes OpenCV's
// fast path: on the side away from the region where there is room, else at the right or bottom
// (the few pixels of the region beyond it then take the matte's border).
cv::Rect FittedToFactor(cv::Rect area, const cv::Rect& region, int factor)
{
    const int excessX = area.width % factor, excessY = area.height % factor;
    if (area.x + excessX <= region.x && area.x + area.width < region.x + region.width + excessX)
        area.x += excessX;
    area.width -= excessX;
    if (area.y + excessY <= region.y && area.y + area.height < region.y + region.height + excessY)
        area.y += excessY;
    area.height -= excessY;
    return area;
}

// The part of the photo a region's matte is made from and spreads over, and the working factor.
struct MattePlan {
    cv::Rect area;
    int factor = 1;
};

// The region composited (the whole photo without one), within the photo.
cv::Rect CompositedPart(const CropRect* region, cv::Size photo)
{
    const cv::Rect whole(cv::Point(0, 0), photo);
    if (!region || region->IsEmpty())
        return whole;
    return cv::Rect(region->left, region->top, region->Width(), region->Height()) & whole;
}

// The plan for `region` of a photo of `photo`'s size, with a copy reduced by `reduction`: the
// area then starts on a pixel of the copy and spans whole pixels of it (and whole working pixels
// when the factor is a multiple of the reduction), trimmed at the right and bottom. False when the
// region misses the photo or the copy is coarser than the working size.
bool PlanMatte(cv::Size photo, const CropRect* region, int longSide, int reduction, MattePlan& plan)
{
    const cv::Rect whole(cv::Point(0, 0), photo);
    const cv::Rect inside = CompositedPart(region, photo);
    if (inside.empty() || reduction < 1)
        return false;
    const CropRect everything{0, 0, photo.width, photo.height};
    const cv::Rect wanted = MatteArea(region && !region->IsEmpty() ? *region : everything, whole);
    plan.factor = WorkingFactor(wanted.size(), longSide);
    if (reduction == 1) {
        plan.area = FittedToFactor(wanted, inside, plan.factor);
        return !plan.area.empty();
    }
    if (reduction > plan.factor)
        return false;
    const int step = plan.factor % reduction == 0 ? plan.factor : reduction;
    const auto roundUp = [reduction](int v) { return (v + reduction - 1) / reduction * reduction; };
    const int x = roundUp(wanted.x), y = roundUp(wanted.y);
    plan.area = cv::Rect(x, y, (wanted.x + wanted.width - x) / step * step,
                         (wanted.y + wanted.height - y) / step * step);
    return plan.area.width >= plan.factor && plan.area.height >= plan.factor;
}

// The working picture of the plan from a copy reduced by `reduction` (the photo itself for 1).
cv::Mat WorkingFromCopy(const cv::Mat& copy, int reduction, const MattePlan& plan)
{
    const cv::Rect& area = plan.area;
    if (reduction == 1)  // the long side for exactly the factor (trimming may have lowered it)
        return WorkingColour(copy(area), std::max(area.width, area.height) / plan.factor);
    const cv::Mat part = copy(cv::Rect(area.x / reduction, area.y / reduction,
                                       area.width / reduction, area.height / reduction));
    const cv::Size size(std::max(1, area.width / plan.factor),
                        std::max(1, area.height / plan.factor));
    if (part.size() == size)
        return part;
    if (plan.factor % reduction == 0)
        return WorkingColour(part, std::max(size.width, size.height));
    cv::Mat colour;
    cv::resize(part, colour, size, 0, 0, cv::INTER_AREA);
    return colour;
}

// The part of the photo a region's matte spreads over.
cv::Rect AreaOf(const RegionMatte& made)
{
    return cv::Rect(made.area.left, made.area.top, made.area.Width(), made.area.Height());
}

// MakeRegionMatte without its guard.
int MakeMatte(const CPicture& copy, int reduction, int photoWidth, int photoHeight,
              const CropRect* region, int longSide, RegionMatte& made)
{
    MattePlan plan;
    if (copy.IsEmpty() || reduction < 1 || photoWidth <= 0 || photoHeight <= 0 ||
        copy.Width() != (photoWidth + reduction - 1) / reduction ||
        copy.Height() != (photoHeight + reduction - 1) / reduction ||
        !PlanMatte(cv::Size(photoWidth, photoHeight), region, longSide, reduction, plan))
        return 1;
    if (!MatteOfWorking(WorkingFromCopy(PictureColour(copy), reduction, plan), made.matte))
        return 1;
    made.photoWidth = photoWidth;
    made.photoHeight = photoHeight;
    made.area = CropRect{plan.area.x, plan.area.y, plan.area.x + plan.area.width,
                         plan.area.y + plan.area.height};
    return 0;
}

// CompositeRegionMatte without its guard.
int CompositeMatte(CPicture& photo, const RegionMatte& made, BackgroundColour colour,
                   const CropRect* region)
{
    if (made.IsEmpty() || photo.Width() != made.photoWidth || photo.Height() != made.photoHeight)
        return 1;
    const cv::Rect inside = CompositedPart(region, cv::Size(photo.Width(), photo.Height()));
    if (inside.empty())
        return 1;
    const CropRect composited{inside.x, inside.y, inside.x + inside.width,
                              inside.y + inside.height};
    return CompositeArea(photo, made.matte, BackgroundColourValue(colour), AreaOf(made),
                         &composited);
}

}  // namespace

int RegionMatteReduction(int photoWidth, int photoHeight, const CropRect* region, int longSide)
{
    return CatchAtEntry(1, [&] {
        MattePlan plan;
        for (const int reduction : {8, 4, 2})
            if (PlanMatte(cv::Size(photoWidth, photoHeight), region, longSide, reduction, plan))
                return reduction;
        return 1;
    });
}

int MakeRegionMatte(const CPicture& copy, int reduction, int photoWidth, int photoHeight,
                    const CropRect* region, int longSide, RegionMatte& made)
{
    made = {};
    const int result = CatchAtEntry(1, [&] {
        return MakeMatte(copy, reduction, photoWidth, photoHeight, region, longSide, made);
    });
    if (result != 0)
        made = {};
    return result;
}

int CompositeRegionMatte(CPicture& photo, const RegionMatte& made, BackgroundColour colour,
                         const CropRect* region)
{
    return CatchAtEntry(1, [&] { return CompositeMatte(photo, made, colour, region); });
}

int RegionMatteAlpha(const RegionMatte& made, CPicture& alpha)
{
    const int result = CatchAtEntry(1, [&] {
        return AlphaOverArea(made.matte, cv::Size(made.photoWidth, made.photoHeight),
                             AreaOf(made), alpha);
    });
    if (result != 0)
        alpha.Release();
    return result;
}

}  // namespace kivrano
