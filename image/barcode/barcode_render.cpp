// RenderBarcode: paints a module sequence black on white into a picture, upright or turned,
// then scales it into the requested box unless the caller keeps the module size.
#include "image/barcode/barcode.h"
#include "image/picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kivrano {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kEanQuietModules = 7;

// A bar length as the integer part of `value`; 0 when it is not a usable size, so that
// CreateBlank refuses it instead of the conversion overflowing.
int LengthOf(double value)
{
    if (!(value >= 1.0) || value > static_cast<double>(kMaxPicturePixels))
        return 0;
    return static_cast<int>(value);
}

// The 102 modules of an EAN-13 image: quiet zone, guards and both data halves.
bool EanImageModules(std::string_view text, std::vector<std::uint8_t>& modules,
                     std::vector<bool>& guard)
{
    EanHalf left{}, right{};
    std::string code(text);
    if (!Ean13Modules(left, right, code))
        return false;
    modules.assign(kEanImageModules, 0);
    guard.assign(kEanImageModules, false);
    int at = kEanQuietModules;
    auto put = [&](std::uint8_t value, bool isGuard) {
        modules[at] = value;
        guard[at] = isGuard;
        ++at;
    };
    for (std::uint8_t m : {1, 0, 1})
        put(m, true);
    for (std::uint8_t m : left)
        put(m, false);
    for (std::uint8_t m : {0, 1, 0, 1, 0})
        put(m, true);
    for (std::uint8_t m : right)
        put(m, false);
    for (std::uint8_t m : {1, 0, 1})
        put(m, true);
    return true;
}

bool PaintEan(CPicture& picture, std::string_view text, double aspect, bool turned)
{
    std::vector<std::uint8_t> modules;
    std::vector<bool> guard;
    if (!EanImageModules(text, modules, guard))
        return false;
    const int length = LengthOf(turned ? kEanImageModules / aspect : kEanImageModules * aspect);
    const int created = turned ? picture.CreateBlank(length, kEanImageModules, kWhite)
                               : picture.CreateBlank(kEanImageModules, length, kWhite);
    if (created != 0)
        return false;
    const int guardBar = length * 7 / 8;
    const int dataBar = length * 6 / 8;
    for (int i = 0; i < kEanImageModules; ++i) {
        if (!modules[i])
            continue;
        const int bar = guard[i] ? guardBar : dataBar;
        for (int j = 0; j < bar; ++j) {
            if (turned)
                picture.SetPixel(length - 1 - j, i, kBlack);  // from the right edge leftwards
            else
                picture.SetPixel(i, j, kBlack);  // from the top down
        }
    }
    return true;
}

bool PaintInterleaved(CPicture& picture, std::string_view text, double aspect, bool turned)
{
    InterleavedModules modules{};
    const int count = Interleaved2of5(modules, text, false);
    if (count <= 0)
        return false;
    const int length = LengthOf(turned ? count / aspect : count * aspect);
    const int created = turned ? picture.CreateBlank(length, count, kWhite)
                               : picture.CreateBlank(count, length, kWhite);
    if (created != 0)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!modules[i])
            continue;
        for (int j = 0; j < length; ++j)
            turned ? picture.SetPixel(j, i, kBlack) : picture.SetPixel(i, j, kBlack);
    }
    return true;
}

// Scales `picture` to fit a x b keeping its aspect and centres it on white (contain, exact,
// forced). Nearest-neighbour sampling keeps every module a solid block of black or white: an
// interpolating scaler would turn a one-module bar into a grey ramp and lose the bar widths a
// scanner reads.
bool FitOnWhite(CPicture& picture, int a, int b)
{
    const double scale = std::min(static_cast<double>(a) / picture.Width(),
                                  static_cast<double>(b) / picture.Height());
    const int width = std::clamp(static_cast<int>(std::lround(picture.Width() * scale)), 1, a);
    const int height = std::clamp(static_cast<int>(std::lround(picture.Height() * scale)), 1, b);
    CPicture fitted;
    if (fitted.CreateBlank(a, b, kWhite) != 0)
        return false;
    const int left = (a - width) / 2, top = (b - height) / 2;
    for (int y = 0; y < height; ++y) {
        const int sourceY = std::min(picture.Height() - 1, static_cast<int>(y / scale));
        for (int x = 0; x < width; ++x) {
            const int sourceX = std::min(picture.Width() - 1, static_cast<int>(x / scale));
            fitted.SetPixel(left + x, top + y, picture.GetPixel(sourceX, sourceY));
        }
    }
    picture = std::move(fitted);
    return true;
}

}  // namespace

bool RenderBarcode(CPicture& picture, std::string_view text, int a, int b, bool keep, bool turned,
                   bool ean)
{
    picture.Release();
    if (a <= 0 || b <= 0)
        return false;
    const double aspect = static_cast<double>(b) / a;
    const bool painted = ean ? PaintEan(picture, text, aspect, turned)
                             : PaintInterleaved(picture, text, aspect, turned);
    if (painted && (keep || FitOnWhite(picture, a, b)))
        return true;
    picture.Release();
    return false;
}

}  // namespace kivrano
