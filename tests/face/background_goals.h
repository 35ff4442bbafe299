// The measured goals of background replacement on the face corpus, shared by the unit tests and
// the bench: the background's pixels on the chosen colour, the face unchanged, and the result on
// a busy background close to the result on the studio's plain one.
//
// The face region is the face mesh's outline of the face (its convex hull: the outline is convex
// but for a point or two at the jaw), shrunk by 4 pixels. The "mask edge" is the
// edge of the result's own alpha at one half.
#pragma once

#include "face/background/background.h"
#include "face/background/matte_steps.h"
#include "face/search/face.h"
#include "image/picture.h"
#include "tests/face/face_corpus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kivrano::test {

struct Point2 {
    double x = 0;
    double y = 0;
};

// The face mesh's outline of the face in the photo (face/face.h); empty without a face or the
// face models.
inline std::vector<Point2> FaceOutline(const CPicture& photo)
{
    std::vector<Point2> points;
    for (const FacePoint& point : FindFaceOutline(photo))
        points.push_back({point.x, point.y});
    return points;
}

// Convex hull, counter-clockwise in image coordinates turned upright (monotone chain).
inline std::vector<Point2> ConvexHull(std::vector<Point2> points)
{
    std::sort(points.begin(), points.end(), [](const Point2& a, const Point2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    if (points.size() < 3)
        return points;
    const auto cross = [](const Point2& o, const Point2& a, const Point2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Point2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// 1 for pixels whose centre lies inside the hull at least `inset` pixels from every side.
inline std::vector<std::uint8_t> HullMask(const std::vector<Point2>& hull, int width, int height,
                                          double inset)
{
    std::vector<std::uint8_t> mask(std::size_t(width) * height, 0);
    if (hull.size() < 3)
        return mask;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool inside = true;
            for (std::size_t i = 0; i < hull.size() && inside; ++i) {
                const Point2& a = hull[i];
                const Point2& b = hull[(i + 1) % hull.size()];
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                const double side =
                    ((b.x - a.x) * (y + 0.5 - a.y) - (b.y - a.y) * (x + 0.5 - a.x)) / length;
                inside = length == 0 || side >= inset;
            }
            mask[std::size_t(y) * width + x] = inside;
        }
    return mask;
}

// Chamfer distance (3-4) in pixels from every pixel to the nearest pixel with `from` set.
inline std::vector<float> DistanceTo(const std::vector<std::uint8_t>& from, int width, int height)
{
    const float far = 1e9f;
    std::vector<float> d(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        d[i] = from[i] ? 0 : far;
    const auto at = [&](int x, int y) -> float& { return d[std::size_t(y) * width + x]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float& v = at(x, y);
            if (x > 0)
                v = std::min(v, at(x - 1, y) + 1);
            if (y > 0)
                v = std::min(v, at(x, y - 1) + 1);
            if (x > 0 && y > 0)
                v = std::min(v, at(x - 1, y - 1) + 1.4142f);
            if (x + 1 < width && y > 0)
                v = std::min(v, at(x + 1, y - 1) + 1.4142f);
        }
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < width)
                v = std::min(v, at(x + 1, y) + 1);
            if (y + 1 < height)
                v = std::min(v, at(x, y + 1) + 1);
            if (x + 1 < width && y + 1 < height)
                v = std::min(v, at(x + 1, y + 1) + 1.4142f);
            if (x > 0 && y + 1 < height)
                v = std::min(v, at(x - 1, y + 1) + 1.4142f);
        }
    return d;
}

// A busy texture: shelves of coloured blocks, stripes and a fine pattern, seeded by `seed`.
inline void BusyTexture(CPicture& texture, int width, int height, unsigned seed)
{
    texture.CreateBlank(width, height);
    std::uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const int shelf = std::max(24, height / 9);
    for (int top = 0; top < height; top += shelf) {
        int x = 0;
        while (x < width) {
            const int w = 8 + int(next() % std::max(9, width / 12));
            const int r = int(next() % 256), g = int(next() % 256), b = int(next() % 256);
            for (int y = top; y < std::min(height, top + shelf - 4); ++y) {
                for (int xx = x; xx < std::min(width, x + w); ++xx) {
                    const int stripe = ((xx + y) / 3) % 2 ? 25 : -25;
                    std::uint8_t* p = texture.PixelAddress(xx, y);
                    p[0] = std::uint8_t(std::clamp(b + stripe, 0, 255));
                    p[1] = std::uint8_t(std::clamp(g + stripe, 0, 255));
                    p[2] = std::uint8_t(std::clamp(r + stripe, 0, 255));
                }
            }
            x += w;
        }
        for (int y = std::max(0, top + shelf - 4); y < std::min(height, top + shelf); ++y)
            for (int xx = 0; xx < width; ++xx) {
                std::uint8_t* p = texture.PixelAddress(xx, y);
                p[0] = 40, p[1] = 60, p[2] = 90;  // the shelf board
            }
    }
}

// The photo with its background replaced by `texture` through the matte of the plain photo:
// pixel + (1 - alpha) (texture - old background). The matte must have the photo's size.
inline void PutOnTexture(const CPicture& photo, const PersonMatte& matte, const CPicture& texture,
                         CPicture& out)
{
    out.CopyFrom(photo);
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x) {
            const std::size_t i = std::size_t(y) * matte.width + x;
            const int share = 255 - matte.alpha[i];
            std::uint8_t* p = out.PixelAddress(x, y);
            const std::uint8_t* t = texture.PixelAddress(x, y);
            for (int k = 0; k < 3; ++k) {
                const int value = p[k] + share * (t[k] - matte.background[3 * i + k]) / 255;
                p[k] = std::uint8_t(std::clamp(value, 0, 255));
            }
        }
}

struct BackgroundGoals {
    double backgroundShare = 0;  // share of background pixels within 2 levels of the colour
    long backgroundPixels = 0;   // pixels further than 8 px from the edge, background side
    double faceDifference = -1;  // mean difference inside the face region (-1: no region)
    double busyDifference = -1;  // mean difference busy vs plain outside the edge band
};

// The matte's person: alpha at least `threshold` (0..255).
inline std::vector<std::uint8_t> MattePerson(const PersonMatte& matte, int threshold = 128)
{
    std::vector<std::uint8_t> person(matte.alpha.size());
    for (std::size_t i = 0; i < person.size(); ++i)
        person[i] = matte.alpha[i] >= threshold;
    return person;
}

// The model's own mask at width x height: the probability map (size x size) upsampled bilinearly
// (pixel centres aligned), at least one half.
inline std::vector<std::uint8_t> ModelPerson(const std::vector<float>& probability, int size,
                                             int width, int height)
{
    std::vector<std::uint8_t> person(std::size_t(width) * height);
    const auto at = [&](int x, int y) {
        return probability[std::size_t(std::clamp(y, 0, size - 1)) * size +
                           std::clamp(x, 0, size - 1)];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double fx = (x + 0.5) * size / width - 0.5, fy = (y + 0.5) * size / height - 0.5;
            const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            const double ax = fx - x0, ay = fy - y0;
            const double p = (1 - ay) * ((1 - ax) * at(x0, y0) + ax * at(x0 + 1, y0)) +
                             ay * ((1 - ax) * at(x0, y0 + 1) + ax * at(x0 + 1, y0 + 1));
            person[std::size_t(y) * width + x] = p >= 0.5;
        }
    return person;
}

// The share of pixels further than `band` from the edge of `person` on its background side that
// lie within `levels` of `colour` in every channel, and how many such pixels there are.
inline void MeasureBackground(const CPicture& result, const std::vector<std::uint8_t>& person,
                              std::uint32_t colour, int band, int levels, BackgroundGoals& goals)
{
    const std::vector<float> distance = DistanceTo(person, result.Width(), result.Height());
    const int want[3] = {int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF)};
    long total = 0, near = 0;
    for (int y = 0; y < result.Height(); ++y)
        for (int x = 0; x < result.Width(); ++x) {
            if (distance[std::size_t(y) * result.Width() + x] <= band)
                continue;
            ++total;
            const std::uint8_t* p = result.PixelAddress(x, y);
            bool ok = true;
            for (int k = 0; k < 3; ++k)
                ok = ok && std::abs(p[k] - want[k]) <= levels;
            near += ok;
        }
    goals.backgroundPixels = total;
    goals.backgroundShare = total ? double(near) / total : 0;
}

// Mean absolute difference over the pixels where `where` is set (all channels).
inline double MeanDifference(const CPicture& a, const CPicture& b,
                             const std::vector<std::uint8_t>& where)
{
    double sum = 0;
    long count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (!where[std::size_t(y) * a.Width() + x])
                continue;
            const std::uint8_t* p = a.PixelAddress(x, y);
            const std::uint8_t* q = b.PixelAddress(x, y);
            for (int k = 0; k < 3; ++k)
                sum += std::abs(p[k] - q[k]);
            count += 3;
        }
    return count ? sum / count : -1;
}

// Pixels further than `band` from the matte's edge (on either side).
inline std::vector<std::uint8_t> AwayFromEdge(const PersonMatte& matte, int band)
{
    std::vector<std::uint8_t> person(matte.alpha.size()), background(matte.alpha.size());
    for (std::size_t i = 0; i < person.size(); ++i) {
        person[i] = matte.alpha[i] >= 128;
        background[i] = !person[i];
    }
    const std::vector<float> toPerson = DistanceTo(person, matte.width, matte.height);
    const std::vector<float> toBackground = DistanceTo(background, matte.width, matte.height);
    std::vector<std::uint8_t> away(person.size());
    for (std::size_t i = 0; i < away.size(); ++i)
        away[i] = toPerson[i] > band || toBackground[i] > band;
    return away;
}

// A photo's matte refined at the photo's own size (so the goals are measured on the matte's
// pixels) from the model's probability, and the photo composited onto the colour with it.
struct Replaced {
    PersonMatte matte;
    CPicture result;
};
inline bool Replace(const CPicture& photo, const std::vector<float>& probability, int size,
                    BackgroundColour colour, Replaced& out)
{
    const int longSide = std::max(photo.Width(), photo.Height());
    if (!RefinePersonMatte(photo, probability, size, size, out.matte, longSide))
        return false;
    out.result.CopyFrom(photo);
    return CompositeOnColour(out.result, out.matte, BackgroundColourValue(colour)) == 0;
}

// The photo's background replaced within `region` (the whole photo without one) through its own
// matte: MakeRegionMatte from the photo itself, then CompositeRegionMatte. 0 replaced, 1 not
// (the photo is then unchanged).
inline int ReplaceBackground(CPicture& photo, BackgroundColour colour,
                             const CropRect* region = nullptr, int longSide = kMatteLongSide)
{
    RegionMatte made;
    if (MakeRegionMatte(photo, 1, photo.Width(), photo.Height(), region, longSide, made) != 0)
        return 1;
    return CompositeRegionMatte(photo, made, colour, region);
}

}  // namespace kivrano::test
