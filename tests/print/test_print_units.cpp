// The unit helpers between pixels, centimetres and tenths of a millimetre.
#include "print/print_units.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

struct TenthMmCase {
    int pixels;
    int dpi;
    int tenths;
};

TEST(PrintUnits, PixelsToTenthMmTruncates)
{
    const TenthMmCase cases[] = {
        {1228, 300, 1039},  // 1039.7
        {1500, 300, 1270},  // exactly 127 mm: no binary rounding error may cost a tenth
        {1000, 300, 846},   // 846.67
        {413, 300, 349},   {600, 600, 254},
        {-300, 300, -254}, {1228, 0, 0},  // no resolution: nothing
        {1228, -300, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelsToTenthMm(c.pixels, c.dpi), c.tenths) << c.pixels << " px at " << c.dpi;
}

struct CmCase {
    double cm;
    int dpi;
    int pixels;
};

TEST(PrintUnits, CmToPixelsTruncates)
{
    const CmCase cases[] = {
        {3.5, 300, 413},    // 413.39
        {10.2, 300, 1204},  // 1204.7: the roll width of a 10.2 cm printer
        {2.54, 300, 300},   // exactly one inch
        {2.54, 600, 600},  {0.0, 300, 0},
        {10.2, 0, 0},      {1e12, 300, 2147483647},  // saturates instead of overflowing
    };
    for (const auto& c : cases)
        EXPECT_EQ(CmToPixels(c.cm, c.dpi), c.pixels) << c.cm << " cm at " << c.dpi;
}

TEST(PrintUnits, PixelsToCmAndBackAgree)
{
    EXPECT_DOUBLE_EQ(PixelsToCm(300, 300), 2.54);
    EXPECT_NEAR(PixelsToCm(413, 300), 3.4967, 1e-4);
    EXPECT_EQ(PixelsToCm(300, 0), 0.0);
    for (int pixels : {1, 299, 413, 1204, 1818})
        EXPECT_EQ(CmToPixels(PixelsToCm(pixels, 300), 300), pixels) << pixels;
}

}  // namespace
}  // namespace kivrano
