// Unit conversions of the printing layer. 2.54 has no exact binary form, so the conversions work
// with 254 hundredths of a millimetre per inch: whole-pixel inputs give the exact decimal result
// before the truncation (1500 pixels at 300 dpi are 1270 tenths, not 1269).
#include "print/print_units.h"

#include <cmath>
#include <limits>

namespace kivrano {

int PixelsToTenthMm(int pixels, int dpi)
{
    if (dpi <= 0)
        return 0;
    return static_cast<int>(static_cast<long long>(pixels) * 254 / dpi);
}

double PixelsToCm(int pixels, int dpi)
{
    if (dpi <= 0)
        return 0.0;
    return static_cast<double>(pixels) * 254.0 / dpi / 100.0;
}

int CmToPixels(double cm, int dpi)
{
    if (dpi <= 0 || !std::isfinite(cm))
        return 0;
    // The small allowance keeps decimal centimetres such as 2.54 from truncating one pixel short.
    double pixels = dpi * cm * 100.0 / 254.0;
    pixels += pixels >= 0 ? 1e-9 : -1e-9;
    constexpr double kLimit = std::numeric_limits<int>::max();
    if (pixels >= kLimit)
        return std::numeric_limits<int>::max();
    if (pixels <= -kLimit)
        return -std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(pixels));
}

}  // namespace kivrano
