// The bitmaps of the five application masks and the date stamp glyphs of the passport sheet:
// every bitmap a mask names is compiled in and decodes, the pictures a button shows in its other
// states match its normal picture in size and look clearly different from it, and the glyphs
// have the sizes and the look the sheet is laid out for.
#include "image/picture.h"
#include "mask/lang/load_mask.h"
#include "tests/image/picture_test_helpers.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace kivrano {
namespace {

constexpr int kApplicationMasks[] = {30501, 30601, 30801, 31101, 31301};

struct NamedBitmap {
    std::string where;  // "element 12 IDSELECTED"
    int id;
};

void AddBitmap(std::vector<NamedBitmap>& named, std::string where, int id)
{
    if (id != 0)
        named.push_back({std::move(where), id});
}

// Every bitmap id the mask names: its BRUSH, and per element the four state pictures, the
// BRUSH and the pictures of its columns.
std::vector<NamedBitmap> NamedBitmaps(const CMask& mask)
{
    std::vector<NamedBitmap> named;
    AddBitmap(named, "mask BRUSH", mask.brush);
    for (const MaskElement& e : mask.elements) {
        const std::string element = "element " + std::to_string(e.number) + " ";
        AddBitmap(named, element + "IDNORMAL", e.idNormal);
        AddBitmap(named, element + "IDSELECTED", e.idSelected);
        AddBitmap(named, element + "IDFOCUS", e.idFocus);
        AddBitmap(named, element + "IDDISABLED", e.idDisabled);
        AddBitmap(named, element + "BRUSH", e.brush);
        for (const MaskColumn& column : e.columns)
            AddBitmap(named, element + "column " + std::to_string(column.number), column.idNormal);
    }
    return named;
}

CMask LoadApplicationMask(int firstStringId)
{
    CMask mask;
    EXPECT_EQ(LoadMask(mask, firstStringId, "", 0, 0), kLoadMaskRead) << firstStringId;
    return mask;
}

// Whether two colours differ by more than 40 in some channel.
bool ColoursDiffer(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        const int channelA = static_cast<int>((a >> shift) & 0xFF);
        const int channelB = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(channelA - channelB) > 40)
            return true;
    }
    return false;
}

// The share of pixels whose colour differs by more than 40 in some channel.
double ShareOfDifferentPixels(const CPicture& a, const CPicture& b)
{
    const auto pixelsA = test::Pixels(a);
    const auto pixelsB = test::Pixels(b);
    std::size_t different = 0;
    for (std::size_t i = 0; i < pixelsA.size(); ++i)
        different += ColoursDiffer(pixelsA[i], pixelsB[i]) ? 1 : 0;
    return pixelsA.empty() ? 0.0 : static_cast<double>(different) / pixelsA.size();
}

class ApplicationMaskBitmaps : public ::testing::TestWithParam<int> {};

TEST_P(ApplicationMaskBitmaps, EveryNamedBitmapIsCompiledInAndDecodes)
{
    const CMask mask = LoadApplicationMask(GetParam());
    for (const NamedBitmap& bitmap : NamedBitmaps(mask)) {
        CPicture picture;
        EXPECT_EQ(picture.LoadResource(bitmap.id), 0) << bitmap.where << ": bitmap " << bitmap.id;
        EXPECT_GT(picture.Width(), 0) << bitmap.where;
    }
}

TEST_P(ApplicationMaskBitmaps, OtherStatesMatchTheNormalSizeAndLookClearlyDifferent)
{
    const CMask mask = LoadApplicationMask(GetParam());
    for (const MaskElement& e : mask.elements) {
        CPicture normal;
        if (e.idNormal == 0 || normal.LoadResource(e.idNormal) != 0)
            continue;  // a missing picture fails the test above
        for (int state : {e.idSelected, e.idFocus, e.idDisabled}) {
            CPicture other;
            if (state == 0 || other.LoadResource(state) != 0)
                continue;
            ASSERT_EQ(other.Width(), normal.Width()) << "element " << e.number << ": " << state;
            ASSERT_EQ(other.Height(), normal.Height()) << "element " << e.number << ": " << state;
            EXPECT_GE(ShareOfDifferentPixels(normal, other), 0.25)
                << "element " << e.number << ": " << e.idNormal << " and " << state;
        }
    }
}

// A caption wider than its face runs into the rim and is cut off at the picture's edge: the
// columns just inside the rim hold the plain face colour from below the upper rounded corners to
// above the lower ones.
TEST_P(ApplicationMaskBitmaps, CaptionsStayInsideTheButtonFace)
{
    const CMask mask = LoadApplicationMask(GetParam());
    for (const MaskElement& e : mask.elements) {
        for (int id : {e.idNormal, e.idSelected, e.idFocus, e.idDisabled}) {
            CPicture face;
            if (id == 0 || face.LoadResource(id) != 0 || face.Width() < 16 || face.Height() < 16)
                continue;
            const std::uint32_t plain = face.GetPixel(3, 7);
            int inked = 0;
            for (int x : {3, face.Width() - 4}) {
                for (int y = 7; y < face.Height() - 7; ++y)
                    inked += ColoursDiffer(face.GetPixel(x, y), plain) ? 1 : 0;
            }
            EXPECT_EQ(inked, 0) << "element " << e.number << ": bitmap " << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FiveMasks, ApplicationMaskBitmaps, ::testing::ValuesIn(kApplicationMasks),
                         [](const auto& info) { return std::to_string(info.param); });

// Guards the walk above: it must meet the pictures of all four states the masks use.
TEST(ApplicationMaskBitmapWalk, FindsNormalSelectedAndDisabledPictures)
{
    std::set<int> ids;
    for (int maskId : kApplicationMasks) {
        for (const NamedBitmap& bitmap : NamedBitmaps(LoadApplicationMask(maskId)))
            ids.insert(bitmap.id);
    }
    for (int id : {30100, 30110, 30133, 30115, 30121, 30151, 30154, 30156, 30160, 30162})
        EXPECT_EQ(ids.count(id), 1u) << id;
}

// Date stamp: the sheet loads the glyph of character c as bitmap 30132 + c, so "0" to "9" are
// 30180 to 30189; 30190 is the full stop. Digits advance 23 pixels and the stop 13.
constexpr int kDigitGlyph = 30132 + '0';
constexpr int kStopGlyph = 30190;

CPicture LoadGlyph(int id)
{
    CPicture glyph;
    EXPECT_EQ(glyph.LoadResource(id), 0) << id;
    return glyph;
}

bool IsDark(std::uint32_t colour)
{
    const int sum = static_cast<int>((colour & 0xFF) + ((colour >> 8) & 0xFF) + (colour >> 16));
    return sum < 3 * 100;
}

// The first and the last row that hold a dark pixel; {-1, -1} for none.
std::pair<int, int> InkRows(const CPicture& glyph)
{
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < glyph.Height(); ++y) {
        for (int x = 0; x < glyph.Width(); ++x) {
            if (IsDark(glyph.GetPixel(x, y))) {
                rows = {rows.first < 0 ? y : rows.first, y};
                break;
            }
        }
    }
    return rows;
}

TEST(DateStampGlyphs, HaveTheAdvanceOfTheSheetAsWidthAndAreThirtyTwoHigh)
{
    int stampWidth = 0;  // 07.03.2007: eight digits and two stops
    for (char c : std::string("07.03.2007")) {
        const CPicture glyph = LoadGlyph(c == '.' ? kStopGlyph : 30132 + c);
        EXPECT_EQ(glyph.Width(), c == '.' ? 13 : 23) << c;
        EXPECT_EQ(glyph.Height(), 32) << c;
        stampWidth += glyph.Width();
    }
    EXPECT_EQ(stampWidth, 210);
}

TEST(DateStampGlyphs, AreDarkFiguresOnALightGroundEachOfItsOwn)
{
    std::vector<std::vector<std::uint32_t>> digits;
    for (int digit = 0; digit <= 9; ++digit) {
        const CPicture glyph = LoadGlyph(kDigitGlyph + digit);
        // The ground is light all round, the figure a tall dark shape inside it.
        const int right = glyph.Width() - 1;
        const int bottom = glyph.Height() - 1;
        for (int x = 0; x <= right; ++x)
            EXPECT_FALSE(IsDark(glyph.GetPixel(x, 0)) || IsDark(glyph.GetPixel(x, bottom)))
                << digit;
        for (int y = 0; y <= bottom; ++y)
            EXPECT_FALSE(IsDark(glyph.GetPixel(0, y)) || IsDark(glyph.GetPixel(right, y))) << digit;
        const auto [inkTop, inkBottom] = InkRows(glyph);
        EXPECT_GE(inkBottom - inkTop + 1, 18) << digit;
        EXPECT_LE(inkBottom - inkTop + 1, 30) << digit;
        digits.push_back(test::Pixels(glyph));
    }
    for (std::size_t a = 0; a < digits.size(); ++a) {
        for (std::size_t b = a + 1; b < digits.size(); ++b)
            EXPECT_NE(digits[a], digits[b]) << a << " and " << b;
    }
    // The stop sits on the line the digits stand on, not in the middle.
    const auto [stopTop, stopBottom] = InkRows(LoadGlyph(kStopGlyph));
    const auto [zeroTop, zeroBottom] = InkRows(LoadGlyph(kDigitGlyph));
    EXPECT_GE(stopTop, 0);
    EXPECT_LE(stopBottom - stopTop + 1, 8);
    EXPECT_NEAR(stopBottom, zeroBottom, 1);
}

}  // namespace
}  // namespace kivrano
