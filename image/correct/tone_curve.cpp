// The per-value correction formulas. Each is evaluated in double precision in the order it is
// written (integer products first where the formula multiplies integers), then truncated.
#include "image/correct/tone_curve.h"

#include <algorithm>

namespace kivrano {

namespace {

// Toward zero. Values far outside any pixel range are held at +-1e9 first, so strengths beyond
// the application's ranges saturate instead of overflowing the conversion.
inline long long Trunc(double value)
{
    return static_cast<long long>(std::clamp(value, -1e9, 1e9));
}

inline std::uint8_t Clamp(long long value)
{
    return static_cast<std::uint8_t>(std::clamp<long long>(value, 0, 255));
}

template <typename Formula>
ToneCurve MakeCurve(Formula formula)
{
    ToneCurve curve;
    for (int v = 0; v < 256; ++v)
        curve[v] = Clamp(formula(v));
    return curve;
}

}  // namespace

ToneCurve IdentityCurve()
{
    return MakeCurve([](int v) { return v; });
}

ToneCurve Compose(const ToneCurve& first, const ToneCurve& second)
{
    ToneCurve curve;
    for (int v = 0; v < 256; ++v)
        curve[v] = second[first[v]];
    return curve;
}

ToneCurve BrightnessCurve(int a)
{
    const long long s = 2LL * a - 100;
    return MakeCurve([s](int v) -> long long {
        const long long w = std::min(v, 255 - v);  // 0 at both ends, 127 in the middle
        if (s > 0)
            return v + Trunc(static_cast<double>(w * s) / 100);
        if (s < 0)
            return v - Trunc(static_cast<double>(w * -s) / 100);
        return v;
    });
}

ToneCurve ContrastCurve(int a)
{
    const long long c = 2LL * a - 100;
    return MakeCurve([c](int v) -> long long {
        const long long d = v - 128;
        if (d > 0 && c > 0)
            return v + Trunc(static_cast<double>((128 - d) * c) / 100);
        if (d > 0 && c < 0)
            return v - Trunc(static_cast<double>(d * -c) / 100);
        if (d < 0 && c > 0)
            return v - Trunc(static_cast<double>((128 + d) * c) / 100);
        if (d < 0 && c < 0)
            return v + Trunc(static_cast<double>(-d * -c) / 100);
        return v;
    });
}

ToneCurve HighlightsCurve(int a)
{
    const double s = 2.0 * a - 100;
    return MakeCurve([s](int v) -> long long {
        if (v < 128 || s == 0)
            return v;
        if (s < 0)
            return v - Trunc((v - 128) / 1 * (-s / 100));
        return v + Trunc((v - 128) / 3.0 * (s / 100));
    });
}

ToneCurve ShadowsCurve(int a)
{
    const double s = 2.0 * a - 100;
    return MakeCurve([s](int v) -> long long {
        if (v >= 128 || s == 0)
            return v;
        if (s < 0)
            return v + Trunc((128 - v) / 1 * (-s / 100));
        return v - Trunc((128 - v) / 3.0 * (s / 100));
    });
}

ToneCurve DominanceCurve(int a)
{
    const double g = (2.0 * a - 100) / 100;
    return MakeCurve([g](int v) -> long long {
        const int w = v < 128 ? v : 256 - v;
        return v + Trunc(w / 1.5 * g);
    });
}

ToneCurve LevelsCurve(int a, int low, int high)
{
    const long long s = 2LL * a - 100;
    const long long span = high - low;
    long long target = 0, base = 0;
    if (s > 0) {
        target = span + Trunc(static_cast<double>((255 - high + low) * s) / 100);
        base = low - Trunc(static_cast<double>(low * s) / 100);
    } else {
        target = span - Trunc(static_cast<double>(span * -s) / 100);
        base = low + Trunc(static_cast<double>((128 - low) * -s) / 100);
    }
    const double ratio = static_cast<double>(target) / static_cast<double>(span);
    return MakeCurve([=](int v) -> long long { return base + Trunc((v - low) * ratio); });
}

PixelCurves PixelCurves::Identity()
{
    const ToneCurve identity = IdentityCurve();
    return {{identity, identity, identity}};
}

PixelCurves PixelCurves::On(const ToneCurve& curve, unsigned channels)
{
    PixelCurves curves = Identity();
    if (channels & CPicture::kBlue)
        curves.byte[0] = curve;
    if (channels & CPicture::kGreen)
        curves.byte[1] = curve;
    if (channels & CPicture::kRed)
        curves.byte[2] = curve;
    return curves;
}

void PixelCurves::Then(const PixelCurves& next)
{
    for (int i = 0; i < 3; ++i)
        byte[i] = Compose(byte[i], next.byte[i]);
}

bool PixelCurves::IsIdentity() const
{
    const ToneCurve identity = IdentityCurve();
    return byte[0] == identity && byte[1] == identity && byte[2] == identity;
}

std::array<int, 3> ChannelAverages::Averages(int height) const
{
    std::array<int, 3> result{};
    for (int i = 0; i < 3; ++i)
        result[i] =
            height > 0 ? static_cast<int>(rowMeanSums[i] / static_cast<std::uint64_t>(height)) : 0;
    return result;
}

ChannelAverages MeasureAverages(const PixelStore& store)
{
    ChannelAverages averages;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(store.width);
    for (int y = 0; y < store.height; ++y) {
        const std::uint8_t* p = store.Row(y);
        std::uint64_t sums[3] = {0, 0, 0};
        for (std::size_t i = 0; i < rowBytes; i += 3) {
            sums[0] += p[i];
            sums[1] += p[i + 1];
            sums[2] += p[i + 2];
        }
        for (int c = 0; c < 3; ++c)
            averages.rowMeanSums[c] += sums[c] / static_cast<std::uint64_t>(store.width);
    }
    return averages;
}

void ApplyCurves(PixelStore& store, const PixelCurves& curves, ChannelAverages* averages)
{
    const ToneCurve& blue = curves.byte[0];
    const ToneCurve& green = curves.byte[1];
    const ToneCurve& red = curves.byte[2];
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(store.width);
    for (int y = 0; y < store.height; ++y) {
        std::uint8_t* p = store.Row(y);
        std::uint64_t sums[3] = {0, 0, 0};
        for (std::size_t i = 0; i < rowBytes; i += 3) {
            p[i] = blue[p[i]];
            p[i + 1] = green[p[i + 1]];
            p[i + 2] = red[p[i + 2]];
            if (averages) {
                sums[0] += p[i];
                sums[1] += p[i + 1];
                sums[2] += p[i + 2];
            }
        }
        if (averages)
            for (int c = 0; c < 3; ++c)
                averages->rowMeanSums[c] += sums[c] / static_cast<std::uint64_t>(store.width);
    }
}

}  // namespace kivrano
