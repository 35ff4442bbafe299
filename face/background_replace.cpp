// Compositing a photo onto a plain colour with its person matte (see background_replace.h).
#include "face/background_replace.h"

#include "image/picture.h"

#include <algorithm>
#include <cmath>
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

cv::Mat PictureMat(CPicture& picture)
{
    return cv::Mat(picture.Height(), picture.Width(), CV_8UC3, picture.PixelAddress(0, 0),
                   picture.Stride());
}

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

Taps BilinearTaps(int outputSize, int matteSize)
{
    Taps taps;
    taps.first.resize(std::size_t(outputSize));
    taps.weight.resize(std::size_t(outputSize));
    const double step = double(matteSize) / outputSize;
    for (int i = 0; i < outputSize; ++i) {
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, double(matteSize - 1));
        const int first = std::min(static_cast<int>(at), std::max(matteSize - 2, 0));
        taps.first[std::size_t(i)] = first;
        taps.weight[std::size_t(i)] =
            matteSize > 1 ? static_cast<int>(std::lround((at - first) * 256)) : 0;
    }
    return taps;
}

}  // namespace

int CompositeOnColour(CPicture& picture, const PersonMatte& matte, std::uint32_t colour,
                      const CropRect* region)
{
    if (picture.IsEmpty() || matte.IsEmpty() ||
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
    const Taps columns = BilinearTaps(picture.Width(), matte.width);
    const Taps rows = BilinearTaps(picture.Height(), matte.height);
    const int target[3] = {int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF),
                           int(colour & 0xFF)};  // blue, green, red
    const int mw = matte.width;
    const int dx = matte.width > 1 ? 1 : 0;
    const int dy = matte.height > 1 ? mw : 0;
    // Person pixels stay; background pixels become the colour; an edge pixel keeps its own
    // colour with the old background's share (1 - alpha) swapped for the new colour:
    // out = pixel + (1 - alpha) (colour - old background).
    // Runs of output columns that share their first matte column: a run whose four matte samples
    // are all person or all background is skipped or filled whole.
    std::vector<std::pair<int, int>> runs;  // [start, end) of output columns
    for (int x = left; x < right;) {
        int end = x + 1;
        while (end < right && columns.first[std::size_t(end)] == columns.first[std::size_t(x)])
            ++end;
        runs.emplace_back(x, end);
        x = end;
    }
    cv::parallel_for_(cv::Range(top, bottom), [&](const cv::Range& range) {
        for (int y = range.start; y < range.end; ++y) {
            const int wy = rows.weight[std::size_t(y)];
            const std::size_t rowStart = std::size_t(rows.first[std::size_t(y)]) * mw;
            for (const auto& [start, end] : runs) {
                const std::size_t i = rowStart + std::size_t(columns.first[std::size_t(start)]);
                const std::uint8_t* a = matte.alpha.data() + i;
                std::uint8_t* p = picture.PixelAddress(start, y);
                if ((a[0] & a[dx] & a[dy] & a[dy + dx]) == 255)
                    continue;  // inside the person
                if ((a[0] | a[dx] | a[dy] | a[dy + dx]) == 0) {
                    for (int x = start; x < end; ++x, p += 3) {  // the background
                        p[0] = std::uint8_t(target[0]);
                        p[1] = std::uint8_t(target[1]);
                        p[2] = std::uint8_t(target[2]);
                    }
                    continue;
                }
                const std::uint8_t* b = matte.background.data() + 3 * i;
                for (int x = start; x < end; ++x, p += 3) {
                    const int wx = columns.weight[std::size_t(x)];
                    const int top2 = a[0] * (256 - wx) + a[dx] * wx;
                    const int bottom2 = a[dy] * (256 - wx) + a[dy + dx] * wx;
                    const int share = 255 - ((top2 * (256 - wy) + bottom2 * wy + 32768) >> 16);
                    if (share == 0)
                        continue;
                    if (share == 255) {
                        p[0] = std::uint8_t(target[0]);
                        p[1] = std::uint8_t(target[1]);
                        p[2] = std::uint8_t(target[2]);
                        continue;
                    }
                    for (int k = 0; k < 3; ++k) {
                        const int bt = b[k] * (256 - wx) + b[3 * dx + k] * wx;
                        const int bb = b[3 * dy + k] * (256 - wx) + b[3 * (dy + dx) + k] * wx;
                        const int old = (bt * (256 - wy) + bb * wy + 32768) >> 16;
                        const int value = p[k] + (share * (target[k] - old) + 127) / 255;
                        p[k] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
                    }
                }
            }
        }
    });
    return 0;
}

int MatteAlphaPicture(const PersonMatte& matte, int width, int height, CPicture& alpha)
{
    if (matte.IsEmpty() || width <= 0 || height <= 0 || alpha.CreateBlank(width, height, 0) != 0)
        return 1;
    try {
        cv::Mat scaled, ignored;
        ScaledMatte(matte, cv::Size(width, height), scaled, ignored);
        cv::Mat out = PictureMat(alpha);
        cv::cvtColor(scaled, out, cv::COLOR_GRAY2BGR);
        return 0;
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    alpha.Release();
    return 1;
}

int ReplaceBackground(CPicture& picture, BackgroundColour colour, const CropRect* region,
                      int longSide)
{
    PersonMatte matte;
    if (!ComputePersonMatte(picture, matte, longSide))
        return 1;
    return CompositeOnColour(picture, matte, BackgroundColourValue(colour), region);
}

}  // namespace kivrano
