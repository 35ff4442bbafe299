// The head-position template: a red crosshair and an upright capsule on a passport photo that
// show where the head belongs. Plain pixels, so that composing a sheet needs no painter: the
// straight strokes are 2-pixel bands, the two half circles of the capsule a table of the pixels a
// 2-pixel pen sets on them (the upper left quarter; the rest is its mirror image).
#include "app/sheets/sheet_layout.h"

#include <array>

namespace kivrano {

namespace {

constexpr std::uint32_t kTemplateRed = 0x0000FF;  // 0x00BBGGRR

// The capsule: an upper half circle in (35, 35)-(377, 377) from (377, 206) over the top to
// (35, 206), a lower half circle in (35, 118)-(377, 460) from (35, 289) under the bottom to
// (377, 289), and the straight sides x = 35 and x = 377 between them; the crosshair: the lines
// y = 265, x = 159 and x = 254 across the photo. Every stroke is 2 pixels wide, centred on its
// line, with flat ends.
constexpr int kCrosshairY = 265;
constexpr int kCrosshairX1 = 159;
constexpr int kCrosshairX2 = 254;
constexpr int kCapsuleLeft = 35;
constexpr int kCapsuleRight = 377;
constexpr int kSidesTop = 206;
constexpr int kSidesBottom = 289;
constexpr int kTemplateWidth = 413;
constexpr int kTemplateHeight = 531;
// A pixel column x of the left half lies at kMirrorX - x in the right half (around x = 206), a
// row y of the upper half circle at kMirrorY - y in the lower one (the centres y = 206 and 289).
constexpr int kMirrorX = 411;
constexpr int kMirrorY = 494;

// Rows 34 to 205 of the upper half circle: the first and last pixel the pen sets left of the
// centre line, one band per row.
constexpr int kArcFirstRow = 34;
struct Band {
    short first, last;
};
constexpr std::array<Band, 172> kUpperLeftArc{{
    {194, 205}, {184, 205}, {177, 193}, {171, 183}, {167, 176}, {163, 170}, {159, 166}, {156, 162},
    {153, 158}, {150, 155}, {147, 152}, {144, 149}, {142, 146}, {139, 143}, {137, 141}, {135, 138},
    {133, 136}, {130, 134}, {129, 132}, {127, 130}, {125, 128}, {123, 126}, {121, 124}, {119, 122},
    {118, 120}, {116, 119}, {114, 117}, {113, 115}, {111, 114}, {110, 112}, {108, 111}, {107, 109},
    {106, 108}, {104, 106}, {103, 105}, {102, 104}, {100, 102}, {99, 101}, {98, 100}, {96, 98},
    {95, 97}, {94, 96}, {93, 95}, {92, 94}, {91, 93}, {90, 91}, {89, 90}, {87, 89}, {86, 88},
    {85, 87}, {84, 86}, {83, 85}, {82, 84}, {81, 83}, {81, 82}, {80, 81}, {79, 80}, {78, 79},
    {77, 78}, {76, 78}, {75, 77}, {74, 76}, {73, 75}, {73, 74}, {72, 73}, {71, 72}, {70, 72},
    {70, 71}, {69, 70}, {68, 69}, {67, 69}, {67, 68}, {66, 67}, {65, 66}, {64, 66}, {64, 65},
    {63, 64}, {62, 64}, {62, 63}, {61, 62}, {60, 62}, {60, 61}, {59, 60}, {59, 60}, {58, 59},
    {57, 59}, {57, 58}, {56, 57}, {56, 57}, {55, 56}, {55, 56}, {54, 55}, {54, 55}, {53, 54},
    {53, 54}, {52, 53}, {51, 53}, {51, 52}, {51, 52}, {50, 51}, {50, 51}, {49, 50}, {49, 50},
    {48, 49}, {48, 49}, {47, 48}, {47, 48}, {47, 48}, {46, 47}, {46, 47}, {45, 46}, {45, 46},
    {45, 46}, {44, 45}, {44, 45}, {44, 45}, {43, 44}, {43, 44}, {43, 44}, {42, 43}, {42, 43},
    {42, 43}, {41, 42}, {41, 42}, {41, 42}, {40, 41}, {40, 41}, {40, 41}, {40, 41}, {39, 40},
    {39, 40}, {39, 40}, {39, 40}, {38, 39}, {38, 39}, {38, 39}, {38, 39}, {37, 38}, {37, 38},
    {37, 38}, {37, 38}, {37, 38}, {37, 38}, {36, 37}, {36, 37}, {36, 37}, {36, 37}, {36, 37},
    {36, 37}, {36, 37}, {35, 36}, {35, 36}, {35, 36}, {35, 36}, {35, 36}, {35, 36}, {35, 36},
    {35, 36}, {35, 36}, {35, 36}, {34, 35}, {34, 35}, {34, 35}, {34, 35}, {34, 35}, {34, 35},
    {34, 35}, {34, 35}, {34, 35}, {34, 35}, {34, 35}, {34, 35},
}};

void FillBand(CPicture& picture, int left, int right, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            picture.SetPixel(x, y, kTemplateRed);  // clipped to the picture
}

// A stroke 2 pixels wide centred on a line through pixel edges covers the pixel on each side.
void VerticalStroke(CPicture& picture, int x, int top, int bottom)
{
    FillBand(picture, x - 1, x, top, bottom - 1);
}

}  // namespace

void DrawTemplate(CPicture& picture)
{
    if (picture.IsEmpty())
        return;
    FillBand(picture, 0, kTemplateWidth - 1, kCrosshairY - 1, kCrosshairY);
    VerticalStroke(picture, kCrosshairX1, 0, kTemplateHeight);
    VerticalStroke(picture, kCrosshairX2, 0, kTemplateHeight);
    VerticalStroke(picture, kCapsuleLeft, kSidesTop, kSidesBottom);
    VerticalStroke(picture, kCapsuleRight, kSidesTop, kSidesBottom);
    for (std::size_t i = 0; i < kUpperLeftArc.size(); ++i) {
        const int row = kArcFirstRow + static_cast<int>(i);
        const Band band = kUpperLeftArc[i];
        for (const int y : {row, kMirrorY - row}) {
            FillBand(picture, band.first, band.last, y, y);
            FillBand(picture, kMirrorX - band.last, kMirrorX - band.first, y, y);
        }
    }
    picture.DisplayCopy().Release();  // drawn over: the display copy is made again
}

}  // namespace kivrano
