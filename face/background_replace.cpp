// Compositing a photo onto a plain colour with its person matte (see background_replace.h).
#include "face/background_replace.h"

#include "face/models/model_input.h"
#include "face/person_segmentation.h"
#include "image/picture.h"
#include "system/work_pool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <opencv2/imgproc.hpp>

namespace kivrano {

std::uint32_t BackgroundColourValue(BackgroundColour colour)
{
    return colour == BackgroundColour::kGrey ? 0xE6E6E6u : 0xFFFFFFu;
}

std::string BackgroundColourName(BackgroundColour colour)
{
    return colour == BackgroundColour::kGrey ? "hellgrau" : "weiß";
}

namespace {

// The matte's planes at `size` (the matte's own when equal).
void ScaledMatte(const PersonMatte& matte, cv::Size size, cv::Mat& alpha, cv::Mat& background)
{
    const cv::Mat a(matte.height, matte.width, CV_8U,
                    const_cast<std::uint8_t*>(matte.alpha.data()));
    const cv::Mat b(matte.height, matte.width, CV_8UC3,
                    const_cast<std::uint8_t*>(matte.background.data()));
    if (size == a.size()) {
        alpha = a;
        background = b;
        return;
    }
    cv::resize(a, alpha, size, 0, 0, cv::INTER_LINEAR);
    cv::resize(b, background, size, 0, 0, cv::INTER_LINEAR);
}

}  // namespace

namespace {

// Where each output column or row samples the matte (pixel centres aligned): the first of the two
// neighbours and the second one's weight in 1/256.
struct Taps {
    std::vector<int> first;
    std::vector<int> weight;
};

// The taps of the output pixels 0 .. outputSize - 1 for a matte spread over the `areaSize` pixels
// from `areaStart`; pixels beyond the area take the matte's border.
Taps BilinearTaps(int outputSize, int areaStart, int areaSize, int matteSize)
{
    Taps taps;
    taps.first.resize(std::size_t(outputSize));
    taps.weight.resize(std::size_t(outputSize));
    const double step = double(matteSize) / areaSize;
    for (int i = 0; i < outputSize; ++i) {
        const double at =
            std::clamp((i - areaStart + 0.5) * step - 0.5, 0.0, double(matteSize - 1));
        const int first = std::min(static_cast<int>(at), std::max(matteSize - 2, 0));
        taps.first[std::size_t(i)] = first;
        taps.weight[std::size_t(i)] =
            matteSize > 1 ? static_cast<int>(std::lround((at - first) * 256)) : 0;
    }
    return taps;
}

// Composites the pixels of `region` (the whole picture without one) with the matte spread over
// `area` of the picture; pixels of the region beyond the area take the matte's border.
int CompositeArea(CPicture& picture, const PersonMatte& matte, std::uint32_t colour,
                  const cv::Rect& area, const CropRect* region)
{
    if (picture.IsEmpty() || matte.IsEmpty() || area.empty() ||
        matte.alpha.size() != std::size_t(matte.width) * matte.height ||
        matte.background.size() != matte.alpha.size() * 3)
        return 1;
    int left = 0, top = 0, right = picture.Width(), bottom = picture.Height();
    if (region) {
        left = std::clamp(region->left, 0, right);
        top = std::clamp(region->top, 0, bottom);
        right = std::clamp(region->right, left, right);
        bottom = std::clamp(region->bottom, top, bottom);
    }
    const Taps columns = BilinearTaps(right, area.x, area.width, matte.width);
    const Taps rows = BilinearTaps(bottom, area.y, area.height, matte.height);
    const std::uint8_t target[3] = {std::uint8_t((colour >> 16) & 0xFF),
                                    std::uint8_t((colour >> 8) & 0xFF),
                                    std::uint8_t(colour & 0xFF)};  // blue, green, red
    const int mw = matte.width;
    const int dx = matte.width > 1 ? 1 : 0;
    const int dy = matte.height > 1 ? mw : 0;
    // Person pixels stay; background pixels become the colour; an edge pixel keeps its own
    // colour with the old background's share (1 - alpha) swapped for the new colour:
    // out = pixel + (1 - alpha) (colour - old background).
    // Runs of output columns that share their first matte column: a run whose four matte samples
    // are all person is skipped, one whose samples are all background is filled, and only the
    // runs on the edge are interpolated.
    std::vector<std::pair<int, int>> runs;  // [start, end) of output columns
    for (int x = left; x < right;) {
        int end = x + 1;
        while (end < right && columns.first[std::size_t(end)] == columns.first[std::size_t(x)])
            ++end;
        runs.emplace_back(x, end);
        x = end;
    }
    // One row of the colour to copy from (a grey fills with memset).
    const bool grey = target[0] == target[1] && target[1] == target[2];
    std::vector<std::uint8_t> colourRow(grey ? 0 : std::size_t(right - left) * 3);
    for (std::size_t i = 0; i < colourRow.size(); ++i)
        colourRow[i] = target[i % 3];
    const auto fill = [&](std::uint8_t* p, int count) {
        if (grey)
            std::memset(p, target[0], std::size_t(count) * 3);
        else
            std::memcpy(p, colourRow.data(), std::size_t(count) * 3);
    };
    enum : std::uint8_t { kPerson, kBackground, kEdge };
    // The stretches of runs of one kind along a matte row (the person's left out): [first, last].
    struct Stretch {
        std::uint8_t kind;
        std::size_t first, last;
    };
    const auto compositeRows = [&](const cv::Range& range) {
        std::vector<Stretch> stretches;
        int kindsOf = -1;  // the matte row the stretches were found for
        for (int y = range.start; y < range.end; ++y) {
            const int wy = rows.weight[std::size_t(y)];
            const int matteRow = rows.first[std::size_t(y)];
            const std::size_t rowStart = std::size_t(matteRow) * mw;
            const std::uint8_t* alphaTop = matte.alpha.data() + rowStart;
            if (matteRow != kindsOf) {
                kindsOf = matteRow;
                stretches.clear();
                for (std::size_t r = 0; r < runs.size(); ++r) {
                    const std::uint8_t* a = alphaTop + columns.first[std::size_t(runs[r].first)];
                    const std::uint8_t kind = (a[0] & a[dx] & a[dy] & a[dy + dx]) == 255 ? kPerson
                                              : (a[0] | a[dx] | a[dy] | a[dy + dx]) == 0
                                                  ? kBackground
                                                  : kEdge;
                    if (kind == kPerson)
                        continue;
                    if (!stretches.empty() && stretches.back().kind == kind &&
                        stretches.back().last + 1 == r)
                        stretches.back().last = r;
                    else
                        stretches.push_back({kind, r, r});
                }
            }
            const std::uint8_t* backgroundTop = matte.background.data() + 3 * rowStart;
            for (const Stretch& stretch : stretches) {
                if (stretch.kind == kBackground) {  // a whole stretch of background at once
                    fill(picture.PixelAddress(runs[stretch.first].first, y),
                         runs[stretch.last].second - runs[stretch.first].first);
                    continue;
                }
                for (std::size_t r = stretch.first; r <= stretch.last; ++r) {
                    // The two matte columns of the run between the two matte rows (in 1/256).
                    const int c = columns.first[std::size_t(runs[r].first)];
                    const int a[2] = {alphaTop[c] * (256 - wy) + alphaTop[c + dy] * wy,
                                      alphaTop[c + dx] * (256 - wy) + alphaTop[c + dx + dy] * wy};
                    int b[2][3];
                    for (int k = 0; k < 3; ++k) {
                        b[0][k] = backgroundTop[3 * c + k] * (256 - wy) +
                                  backgroundTop[3 * (c + dy) + k] * wy;
                        b[1][k] = backgroundTop[3 * (c + dx) + k] * (256 - wy) +
                                  backgroundTop[3 * (c + dx + dy) + k] * wy;
                    }
                    std::uint8_t* p = picture.PixelAddress(runs[r].first, y);
                    for (int x = runs[r].first; x < runs[r].second; ++x, p += 3) {
                        const int wx = columns.weight[std::size_t(x)];
                        const int share = 255 - ((a[0] * (256 - wx) + a[1] * wx + 32768) >> 16);
                        if (share == 0)
                            continue;
                        if (share == 255) {
                            p[0] = target[0];
                            p[1] = target[1];
                            p[2] = target[2];
                            continue;
                        }
                        for (int k = 0; k < 3; ++k) {
                            const int old = (b[0][k] * (256 - wx) + b[1][k] * wx + 32768) >> 16;
                            const int value = p[k] + (share * (target[k] - old) + 127) / 255;
                            p[k] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
                        }
                    }
                }
            }
        }
    };
    // Bands of rows on the work pool; a band keeps its stretches from row to row.
    const int bands = std::max(1, std::min(bottom - top, 16));
    const int bandRows = (bottom - top + bands - 1) / bands;
    WorkPool::Shared().ForEach(std::size_t(bands), [&](std::size_t band) {
        const int first = top + int(band) * bandRows;
        if (first < bottom)
            compositeRows(cv::Range(first, std::min(bottom, first + bandRows)));
    });
    return 0;
}

}  // namespace

int CompositeOnColour(CPicture& picture, const PersonMatte& matte, std::uint32_t colour,
                      const CropRect* region)
{
    return CompositeArea(picture, matte, colour, cv::Rect(0, 0, picture.Width(), picture.Height()),
                         region);
}

int MatteAlphaPicture(const PersonMatte& matte, int width, int height, CPicture& alpha)
{
    if (matte.IsEmpty() || width <= 0 || height <= 0 || alpha.CreateBlank(width, height, 0) != 0)
        return 1;
    try {
        cv::Mat scaled, ignored;
        ScaledMatte(matte, cv::Size(width, height), scaled, ignored);
        cv::Mat out = PictureColour(alpha);
        cv::cvtColor(scaled, out, cv::COLOR_GRAY2BGR);
        return 0;
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    alpha.Release();
    return 1;
}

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

// MakeRegionMatte on the calling thread.
int MakeHere(const CPicture& copy, int reduction, int photoWidth, int photoHeight,
             const CropRect* region, int longSide, RegionMatte& made)
{
    made = {};
    MattePlan plan;
    if (copy.IsEmpty() || reduction < 1 || photoWidth <= 0 || photoHeight <= 0 ||
        copy.Width() != (photoWidth + reduction - 1) / reduction ||
        copy.Height() != (photoHeight + reduction - 1) / reduction ||
        !PlanMatte(cv::Size(photoWidth, photoHeight), region, longSide, reduction, plan))
        return 1;
    try {
        if (!MatteOfWorking(WorkingFromCopy(PictureColour(copy), reduction, plan), made.matte))
            return 1;
    } catch (const cv::Exception&) {
        made.matte = {};
        return 1;
    } catch (const std::bad_alloc&) {
        made.matte = {};
        return 1;
    }
    made.photoWidth = photoWidth;
    made.photoHeight = photoHeight;
    made.area = CropRect{plan.area.x, plan.area.y, plan.area.x + plan.area.width,
                         plan.area.y + plan.area.height};
    return 0;
}

// CompositeRegionMatte on the calling thread.
int CompositeHere(CPicture& photo, const RegionMatte& made, BackgroundColour colour,
                  const CropRect* region)
{
    if (made.matte.IsEmpty() || photo.Width() != made.photoWidth ||
        photo.Height() != made.photoHeight)
        return 1;
    const cv::Rect inside = CompositedPart(region, cv::Size(photo.Width(), photo.Height()));
    if (inside.empty())
        return 1;
    const CropRect composited{inside.x, inside.y, inside.x + inside.width,
                              inside.y + inside.height};
    const cv::Rect area(made.area.left, made.area.top, made.area.Width(), made.area.Height());
    return CompositeArea(photo, made.matte, BackgroundColourValue(colour), area, &composited);
}


}  // namespace

int RegionMatteReduction(int photoWidth, int photoHeight, const CropRect* region, int longSide)
{
    MattePlan plan;
    for (const int reduction : {8, 4, 2})
        if (PlanMatte(cv::Size(photoWidth, photoHeight), region, longSide, reduction, plan))
            return reduction;
    return 1;
}

int MakeRegionMatte(const CPicture& copy, int reduction, int photoWidth, int photoHeight,
                    const CropRect* region, int longSide, RegionMatte& made)
{
    return MakeHere(copy, reduction, photoWidth, photoHeight, region, longSide, made);
}

int CompositeRegionMatte(CPicture& photo, const RegionMatte& made, BackgroundColour colour,
                         const CropRect* region)
{
    return CompositeHere(photo, made, colour, region);
}

int ReplaceBackground(CPicture& picture, BackgroundColour colour, const CropRect* region,
                      int longSide)
{
    RegionMatte made;
    return MakeHere(picture, 1, picture.Width(), picture.Height(), region, longSide, made) == 0
               ? CompositeHere(picture, made, colour, region)
               : 1;
}

}  // namespace kivrano
