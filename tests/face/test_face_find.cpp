// FindFace and ScaleFace on pictures made in memory: pictures without a face of every awkward
// shape give no face (and no exception), and scaling moves every point and the box.
#include "face/search/face.h"
#include "image/picture.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

TEST(FindFace, PicturesWithoutAFaceOfAnyShapeGiveNone)
{
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {5000, 1}, {1, 5000}, {3000, 2}, {24, 24}, {1600, 1200}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        CPicture picture;
        ASSERT_EQ(picture.CreateBlank(size.width, size.height, 0xC8C8C8), 0);
        const FaceFeatures face = FindFace(picture);
        EXPECT_FALSE(face.found);
        EXPECT_EQ(face.leftEye.x, 0);
        EXPECT_EQ(face.box.right, 0);
    }
    EXPECT_FALSE(FindFace(CPicture()).found);
}

TEST(ScaleFace, ScalesEveryPointAndTheBoxButNotTheRoll)
{
    FaceFeatures face;
    face.found = true;
    face.leftEye = {10, 20};
    face.rightEye = {30, 22};
    face.chin = {21, 60};
    face.crown = {20, -5};
    face.box = {5, 10, 35, 50};
    face.roll = 5.7;
    const FaceFeatures scaled = ScaleFace(face, 2, 3);
    EXPECT_TRUE(scaled.found);
    EXPECT_EQ(scaled.leftEye.x, 20);
    EXPECT_EQ(scaled.leftEye.y, 60);
    EXPECT_EQ(scaled.rightEye.x, 60);
    EXPECT_EQ(scaled.chin.y, 180);
    EXPECT_EQ(scaled.crown.y, -15);
    EXPECT_EQ(scaled.box.left, 10);
    EXPECT_EQ(scaled.box.bottom, 150);
    EXPECT_EQ(scaled.roll, 5.7);
}

}  // namespace
}  // namespace kivrano
