// Compositing a photo onto a plain colour with its person matte (see background_replace.h).
#include "face/background_replace.h"

#include "image/picture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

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

int CompositeOnColour(CPicture& picture, const PersonMatte& matte, std::uint32_t colour)
{
    if (picture.IsEmpty() || matte.IsEmpty() ||
        matte.alpha.size() != std::size_t(matte.width) * matte.height ||
        matte.background.size() != matte.alpha.size() * 3)
        return 1;
    try {
        cv::Mat image = PictureMat(picture);
        cv::Mat alpha, background;
        ScaledMatte(matte, image.size(), alpha, background);
        const int target[3] = {int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF),
                               int(colour & 0xFF)};  // blue, green, red
        // Person pixels stay; background pixels become the colour; an edge pixel keeps its own
        // colour with the old background's share (1 - alpha) swapped for the new colour:
        // out = pixel + (1 - alpha) (colour - old background).
        cv::parallel_for_(cv::Range(0, image.rows), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                std::uint8_t* p = image.ptr<std::uint8_t>(y);
                const std::uint8_t* a = alpha.ptr<std::uint8_t>(y);
                const std::uint8_t* b = background.ptr<std::uint8_t>(y);
                for (int x = 0; x < image.cols; ++x, p += 3, b += 3) {
                    const int share = 255 - a[x];
                    if (share == 0)
                        continue;
                    for (int k = 0; k < 3; ++k) {
                        if (share == 255) {
                            p[k] = static_cast<std::uint8_t>(target[k]);
                            continue;
                        }
                        const int value = p[k] + (share * (target[k] - b[k]) + 127) / 255;
                        p[k] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
                    }
                }
            }
        });
        return 0;
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return 1;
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

bool ComputePersonMatte(const CPicture& picture, PersonMatte& matte, int longSide)
{
    matte = {};
    std::vector<float> probability;
    int size = 0;
    if (!PersonProbability(picture, probability, size))
        return false;
    return RefinePersonMatte(picture, probability, size, size, matte, longSide);
}

int ReplaceBackground(CPicture& picture, BackgroundColour colour)
{
    PersonMatte matte;
    if (!ComputePersonMatte(picture, matte))
        return 1;
    return CompositeOnColour(picture, matte, BackgroundColourValue(colour));
}

}  // namespace kivrano
