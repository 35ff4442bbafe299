// Conversions between pixels at a resolution and the units of paper and roll widths: tenths of a
// millimetre (paper sizes handed to the printer) and centimetres (roll widths of the settings).
// A resolution of 0 or below converts to 0.
#pragma once

namespace kivrano {

// pixels / dpi x 2.54 x 100, truncated toward zero.
int PixelsToTenthMm(int pixels, int dpi);
// pixels / dpi x 2.54.
double PixelsToCm(int pixels, int dpi);
// dpi x cm / 2.54, truncated toward zero.
int CmToPixels(double cm, int dpi);

}  // namespace kivrano
