// The passport crop: the centred crop of the aspect, the head rule with a face, the nearest crop
// inside the photo when the rule reaches past its edges, and the scaled crop of the thumbnail.
#include "app/core/passport_crop.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kivrano {
namespace {

// An upright face: eyes `eyeDistance` apart around (x, eyesY), crown and chin given.
FaceFeatures Face(double x, double eyesY, double crownY, double chinY, double eyeDistance = 100)
{
    FaceFeatures face;
    face.found = true;
    face.leftEye = {x - eyeDistance / 2, eyesY};
    face.rightEye = {x + eyeDistance / 2, eyesY};
    face.crown = {x, crownY};
    face.chin = {x, chinY};
    face.box = {x - eyeDistance, eyesY - eyeDistance, x + eyeDistance, eyesY + eyeDistance};
    return face;
}

struct CentredCase {
    int width, height;
    CropRect expected;
};

TEST(CentredCrop, IsTheLargestRectangleOfTheAspectInTheMiddle)
{
    const CentredCase cases[] = {
        {3000, 2000, {722, 0, 2277, 2000}},  // landscape: full height
        {2000, 3000, {0, 214, 2000, 2785}},  // portrait: full width
        {413, 531, {0, 0, 413, 531}},        // the format itself
        {1, 1, {0, 0, 1, 1}},
        {2, 1, {1, 0, 1, 1}},  // too flat for a whole pixel of width: empty
        {0, 100, {}},
        {100, -5, {}},
    };
    for (const CentredCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(CentredCrop(c.width, c.height), c.expected);
    }
}

TEST(PassportCrop, PutsTheHeadWhereTheGuideOvalAsksForIt)
{
    // Head 802 pixels from crown to chin: twice the format's 401, so the crop is 826 x 1062.
    const FaceFeatures face = Face(1500, 1100, 700, 1502);
    const PassportCrop crop = PassportCropFor(3000, 4000, face);
    ASSERT_TRUE(crop.byFace);
    EXPECT_FALSE(crop.moved);
    EXPECT_EQ(crop.crop, crop.wanted);
    EXPECT_EQ(crop.crop.Height(), 2 * kPassportHeight);
    EXPECT_EQ(crop.crop.Width(), 2 * kPassportWidth);
    EXPECT_EQ(crop.crop.top, 700 - 2 * kPassportCrownGap);
    EXPECT_NEAR((crop.crop.left + crop.crop.right) / 2.0, 1500, 0.5);
}

TEST(PassportCrop, StaysInsideThePhotoAndSaysItMoved)
{
    struct Case {
        const char* what;
        FaceFeatures face;
    } cases[] = {
        {"crown at the top edge", Face(1000, 300, 0, 700)},
        {"head beyond the left edge", Face(50, 1100, 700, 1500)},
        {"head near the bottom right", Face(1950, 2900, 2500, 2990)},
        {"head larger than the photo", Face(1000, 1500, 100, 2900)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PassportCrop crop = PassportCropFor(2000, 3000, c.face);
        ASSERT_TRUE(crop.byFace);
        EXPECT_TRUE(crop.moved);
        EXPECT_GE(crop.crop.left, 0);
        EXPECT_GE(crop.crop.top, 0);
        EXPECT_LE(crop.crop.right, 2000);
        EXPECT_LE(crop.crop.bottom, 3000);
        EXPECT_NEAR(double(crop.crop.Height()) / crop.crop.Width(),
                    double(kPassportHeight) / kPassportWidth, 0.01);
    }
}

TEST(PassportCrop, FallsBackToTheCentredCropWithoutAUsableFace)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FaceFeatures notFound = Face(1000, 1000, 600, 1400);
    notFound.found = false;
    const FaceFeatures cases[] = {
        notFound,
        Face(1000, 1000, 1400, 600),  // crown below the chin
        Face(1000, 1000, 900, 900),   // no head height
        Face(nan, 1000, 600, 1400),
        Face(1000, 1000, nan, 1400),
    };
    for (const FaceFeatures& face : cases) {
        const PassportCrop crop = PassportCropFor(3000, 2000, face);
        EXPECT_FALSE(crop.byFace);
        EXPECT_EQ(crop.crop, (CropRect{722, 0, 2277, 2000}));
    }
    EXPECT_TRUE(PassportCropFor(0, 0, Face(10, 10, 5, 20)).crop.IsEmpty());
}

TEST(ScaleCrop, KeepsTheSameShareOfThePicture)
{
    const struct {
        CropRect full;
        int width, height, thumbWidth, thumbHeight;
    } cases[] = {
        {{722, 0, 2277, 2000}, 3000, 2000, 180, 120},
        {{100, 250, 1713, 2324}, 3000, 4000, 135, 180},
        {{0, 0, 413, 531}, 413, 531, 140, 180},
    };
    for (const auto& c : cases) {
        const CropRect thumb = ScaleCrop(c.full, c.width, c.height, c.thumbWidth, c.thumbHeight);
        ASSERT_FALSE(thumb.IsEmpty());
        const double sx = double(c.thumbWidth) / c.width, sy = double(c.thumbHeight) / c.height;
        EXPECT_NEAR(thumb.left, c.full.left * sx, 1);
        EXPECT_NEAR(thumb.top, c.full.top * sy, 1);
        EXPECT_NEAR(thumb.right, c.full.right * sx, 1);
        EXPECT_NEAR(thumb.bottom, c.full.bottom * sy, 1);
        EXPECT_LE(thumb.right, c.thumbWidth);
        EXPECT_LE(thumb.bottom, c.thumbHeight);
    }
    EXPECT_TRUE(ScaleCrop({0, 0, 10, 10}, 0, 100, 10, 10).IsEmpty());
    EXPECT_TRUE(ScaleCrop({5, 5, 5, 10}, 100, 100, 10, 10).IsEmpty());
}

TEST(PassportEntryCrops, ThumbnailCropFollowsTheFullCropOrIsCentredOnItsOwn)
{
    // 3000 x 4000 photo, 135 x 180 thumbnail.
    const EntryCrops byFace = PassportEntryCrops(3000, 4000, 135, 180, Face(1500, 1100, 700, 1502));
    EXPECT_TRUE(byFace.byFace);
    EXPECT_EQ(byFace.full, (CropRect{1087, 606, 1913, 1668}));
    EXPECT_EQ(byFace.thumbnail, ScaleCrop(byFace.full, 3000, 4000, 135, 180));

    FaceFeatures none;
    const EntryCrops centred = PassportEntryCrops(3000, 2000, 180, 120, none);
    EXPECT_FALSE(centred.byFace);
    EXPECT_EQ(centred.full, (CropRect{722, 0, 2277, 2000}));
    EXPECT_EQ(centred.thumbnail, CentredCrop(180, 120));
    EXPECT_EQ(centred.thumbnail, (CropRect{43, 0, 136, 120}));
}

}  // namespace
}  // namespace kivrano
