// Cut-frame geometry: hit zones, dragging with and without an aspect lock, conversion of a
// frame in photo pixels, and the guide rectangles.
#include "mask/elements/cut_frame.h"

#include <gtest/gtest.h>
#include <random>

namespace kivrano {
namespace {

const PixelRect kImage{10, 10, 310, 410};  // a 300 x 400 picture
const PixelRect kFrame{60, 60, 160, 190};  // 100 x 130

TEST(CutFrame, HitZonesLaterMatchesWin)
{
    struct {
        int x, y, zone;
    } cases[] = {{100, 100, ZoneMove},    {100, 61, ZoneTop},        {100, 188, ZoneBottom},
                 {58, 120, ZoneLeft},     {163, 120, ZoneRight},     {61, 61, ZoneTopLeft},
                 {160, 57, ZoneTopRight}, {59, 190, ZoneBottomLeft}, {162, 192, ZoneBottomRight},
                 {20, 20, ZoneNone},      {100, 194, ZoneNone}};
    for (const auto& c : cases)
        EXPECT_EQ(CutFrameHitZone(kFrame, c.x, c.y, 3), c.zone) << c.x << "," << c.y;
}

TEST(CutFrame, LockedEdgeDragKeepsAspectAndRefusesToLeaveThePicture)
{
    const double lock = 1.3;
    CutFrameDrag drag(kImage, lock);
    ASSERT_TRUE(drag.StartZone(kFrame, ZoneRight, 160, 120));
    ASSERT_TRUE(drag.MoveTo(200, 120));
    PixelRect grown = drag.Frame();
    EXPECT_EQ(grown.left, 60);
    EXPECT_EQ(grown.Width(), 140);
    EXPECT_EQ(grown.Height(), 182);  // 140 x 1.3, centred on the frame
    EXPECT_NEAR((grown.top + grown.bottom) / 2.0, 125, 1);
    // Far beyond the picture's right edge: refused, the frame stays where it was.
    EXPECT_FALSE(drag.MoveTo(400, 120));
    EXPECT_EQ(drag.Frame(), grown);
    // A width that still fits but whose height would leave the picture is refused as well.
    EXPECT_FALSE(drag.MoveTo(250, 120));
    EXPECT_EQ(drag.Frame(), grown);
}

TEST(CutFrame, FreeEdgeDragStopsAtThePicture)
{
    CutFrameDrag drag(kImage, 0);
    ASSERT_TRUE(drag.StartZone(kFrame, ZoneRight, 160, 120));
    ASSERT_TRUE(drag.MoveTo(500, 120));
    EXPECT_EQ(drag.Frame(), (PixelRect{60, 60, 310, 190}));
    // Dragging past the opposite side would turn it inside out: refused.
    EXPECT_FALSE(drag.MoveTo(0, 120));
}

TEST(CutFrame, LockedCornerDragIsAnchoredAtTheOppositeCorner)
{
    CutFrameDrag drag(kImage, 1.3);
    ASSERT_TRUE(drag.StartZone(kFrame, ZoneTopLeft, 60, 60));
    ASSERT_TRUE(drag.MoveTo(40, 50));
    EXPECT_EQ(drag.Frame().right, 160);
    EXPECT_EQ(drag.Frame().bottom, 190);
    EXPECT_EQ(drag.Frame().Width(), 120);
    EXPECT_EQ(drag.Frame().Height(), 156);
}

TEST(CutFrame, MoveKeepsSizeInsideThePicture)
{
    CutFrameDrag drag(kImage, 0);
    ASSERT_TRUE(drag.StartZone(kFrame, ZoneMove, 100, 100));
    ASSERT_TRUE(drag.MoveTo(-500, 100));
    EXPECT_EQ(drag.Frame(), (PixelRect{10, 60, 110, 190}));
}

TEST(CutFrame, NewFrameFollowsTheLockAndStartsOnlyOnThePicture)
{
    CutFrameDrag outside(kImage, 0);
    EXPECT_FALSE(outside.StartNew(5, 5));
    CutFrameDrag drag(kImage, 1.5);
    ASSERT_TRUE(drag.StartNew(20, 20));
    ASSERT_TRUE(drag.MoveTo(120, 30));
    EXPECT_EQ(drag.Frame(), (PixelRect{20, 20, 120, 170}));
    EXPECT_FALSE(drag.MoveTo(300, 30));  // 280 x 1.5 would leave the picture
    EXPECT_EQ(drag.Frame(), (PixelRect{20, 20, 120, 170}));
}

TEST(CutFrame, PhotoFrameIsScaledByTheLongerSide)
{
    // A 3000 x 4000 photo shown 300 x 400: scale 0.1.
    PixelRect frame = ConvertPhotoFrame({722, 0, 2277, 2000}, 3000, 4000, kImage, 0);
    EXPECT_EQ(frame, (PixelRect{82, 10, 237, 210}));
    // A frame larger than the picture is brought inside, keeping the lock.
    PixelRect big = ConvertPhotoFrame({0, 0, 4000, 5200}, 3000, 4000, kImage, 1.3);
    EXPECT_TRUE(big.Inside(kImage));
    EXPECT_NEAR(static_cast<double>(big.Height()) / big.Width(), 1.3, 0.01);
    EXPECT_TRUE(ConvertPhotoFrame({0, 0, 10, 10}, 0, 4000, kImage, 0).Empty());
}

TEST(CutFrame, AbsurdInputsGiveRefusalsNotOverflows)
{
    CutFrameDrag drag(kImage, 1e12);
    ASSERT_TRUE(drag.StartZone(kFrame, ZoneRight, 160, 120));
    EXPECT_FALSE(drag.MoveTo(170, 120));
    EXPECT_EQ(drag.Frame(), kFrame);
    CutFrameDrag far(kImage, 0);
    ASSERT_TRUE(far.StartZone(kFrame, ZoneMove, 100, 100));
    EXPECT_TRUE(far.MoveTo(2000000000, -2000000000));
    EXPECT_TRUE(far.Frame().Inside(kImage));
    PixelRect huge = ConvertPhotoFrame({0, 0, 2000000000, 2000000000}, 1, 1, kImage, 0);
    EXPECT_TRUE(huge.Inside(kImage));
    EXPECT_TRUE(AspectGuideRect({0, 0, 300, 400}, 1e-300).Inside({0, 0, 300, 400}));
    EXPECT_TRUE(GuideRatioRect({0, 0, 300, 400}, 1e300).Inside({0, 0, 300, 400}));
}

TEST(CutFrame, RandomDragsKeepTheFrameInsideAndItsAspect)
{
    // Invariants over many drags from a fixed seed: an accepted frame is never empty, never
    // leaves the picture, and a locked frame keeps its height at width x lock (rounded).
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> coordinate(-100, 500);
    for (double lock : {0.0, 1.3, 0.75}) {
        for (int run = 0; run < 300; ++run) {
            CutFrameDrag drag(kImage, lock);
            PixelRect frame =
                lock > 0 ? PixelRect{60, 60, 160, 60 + static_cast<int>(100 * lock)} : kFrame;
            const int zone = run % 9;
            const int startX = zone == ZoneRight || zone == ZoneTopRight || zone == ZoneBottomRight
                                   ? frame.right
                                   : frame.left;
            const int startY =
                zone == ZoneBottom || zone == ZoneBottomLeft || zone == ZoneBottomRight
                    ? frame.bottom
                    : frame.top;
            ASSERT_TRUE(drag.StartZone(frame, zone, startX, startY));
            for (int step = 0; step < 20; ++step) {
                if (!drag.MoveTo(coordinate(random), coordinate(random)))
                    continue;
                const PixelRect f = drag.Frame();
                ASSERT_FALSE(f.Empty()) << "zone " << zone;
                ASSERT_TRUE(f.Inside(kImage)) << "zone " << zone;
                if (lock > 0 && zone != ZoneMove) {
                    const double expected = (zone == ZoneTop || zone == ZoneBottom)
                                                ? f.Height() / lock
                                                : f.Width() * lock;
                    const int measured =
                        (zone == ZoneTop || zone == ZoneBottom) ? f.Width() : f.Height();
                    ASSERT_NEAR(measured, expected, 1.0) << "zone " << zone;
                }
            }
        }
    }
}

TEST(CutFrame, AspectGuideOfAPortraitPhoto)
{
    PixelRect guide = AspectGuideRect({0, 0, 300, 400}, 1.29);
    EXPECT_EQ(guide.Width(), 300);
    EXPECT_EQ(guide.Height(), 387);
    EXPECT_EQ(guide.top, 6);
    // A ratio below 1 counts as its inverse; a landscape photo gets a flat guide.
    PixelRect flat = AspectGuideRect({0, 0, 400, 300}, 1 / 1.29);
    EXPECT_EQ(flat.Height(), 300);  // 400 / 1.29 would be taller than the photo
    EXPECT_EQ(flat.Width(), 387);
    EXPECT_EQ(flat.left, 6);
    EXPECT_TRUE(AspectGuideRect({0, 0, 400, 300}, 0).Empty());
}

TEST(CutFrame, GuideRatioFollowsThePicturesOrientation)
{
    EXPECT_EQ(GuideRatioRect({0, 0, 300, 400}, 1.0), (PixelRect{0, 50, 300, 350}));
    PixelRect landscape = GuideRatioRect({0, 0, 400, 300}, 1.5);
    EXPECT_EQ(landscape.Height(), 266);
    EXPECT_EQ(landscape.Width(), 400);
}

}  // namespace
}  // namespace kivrano
