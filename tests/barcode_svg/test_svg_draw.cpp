// Drawing an SvgDrawing with QPainter: fitting and centring, fill and stroke, transforms, the
// curve conversions of the outline, text, and trimming a drawing to its drawn content.
#include "image/svg/svg.h"
#include "image/svg/svg_outline.h"
#include "tests/support/qt_application.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

SvgDrawing Read(const std::string& body, const std::string& size = "width=\"400\" height=\"400\"")
{
    SvgDrawing drawing;
    EXPECT_TRUE(drawing.ReadSvgText("<svg " + size + ">" + body + "</svg>"));
    return drawing;
}

QImage Draw(SvgDrawing& drawing, int width, int height, int margin = 0, bool* drawn = nullptr)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool result = margin ? drawing.DrawSvg(painter, SvgRect{0, 0, width, height}, margin)
                               : drawing.DrawSvg(painter, SvgRect{0, 0, width, height});
    if (drawn)
        *drawn = result;
    return image;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

constexpr QRgb kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlue = 0x0000FF;

// Bounding box of the pixels that are not white; empty when there are none.
QRect Content(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != kWhite)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(SvgDraw, FillsAndFitsIntoTheTarget)
{
    SvgDrawing drawing =
        Read("<rect x=\"100\" y=\"100\" width=\"200\" height=\"100\" fill=\"red\"/>");
    const QImage same = Draw(drawing, 400, 400);
    EXPECT_EQ(Content(same), QRect(100, 100, 200, 100));
    EXPECT_EQ(At(same, 150, 150), kRed);
    // Twice the size: everything doubles.
    EXPECT_EQ(Content(Draw(drawing, 800, 800)), QRect(200, 200, 400, 200));
    // A wide target: scaled by its height, centred horizontally.
    EXPECT_EQ(Content(Draw(drawing, 800, 200)), QRect(350, 50, 100, 50));
    // A tall target: scaled by its width, centred vertically.
    EXPECT_EQ(Content(Draw(drawing, 200, 800)), QRect(50, 350, 100, 50));
    // The margin form shrinks the target on every side.
    EXPECT_EQ(Content(Draw(drawing, 500, 500, 50)), QRect(150, 150, 200, 100));
}

TEST(SvgDraw, FillNoneDrawsOnlyTheOutline)
{
    SvgDrawing drawing = Read(
        "<rect x=\"100\" y=\"100\" width=\"200\" height=\"200\" fill=\"none\""
        " stroke=\"blue\" stroke-width=\"4\"/>");
    const QImage image = Draw(drawing, 400, 400);
    EXPECT_EQ(At(image, 200, 200), kWhite);
    EXPECT_EQ(At(image, 100, 200), kBlue);
    EXPECT_EQ(At(image, 200, 299), kBlue);
    const QRect box = Content(image);
    EXPECT_EQ(box, QRect(98, 98, 204, 204));  // half the pen on either side of the edge
}

TEST(SvgDraw, StrokeWidthZeroOrNoneDrawsNoOutline)
{
    SvgDrawing drawing = Read(
        "<rect x=\"100\" y=\"100\" width=\"200\" height=\"200\" fill=\"red\""
        " stroke=\"blue\" stroke-width=\"0\"/>"
        "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"none\" stroke=\"none\""
        " stroke-width=\"9\"/>");
    const QImage image = Draw(drawing, 400, 400);
    EXPECT_EQ(Content(image), QRect(100, 100, 200, 200));
    EXPECT_EQ(At(image, 100, 100), kRed);
}

TEST(SvgDraw, ThinStrokeIsAtLeastOnePixel)
{
    SvgDrawing drawing = Read(
        "<line x1=\"0\" y1=\"200.4\" x2=\"400\" y2=\"200.4\" stroke=\"blue\""
        " stroke-width=\"0.1\"/>");
    const QRect box = Content(Draw(drawing, 400, 400));
    EXPECT_GE(box.height(), 1);
    EXPECT_LE(box.height(), 2);
    EXPECT_EQ(box.width(), 400);
}

TEST(SvgDraw, TransformsMoveTheShape)
{
    SvgDrawing drawing = Read(
        "<g transform=\"translate(200 0)\">"
        "<rect transform=\"scale(2 1)\" width=\"50\" height=\"40\" fill=\"red\"/></g>");
    EXPECT_EQ(Content(Draw(drawing, 400, 400)), QRect(200, 0, 100, 40));
}

TEST(SvgDraw, NothingVisibleOrNothingToDrawOn)
{
    SvgDrawing moves = Read("<path d=\"M10 10 300 300\" stroke=\"red\" stroke-width=\"5\"/>");
    bool drawn = false;
    EXPECT_TRUE(Content(Draw(moves, 400, 400, 0, &drawn)).isEmpty());
    EXPECT_TRUE(drawn);

    SvgDrawing empty;
    EXPECT_TRUE(Content(Draw(empty, 100, 100, 0, &drawn)).isEmpty());
    EXPECT_FALSE(drawn);
    SvgDrawing noViewBox = Read("<rect width=\"5\" height=\"5\"/>", "width=\"0\" height=\"0\"");
    EXPECT_TRUE(Content(Draw(noViewBox, 100, 100, 0, &drawn)).isEmpty());
    EXPECT_FALSE(drawn);
    SvgDrawing rect = Read("<rect width=\"5\" height=\"5\"/>");
    Draw(rect, 100, 100, 60, &drawn);  // the margin leaves no room
    EXPECT_FALSE(drawn);
}

TEST(SvgDraw, EachClosedSubpathIsClosedOnItsOwn)
{
    // Two open-looking triangles, each closed by Z: only their own edges are stroked.
    SvgDrawing drawing = Read(
        "<path d=\"M10 10 L100 10 L100 100 Z M300 300 L390 300 L390 390 Z\""
        " fill=\"none\" stroke=\"blue\" stroke-width=\"2\"/>");
    const QImage image = Draw(drawing, 400, 400);
    EXPECT_NE(At(image, 55, 55), kWhite);    // closing edge of the first triangle
    EXPECT_NE(At(image, 345, 345), kWhite);  // closing edge of the second
    EXPECT_EQ(At(image, 200, 200), kWhite);  // nothing joins the two
}

using svg::OutlineStep;
using svg::Point;

Point CubicAt(Point p0, const OutlineStep& c, double t)
{
    const double u = 1 - t;
    const auto mix = [&](double a, double b, double cc, double d) {
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * cc + t * t * t * d;
    };
    return {mix(p0.x, c.points[0].x, c.points[1].x, c.points[2].x),
            mix(p0.y, c.points[0].y, c.points[1].y, c.points[2].y)};
}

SvgElement PathOf(const std::string& d)
{
    SvgDrawing drawing = Read("<path d=\"" + d + "\"/>");
    return drawing.elements.at(0);
}

TEST(SvgOutline, QuadraticAndSmoothCurvesFollowTheirControlPoints)
{
    // Q then T: the T control point is (30, -20), the reflection of (10, 20) about (20, 0).
    const auto steps =
        svg::Outline(PathOf("M0 0 Q10 20 20 0 T40 0 M0 100 C0 50 50 50 50 100 S100 150 100 100"));
    ASSERT_EQ(steps.size(), 6u);
    const Point q = CubicAt({0, 0}, steps[1], 0.5);  // quadratic midpoint: (10, 10)
    EXPECT_NEAR(q.x, 10, 1e-9);
    EXPECT_NEAR(q.y, 10, 1e-9);
    const Point t = CubicAt({20, 0}, steps[2], 0.5);
    EXPECT_NEAR(t.x, 30, 1e-9);
    EXPECT_NEAR(t.y, -10, 1e-9);
    // S after C: first control point (50, 150) mirrors (50, 50) about (50, 100).
    EXPECT_NEAR(steps[5].points[0].x, 50, 1e-9);
    EXPECT_NEAR(steps[5].points[0].y, 150, 1e-9);
    // S or T without a matching curve before them start at the current point.
    const auto lone = svg::Outline(PathOf("M5 5 S10 10 20 5 L0 0 T9 9"));
    EXPECT_NEAR(lone[1].points[0].x, 5, 1e-9);
    EXPECT_NEAR(lone[1].points[0].y, 5, 1e-9);
    // T after a line: control point (0, 0), so the second cubic control is 9 - 2/3 x 9.
    EXPECT_NEAR(lone[3].points[0].x, 0, 1e-9);
    EXPECT_NEAR(lone[3].points[1].x, 3, 1e-9);
}

struct ArcCase {
    const char* name;
    double rx, ry, rotation;
    bool large, sweep;
    Point from, to;
    Point through;  // a point the arc must pass near
};

class SvgArc : public testing::TestWithParam<ArcCase> {};

TEST_P(SvgArc, PiecesJoinTheEndPointsAlongTheEllipse)
{
    const ArcCase& c = GetParam();
    std::vector<OutlineStep> steps;
    svg::AppendArc(steps, c.from, c.rx, c.ry, c.rotation, c.large, c.sweep, c.to);
    ASSERT_FALSE(steps.empty());
    ASSERT_LE(steps.size(), 4u);
    EXPECT_DOUBLE_EQ(steps.back().points[2].x, c.to.x);
    EXPECT_DOUBLE_EQ(steps.back().points[2].y, c.to.y);
    double nearest = 1e9;
    Point start = c.from;
    for (const OutlineStep& step : steps) {
        ASSERT_EQ(step.kind, OutlineStep::kCubic);
        for (double t = 0; t <= 1; t += 0.01) {
            const Point p = CubicAt(start, step, t);
            nearest = std::min(nearest, std::hypot(p.x - c.through.x, p.y - c.through.y));
        }
        start = step.points[2];
    }
    EXPECT_LT(nearest, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgArc,
    testing::Values(
        // Same x at both ends: still a half circle, not a straight line.
        ArcCase{"HalfCircleSameX", 50, 50, 0, false, true, {0, 0}, {0, 100}, {50, 50}},
        ArcCase{"HalfCircleOtherSide", 50, 50, 0, false, false, {0, 0}, {0, 100}, {-50, 50}},
        ArcCase{
            "SmallSweep", 100, 100, 0, false, true, {0, 0}, {100, 0}, {50, -13.397459621556135}},
        ArcCase{"LargeSweep", 100, 100, 0, true, true, {0, 0}, {100, 0}, {50, -186.60254037844385}},
        ArcCase{
            "LargeNoSweep", 100, 100, 0, true, false, {0, 0}, {100, 0}, {50, 186.60254037844385}},
        ArcCase{"RadiiTooSmallAreEnlarged", 10, 10, 0, false, true, {0, 0}, {100, 0}, {50, -50}},
        ArcCase{"RotatedEllipse", 100, 50, 90, false, true, {0, 0}, {0, 200}, {50, 100}}),
    [](const testing::TestParamInfo<ArcCase>& info) { return info.param.name; });

TEST(SvgOutline, DegenerateArcsAndShapes)
{
    std::vector<OutlineStep> steps;
    svg::AppendArc(steps, {5, 5}, 10, 10, 0, false, true, {5, 5});
    EXPECT_TRUE(steps.empty());  // equal end points: nothing
    svg::AppendArc(steps, {0, 0}, 0, 10, 0, false, true, {5, 5});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, OutlineStep::kLine);
    svg::AppendArc(steps, {0, 0}, 1e-300, 1e-300, 0, false, true, {1e9, -1e9});
    for (const OutlineStep& step : steps)
        for (const Point& p : step.points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    SvgElement rect;
    rect.type = kSvgRect;
    rect.width = -5;
    rect.height = 10;
    EXPECT_TRUE(svg::Outline(rect).empty());
    SvgElement circle;
    circle.type = kSvgCircle;
    EXPECT_TRUE(svg::Outline(circle).empty());
    // Path data that does not start with a move draws nothing before its first move.
    EXPECT_EQ(svg::Outline(PathOf("L10 10 L20 20 M5 5 L6 6")).size(), 2u);
}

TEST(SvgOutline, RoundedRectangleCornersStayInside)
{
    SvgElement rect;
    rect.type = kSvgRect;
    rect.width = 100;
    rect.height = 40;
    rect.rx = 80;  // clamped to half the width; ry takes rx and is clamped to 20
    const auto steps = svg::Outline(rect);
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_DOUBLE_EQ(steps[0].points[0].x, 50);
    EXPECT_DOUBLE_EQ(steps[0].points[0].y, 0);
    EXPECT_DOUBLE_EQ(steps[2].points[2].x, 100);
    EXPECT_DOUBLE_EQ(steps[2].points[2].y, 20);
}

TEST(SvgRender, TrimsTheViewBoxToTheOutlineAndMovesTheElements)
{
    SvgDrawing drawing = Read(
        "<rect x=\"50\" y=\"60\" width=\"20\" height=\"30\" fill=\"red\"/>"
        "<line x1=\"50\" y1=\"60\" x2=\"60\" y2=\"70\" stroke=\"blue\"/>",
        "width=\"400\" height=\"200\"");
    drawing.RenderSvgIntoPicture();
    EXPECT_FALSE(drawing.rendering);
    // Outline only, in black: the inside of the filled rectangle stays white.
    ASSERT_EQ(drawing.renderPicture.Width(), 400);
    EXPECT_EQ(drawing.renderPicture.GetPixel(60, 75), 0xFFFFFFu);
    EXPECT_EQ(drawing.renderPicture.GetPixel(50, 75), 0x000000u);
    EXPECT_GE(drawing.viewX1, 20);
    EXPECT_LE(drawing.viewX1, 22);
    EXPECT_GE(drawing.viewY1, 30);
    EXPECT_LE(drawing.viewY1, 32);
    EXPECT_DOUBLE_EQ(drawing.width, 400.0 * drawing.viewX1 / 400);
    EXPECT_DOUBLE_EQ(drawing.height, 200.0 * drawing.viewY1 / 200);
    EXPECT_NEAR(drawing.elements[0].x, 0, 1);
    EXPECT_NEAR(drawing.elements[0].y, 0, 1);
    EXPECT_NEAR(drawing.elements[1].x2, 10, 1);
    // Drawn again at its new size, the shape fills the target.
    const QImage image = Draw(drawing, drawing.viewX1, drawing.viewY1);
    EXPECT_EQ(At(image, 0, drawing.viewY1 / 2), kRed);
}

TEST(SvgRender, EmptyDrawingsAreLeftAlone)
{
    SvgDrawing empty;
    empty.RenderSvgIntoPicture();
    EXPECT_TRUE(empty.renderPicture.IsEmpty());
    SvgDrawing blank = Read("<path d=\"M1 1\"/>");
    blank.RenderSvgIntoPicture();
    EXPECT_EQ(blank.viewX1, 400);  // no content: nothing trimmed
    EXPECT_EQ(blank.viewY1, 400);
    // A view box too large for any picture: nothing is drawn or trimmed.
    SvgDrawing huge = Read("<rect width=\"5\" height=\"5\"/>", "viewBox=\"0 0 1e7 1e7\"");
    huge.RenderSvgIntoPicture();
    EXPECT_TRUE(huge.renderPicture.IsEmpty());
    EXPECT_EQ(huge.viewX1, 10000000);
}

TEST(SvgRender, TextIsDrawnBlackAndTrimmedWithTheShapes)
{
    kivrano::test::TestApplication();
    SvgDrawing drawing = Read(
        "<text x=\"100\" y=\"300\" fill=\"red\" font-size=\"40\">HH</text>"
        "<rect x=\"100\" y=\"100\" width=\"10\" height=\"10\"/>");
    drawing.RenderSvgIntoPicture();
    // From the rectangle's corner down to the text's baseline, about 200 units.
    EXPECT_GE(drawing.viewY1, 195);
    EXPECT_LE(drawing.viewY1, 202);
    EXPECT_GE(drawing.viewX1, 40);  // two capitals of a 41-pixel font
    EXPECT_LE(drawing.viewX1, 80);
    bool black = false;
    for (int y = 250; y < 300; ++y)
        for (int x = 100; x < 160; ++x)
            black |= drawing.renderPicture.GetPixel(x, y) == 0x000000;
    EXPECT_TRUE(black);
}

TEST(SvgDraw, TextSitsOnItsBaselineInTheFillColour)
{
    kivrano::test::TestApplication();
    SvgDrawing drawing = Read(
        "<text x=\"20\" y=\"200\" fill=\"red\" font-family=\"'No Such Font', DejaVu Sans\""
        " font-size=\"60\">HHH</text>");
    const QImage image = Draw(drawing, 400, 400);
    const QRect box = Content(image);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.bottom(), 195);  // capitals end on the baseline
    EXPECT_LE(box.bottom(), 201);
    EXPECT_GE(box.height(), 35);  // cap height of a 60-pixel font
    EXPECT_LE(box.height(), 50);
    EXPECT_GE(box.left(), 20);
    EXPECT_LE(box.left(), 30);
    EXPECT_EQ(qRed(image.pixel(box.center())) > 200 && qGreen(image.pixel(box.center())) < 60,
              true);

    SvgDrawing turned = Read(
        "<text x=\"200\" y=\"200\" font-size=\"60\" transform=\"rotate(90 200 200)\">HHH</text>");
    const QRect turnedBox = Content(Draw(turned, 400, 400));
    EXPECT_GT(turnedBox.height(), turnedBox.width());  // runs downwards
}

}  // namespace
}  // namespace kivrano
