// DrawGuide: the head-position guide drawn over a passport frame, and nothing in other modes.
#include "app/editor/draw_guide.h"
#include "app/editor/editor_geometry.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace kivrano {
namespace {

QImage Drawn(FormatMode mode, const CropRect& frame)
{
    // A 600 x 600 white canvas holds any frame used here, so every drawn line lands inside it.
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawGuide(painter, mode, frame);
    return image;
}

bool Red(const QImage& image, int x, int y)
{
    // Only exact pure red counts, so blended edge pixels of the oval do not pass as guide lines.
    return image.pixelColor(x, y) == QColor(255, 0, 0);
}

TEST(DrawGuide, FaceOvalLinesAndCentreOnAPassportFrame)
{
    // The expected points follow the guide shape of this full-size frame: oval 35..377 by 35..460,
    // vertical lines at 159 and 254, centre at 265; 459 is the oval's last row.
    const CropRect frame{0, 0, 413, 531};
    const QImage image = Drawn(FormatMode::EuPassport, frame);
    EXPECT_TRUE(Red(image, 100, 265)) << "horizontal centre line";
    EXPECT_TRUE(Red(image, 159, 20)) << "left vertical line over the whole height";
    EXPECT_TRUE(Red(image, 254, 520)) << "right vertical line";
    EXPECT_TRUE(Red(image, 35, 250)) << "left side of the oval";
    EXPECT_TRUE(Red(image, 377, 250)) << "right side of the oval";
    EXPECT_TRUE(Red(image, 206, 35)) << "top of the upper arc";
    EXPECT_TRUE(Red(image, 206, 459)) << "bottom of the lower arc";
    EXPECT_FALSE(Red(image, 100, 100)) << "inside the oval, away from the lines";
    EXPECT_FALSE(Red(image, 20, 20)) << "outside the oval";
    EXPECT_FALSE(Red(image, 450, 265)) << "right of the frame";
    // The lower arc bends down: at the oval's sides only below top + r and above bottom - r.
    EXPECT_FALSE(Red(image, 36, 100));
}

TEST(DrawGuide, NothingOutsideEuPassportOrWithoutFrame)
{
    // A passport with an empty frame is the blank reference; each other mode with a real frame
    // must match it, and it must equal plain white.
    const QImage blank = Drawn(FormatMode::EuPassport, {});
    for (FormatMode mode :
         {FormatMode::PrivatePassport, FormatMode::Portrait, FormatMode::SpecialFormat}) {
        EXPECT_EQ(Drawn(mode, {0, 0, 413, 531}), blank) << static_cast<int>(mode);
    }
    QImage white(600, 600, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(blank, white);
}

}  // namespace
}  // namespace kivrano
