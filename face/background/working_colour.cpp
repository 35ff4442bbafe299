// The working picture of the refinement: a photo reduced by a whole factor (see matte_steps.h).
#include "face/background/matte_steps.h"

#include <algorithm>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace kivrano {

int WorkingFactor(cv::Size size, int longSide)
{
    const int side = std::max(size.width, size.height);
    return std::max(1, (side + std::max(longSide, 16) - 1) / std::max(longSide, 16));
}

namespace {

// The mean of each `factor` x `factor` block of a BGR picture whose size the factor divides,
// rounded as OpenCV's area reduction rounds (so the result is the same to the bit): the rows of a
// block summed into one row of 16-bit sums first (a plain loop the compiler turns into vector
// adds), then the columns. OpenCV's own fast path sums every block pixel by pixel for factors
// above 2, several times the work on a 12 MP photo. Inlined into two builds below, one for every
// x86-64 processor and one for AVX2; integer sums and one multiplication per value give the same
// pixels in both.
[[gnu::always_inline]] inline cv::Mat SumBlocks(const cv::Mat& whole, int factor)
{
    const int width = whole.cols / factor, height = whole.rows / factor;
    const int values = whole.cols * 3;
    cv::Mat reduced(height, width, CV_8UC3);
    std::vector<std::uint16_t> sums(static_cast<std::size_t>(values));
    const float scale = 1.f / float(factor * factor);
    for (int y = 0; y < height; ++y) {
        // Two rows at a time (a factor above 2 has at least two), the first pair setting the sums.
        for (int row = y * factor; row < (y + 1) * factor; row += 2) {
            const std::uint8_t* in = whole.ptr<std::uint8_t>(row);
            const std::uint8_t* next =
                row + 1 < (y + 1) * factor ? whole.ptr<std::uint8_t>(row + 1) : nullptr;
            std::uint16_t* sum = sums.data();
            if (row == y * factor)
                for (int i = 0; i < values; ++i)
                    sum[i] = static_cast<std::uint16_t>(in[i] + next[i]);
            else if (next)
                for (int i = 0; i < values; ++i)
                    sum[i] = static_cast<std::uint16_t>(sum[i] + in[i] + next[i]);
            else
                for (int i = 0; i < values; ++i)
                    sum[i] = static_cast<std::uint16_t>(sum[i] + in[i]);
        }
        std::uint8_t* out = reduced.ptr<std::uint8_t>(y);
        const std::uint16_t* sum = sums.data();
        for (int x = 0; x < width; ++x, out += 3) {
            int block[3] = {0, 0, 0};
            for (int i = 0; i < factor; ++i, sum += 3) {
                block[0] += sum[0];
                block[1] += sum[1];
                block[2] += sum[2];
            }
            for (int k = 0; k < 3; ++k)
                out[k] = cv::saturate_cast<std::uint8_t>(float(block[k]) * scale);
        }
    }
    return reduced;
}

cv::Mat MeanOfBlocksPlain(const cv::Mat& whole, int factor)
{
    return SumBlocks(whole, factor);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KIVRANO_AVX2_BUILD 1
__attribute__((target("avx2"))) cv::Mat MeanOfBlocksAvx2(const cv::Mat& whole, int factor)
{
    return SumBlocks(whole, factor);
}

// Whether the processor has AVX2, asked once, at the first use. (Not while the program is loaded,
// as the resolver of a function built with target_clones asks: that runs before a sanitizer's
// run-time is up and stopped every program of the thread-sanitizer build.)
bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

cv::Mat MeanOfBlocks(const cv::Mat& whole, int factor)
{
#if defined(KIVRANO_AVX2_BUILD)
    if (HasAvx2())
        return MeanOfBlocksAvx2(whole, factor);
#endif
    return MeanOfBlocksPlain(whole, factor);
}

}  // namespace

cv::Mat WorkingColour(const cv::Mat& whole, int longSide)
{
    const int factor = WorkingFactor(whole.size(), longSide);
    if (factor <= 1)
        return whole;
    // 16-bit sums hold up to 257 rows of 255; a factor of 2 has OpenCV's vector path.
    if (factor > 2 && factor <= 256 && whole.type() == CV_8UC3 && whole.cols % factor == 0 &&
        whole.rows % factor == 0)
        return MeanOfBlocks(whole, factor);
    cv::Mat colour;
    cv::resize(whole, colour,
               cv::Size(std::max(1, whole.cols / factor), std::max(1, whole.rows / factor)), 0, 0,
               cv::INTER_AREA);
    return colour;
}

}  // namespace kivrano
