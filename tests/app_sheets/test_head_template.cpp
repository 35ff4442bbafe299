// The head-position template in plain pixels against the same figure drawn by QPainter with a
// 2-pixel pen without antialiasing (the crosshair, the two half circles and the capsule's sides):
// every pixel of a photo comes out the same, whatever the photo's size, and a painted pixel is
// pure red while every other keeps the photo's colour.
#include "app/sheets/sheet_layout.h"
#include "image/qt/picture_canvas.h"

#include <QPen>

#include <gtest/gtest.h>

#include <string>

namespace kivrano {
namespace {

constexpr std::uint32_t kPhoto = 0x80A0C0;  // 0x00BBGGRR
constexpr std::uint32_t kRed = 0x0000FF;

// The figure as QPainter draws it on the picture's pixels.
void PaintReference(CPicture& picture)
{
    PictureCanvas canvas;
    ASSERT_TRUE(canvas.Begin(picture));
    QPainter& painter = canvas.Painter();
    painter.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(0, 265, 413, 265);
    painter.drawLine(159, 0, 159, 531);
    painter.drawLine(254, 0, 254, 531);
    painter.drawArc(QRectF(35, 35, 342, 342), 0, 180 * 16);
    painter.drawArc(QRectF(35, 118, 342, 342), 180 * 16, 180 * 16);
    painter.drawLine(35, 206, 35, 289);
    painter.drawLine(377, 206, 377, 289);
    canvas.End();
}

struct PhotoSize {
    const char* label;
    int width;
    int height;
};

class HeadTemplate : public ::testing::TestWithParam<PhotoSize> {};

TEST_P(HeadTemplate, SetsThePixelsQPainterSets)
{
    const PhotoSize size = GetParam();
    CPicture drawn, reference;
    ASSERT_EQ(drawn.CreateBlank(size.width, size.height, kPhoto), 0);
    ASSERT_EQ(reference.CreateBlank(size.width, size.height, kPhoto), 0);
    DrawTemplate(drawn);
    PaintReference(reference);

    int red = 0, different = 0;
    std::string first_difference;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t pixel = drawn.GetPixel(x, y);
            EXPECT_TRUE(pixel == kRed || pixel == kPhoto) << "at " << x << "," << y;
            red += pixel == kRed;
            if (pixel != reference.GetPixel(x, y) && different++ == 0)
                first_difference = std::to_string(x) + "," + std::to_string(y);
        }
    }
    EXPECT_EQ(different, 0) << "first at " << first_difference;
    EXPECT_GT(red, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HeadTemplate,
    ::testing::Values(PhotoSize{"Passport", 413, 531}, PhotoSize{"Smaller", 300, 200},
                      PhotoSize{"Larger", 500, 600}, PhotoSize{"OneRow", 413, 1},
                      PhotoSize{"NarrowStrip", 40, 531}),
    [](const ::testing::TestParamInfo<PhotoSize>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace kivrano
