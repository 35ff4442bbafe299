// Compositing a photo onto a plain colour with its person matte, and the matte as a picture
// (see background.h and matte_steps.h).
#include "face/background/matte_steps.h"
#include "face/models/model_input.h"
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

}  // namespace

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

int CompositeOnColour(CPicture& picture, const PersonMatte& matte, std::uint32_t colour,
                      const CropRect* region)
{
    return CompositeArea(picture, matte, colour, cv::Rect(0, 0, picture.Width(), picture.Height()),
                         region);
}

int AlphaOverArea(const PersonMatte& matte, cv::Size size, const cv::Rect& area, CPicture& alpha)
{
    const cv::Rect inside = area & cv::Rect(cv::Point(0, 0), size);
    if (matte.IsEmpty() || matte.alpha.size() != std::size_t(matte.width) * matte.height ||
        inside.empty() || alpha.CreateBlank(size.width, size.height, 0) != 0)
        return 1;
    // The matte scaled to the area, then its border repeated out to the picture's edges.
    const cv::Mat planes(matte.height, matte.width, CV_8U,
                         const_cast<std::uint8_t*>(matte.alpha.data()));
    cv::Mat scaled;
    if (area.size() == planes.size())
        scaled = planes;
    else
        cv::resize(planes, scaled, area.size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat spread;
    cv::copyMakeBorder(scaled(inside - area.tl()), spread, inside.y,
                       size.height - inside.y - inside.height, inside.x,
                       size.width - inside.x - inside.width, cv::BORDER_REPLICATE);
    cv::Mat out = PictureColour(alpha);
    cv::cvtColor(spread, out, cv::COLOR_GRAY2BGR);
    return 0;
}

int MatteAlphaPicture(const PersonMatte& matte, int width, int height, CPicture& alpha)
{
    return AlphaOverArea(matte, cv::Size(width, height), cv::Rect(0, 0, width, height), alpha);
}

}  // namespace kivrano
