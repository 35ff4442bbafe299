// The Qt edge of the picture: the QImage wrap shares the store, the canvas draws straight into
// the pixels, and the drawing operations (whole, fitted, oval, keyed) put the right pixels in
// the right places.
#include "image/bitmap_resources.h"
#include "image/codecs/bmp_codec.h"
#include "image/qt/picture_canvas.h"
#include "image/qt/picture_qimage.h"
#include "picture_fixtures.h"
#include "tests/support/qt_application.h"

#include <QPainter>

#include <gtest/gtest.h>

using kivrano::CPicture;
using kivrano::PictureCanvas;
using kivrano::WrapStore;
using namespace kivrano::test;

namespace {

// A white canvas to draw on, and its pixel as 0x00BBGGRR.
QImage WhiteTarget(int width, int height)
{
    QImage target(width, height, QImage::Format_RGB32);
    target.fill(Qt::white);
    return target;
}

std::uint32_t At(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return static_cast<std::uint32_t>(qRed(c)) | static_cast<std::uint32_t>(qGreen(c)) << 8 |
           static_cast<std::uint32_t>(qBlue(c)) << 16;
}

constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

TEST(PictureQt, WrapSharesThePixelStore)
{
    CPicture picture;
    ASSERT_EQ(picture.CreateBlank(5, 3, 0x123456), 0);
    QImage image = WrapStore(picture.Store());
    EXPECT_EQ(image.format(), QImage::Format_BGR888);
    EXPECT_EQ(image.constBits(), picture.PixelAddress(0, 0));
    EXPECT_EQ(static_cast<std::size_t>(image.bytesPerLine()), picture.Stride());
    picture.SetPixel(4, 2, kBlue);
    EXPECT_EQ(At(image, 4, 2), kBlue);
    EXPECT_EQ(At(image, 0, 0), 0x123456u);
    EXPECT_TRUE(WrapStore(CPicture().Store()).isNull());
}

TEST(PictureQt, CanvasDrawsStraightIntoThePixels)
{
    TestApplication();
    CPicture picture = HalvesPicture(20, 10);
    CPicture before;
    before.CopyFrom(picture);
    ASSERT_EQ(picture.ScaleDisplayCopy(10, 10), 0);
    ASSERT_FALSE(picture.DisplayCopy().IsEmpty());
    const std::uint8_t* pixels = picture.PixelAddress(0, 0);

    PictureCanvas canvas;
    ASSERT_TRUE(canvas.Begin(picture));
    EXPECT_FALSE(canvas.Begin(picture));  // one drawing at a time
    canvas.Painter().fillRect(QRect(2, 3, 4, 2), QColor(0, 255, 0));
    canvas.End();

    EXPECT_EQ(picture.PixelAddress(0, 0), pixels);  // the same store, not a reloaded copy
    EXPECT_TRUE(picture.DisplayCopy().IsEmpty());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool drawn = x >= 2 && x < 6 && y >= 3 && y < 5;
            // Everything outside the rectangle is bit for bit what it was: no recompression.
            EXPECT_EQ(picture.GetPixel(x, y), drawn ? kGreen : before.GetPixel(x, y))
                << x << "," << y;
        }

    CPicture empty;
    EXPECT_FALSE(canvas.Begin(empty));
}

TEST(PictureQt, DrawCopiesOrStretchesTheWholePicture)
{
    TestApplication();
    const CPicture picture = HalvesPicture(2, 1);
    QImage target = WhiteTarget(6, 4);
    {
        QPainter painter(&target);
        picture.Draw(painter, 0, 0, 2, 1);
        picture.Draw(painter, 2, 2, 4, 2);
    }
    EXPECT_EQ(At(target, 0, 0), kRed);
    EXPECT_EQ(At(target, 1, 0), kBlue);
    EXPECT_EQ(At(target, 2, 0), kWhite);
    EXPECT_EQ(At(target, 2, 3), kRed);
    EXPECT_EQ(At(target, 5, 2), kBlue);
    EXPECT_EQ(At(target, 0, 3), kWhite);
}

TEST(PictureQt, DrawOvalDrawsOnlyInsideTheInscribedEllipse)
{
    TestApplication();
    CPicture picture;
    ASSERT_EQ(picture.CreateBlank(9, 7, kRed), 0);  // c = 3, d = 4
    QImage target = WhiteTarget(11, 9);
    {
        QPainter painter(&target);
        EXPECT_TRUE(picture.DrawOval(painter, 1, 1));
        EXPECT_FALSE(CPicture().DrawOval(painter, 0, 0));
    }
    struct {
        int j, i;
        bool drawn;
    } cases[] = {
        {4, 3, true},   // centre
        {4, 1, true},   // 4 < 9 * 16 / 16
        {4, 0, false},  // 9 < 9 is false: the top point itself stays out
        {0, 3, false},  // 0 < 0 is false at the left end
        {1, 3, true},   // 0 < 9 * 7 / 16 = 3
        {0, 0, false},  // corner
        {8, 6, false},  // corner
        {8, 3, false},  // column 8 lies at distance d from the centre, like column 0
        {7, 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(target, 1 + c.j, 1 + c.i), c.drawn ? kRed : kWhite) << c.j << "," << c.i;
    EXPECT_EQ(At(target, 0, 0), kWhite);  // outside the picture's rectangle

    CPicture narrow;
    ASSERT_EQ(narrow.CreateBlank(1, 5, kRed), 0);
    QImage target2 = WhiteTarget(3, 7);
    QPainter painter(&target2);
    EXPECT_TRUE(narrow.DrawOval(painter, 1, 1));
    painter.end();
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(At(target2, 1, y), kWhite) << y;
}

// c^2 * d^2 passes 2^31 from about 216 x 216 pixels: the inequality is evaluated in 64 bits so
// large pictures keep their ellipse.
TEST(PictureQt, DrawOvalKeepsItsShapeOnLargePictures)
{
    TestApplication();
    CPicture picture;
    ASSERT_EQ(picture.CreateBlank(600, 400, kRed), 0);  // c = 200, d = 300
    QImage target = WhiteTarget(600, 400);
    {
        QPainter painter(&target);
        ASSERT_TRUE(picture.DrawOval(painter, 0, 0));
    }
    struct {
        int j, i;
        bool drawn;
    } cases[] = {{300, 200, true}, {1, 200, true},  {0, 200, false},   {300, 1, true},
                 {300, 0, false},  {0, 0, false},   {599, 399, false}, {599, 200, true},
                 {30, 30, false},  {100, 100, true}};
    for (const auto& c : cases)
        EXPECT_EQ(At(target, c.j, c.i), c.drawn ? kRed : kWhite) << c.j << "," << c.i;
}

std::vector<std::uint8_t> background;

std::span<const std::uint8_t> BackgroundOnly(int id)
{
    return id == 42 ? std::span<const std::uint8_t>(background) : std::span<const std::uint8_t>();
}

TEST(PictureQt, DrawKeyedReplacesTheKeyAndSkipsPixelsOutsideTheBackground)
{
    TestApplication();
    CPicture bg;
    ASSERT_EQ(bg.CreateBlank(5, 3, kBlue), 0);
    bg.SetPixel(3, 2, kGreen);
    background = kivrano::EncodeBmp(bg.Store());
    const auto previous = kivrano::SetBitmapResourceSource(&BackgroundOnly);

    CPicture picture;
    ASSERT_EQ(picture.CreateBlank(4, 2, kRed), 0);
    picture.SetPixel(0, 0, 0x010203);  // key colour
    picture.SetPixel(1, 1, 0x010203);  // key colour over the green background pixel
    QImage target = WhiteTarget(4, 2);
    {
        QPainter painter(&target);
        // Picture pixel (j, i) meets background pixel (2 + j, 1 + i): columns 3 and beyond of the
        // picture fall outside the 5-pixel-wide background.
        EXPECT_TRUE(picture.DrawKeyed(painter, 0, 0, 0x010203, 42, 2, 1));
        EXPECT_FALSE(picture.DrawKeyed(painter, 0, 0, 0x010203, 43, 0, 0));
        EXPECT_FALSE(CPicture().DrawKeyed(painter, 0, 0, 0x010203, 42, 0, 0));
    }
    kivrano::SetBitmapResourceSource(previous);
    EXPECT_EQ(At(target, 0, 0), kBlue);   // key: background (2, 1)
    EXPECT_EQ(At(target, 1, 1), kGreen);  // key: background (3, 2)
    EXPECT_EQ(At(target, 1, 0), kRed);    // not the key: the picture's own pixel
    EXPECT_EQ(At(target, 2, 1), kRed);
    EXPECT_EQ(At(target, 3, 0), kWhite);  // background column 5 does not exist: not drawn
    EXPECT_EQ(At(target, 3, 1), kWhite);
}

TEST(PictureQt, DrawFittedPlacesTheDisplayCopyAndReusesIt)
{
    TestApplication();
    CPicture picture;
    ASSERT_EQ(picture.CreateBlank(100, 50, kRed), 0);
    QImage target = WhiteTarget(130, 130);
    {
        QPainter painter(&target);
        EXPECT_EQ(picture.DrawFitted(painter, 10, 10, 110, 110, true), 0);
    }
    // 100 x 50 in a 100 x 100 box, centred: rows 35 to 84.
    EXPECT_EQ(At(target, 10, 34), kWhite);
    EXPECT_EQ(At(target, 10, 35), kRed);
    EXPECT_EQ(At(target, 109, 84), kRed);
    EXPECT_EQ(At(target, 109, 85), kWhite);

    // A pixel edit leaves the display copy alone: the same box still shows the old colour.
    picture.Fill(kBlue);
    QImage again = WhiteTarget(130, 130);
    {
        QPainter painter(&again);
        EXPECT_EQ(picture.DrawFitted(painter, 0, 0, 50, 50, false), 0);
        EXPECT_EQ(picture.DrawFitted(painter, 60, 60, 110, 110, false), 0);
        EXPECT_EQ(CPicture().DrawFitted(painter, 0, 0, 50, 50, false), 1);
    }
    EXPECT_EQ(At(again, 0, 0), kBlue);  // a new size: rebuilt from the blue picture
    EXPECT_EQ(At(again, 49, 24), kBlue);
    EXPECT_EQ(At(again, 0, 25), kWhite);
    EXPECT_EQ(At(again, 60, 60), kBlue);  // same size again: reused
}

}  // namespace
