// ReadSvg: the svg element and view-box enlargement, when elements are stored, path data,
// colours, style classes, transforms and groups, text, and the refusals.
#include "image/svg/svg.h"
#include "tests/support/temp_folder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

// A drawing 400 x 400 (no enlargement) around `body`.
std::string Document(const std::string& body,
                     const std::string& svgAttributes = "width=\"400\" height=\"400\"")
{
    return "<?xml version=\"1.0\"?>\n<svg " + svgAttributes +
           " xmlns=\"http://www.w3.org/2000/svg\">\n" + body + "\n</svg>\n";
}

// Parses the text with ReadSvgText and records a failed expectation, without stopping the test,
// when it returns false. The drawing is returned either way, so the expectations that follow still
// run on whatever was read.
SvgDrawing Read(const std::string& text)
{
    SvgDrawing drawing;
    EXPECT_TRUE(drawing.ReadSvgText(text));
    return drawing;
}

// Flattens each segment into one row: the command number, then only as many values as that command
// uses. Values beyond that count are left out, so comparisons never depend on unused slots.
// s.command indexes counts directly, so it must lie between 0 and 10.
std::vector<std::vector<double>> Segments(const SvgElement& e)
{
    // Values per command, by number: move and line take 2, quadratic 4, cubic 6, horizontal and
    // vertical 1 each, smooth quadratic 2, smooth cubic 4, arc 7, close 0.
    static const int counts[] = {0, 2, 2, 4, 6, 1, 1, 2, 4, 7, 0};
    std::vector<std::vector<double>> out;
    for (const SvgSegment& s : e.segments) {
        std::vector<double> row = {static_cast<double>(s.command)};
        row.insert(row.end(), s.values.begin(), s.values.begin() + counts[s.command]);
        out.push_back(row);
    }
    return out;
}

TEST(SvgRead, SmallViewBoxIsEnlargedByDoubling)
{
    const SvgDrawing drawing =
        Read(Document("<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" stroke-width=\"0.5\"/>"
                      "<path d=\"M1 1 L2 3\"/>",
                      "width=\"10mm\" height=\"10mm\" viewBox=\"0 0 10 10\""));
    EXPECT_EQ(drawing.viewX1, 321);  // factor 32: 10 x 32 + 1
    EXPECT_EQ(drawing.viewY1, 321);
    // The width keeps its size in the given unit; only the view box and the element coordinates
    // are enlarged.
    EXPECT_EQ(drawing.width, 10);
    EXPECT_EQ(drawing.unit, "mm");
    ASSERT_EQ(drawing.elements.size(), 2u);
    const SvgElement& rect = drawing.elements[0];
    // Every coordinate and the stroke width are multiplied by the same factor of 32: 1 becomes 32,
    // 2 becomes 64, 3 becomes 96, 4 becomes 128 and 0.5 becomes 16.
    EXPECT_DOUBLE_EQ(rect.x, 32);
    EXPECT_DOUBLE_EQ(rect.y, 64);
    EXPECT_DOUBLE_EQ(rect.width, 96);
    EXPECT_DOUBLE_EQ(rect.height, 128);
    EXPECT_DOUBLE_EQ(rect.strokeWidth, 16);
    EXPECT_EQ(Segments(drawing.elements[1]),
              (std::vector<std::vector<double>>{{kSvgMove, 32, 32}, {kSvgLineTo, 64, 96}}));
}

TEST(SvgRead, ViewBoxSizes)
{
    // Each case gives the svg attributes, the expected view-box extents viewX1 and viewY1, and the
    // width and height read back. A percentage reads as its plain number, so "100%" gives 100. A
    // view box alone leaves both width and height at 0.
    const struct {
        const char* attributes;
        int x1, y1;
        double width, height;
    } cases[] = {
        {"width=\"150\" height=\"150\"", 301, 301, 150, 150},          // factor 2
        {"width=\"150.7px\" height=\"150.2px\"", 302, 301, 150, 150},  // back to whole numbers
        {"width=\"480\" height=\"360\" viewBox=\"0 0 480 360\"", 480, 360, 480, 360},
        {"width=\"100%\" height=\"100%\" viewBox=\"0 0 200 100\"", 401, 201, 100, 100},
        {"viewBox=\"0,0,1000,300\"", 1000, 300, 0, 0},
        {"width=\"0\" height=\"0\"", 0, 0, 0, 0},  // nothing to enlarge
        {"width=\"-5\" height=\"10\"", 0, 10, -5, 10},
        {"width=\"1e-30\" height=\"1e-30\"", 1, 1, 0, 0},         // doubling stops
        {"width=\"1e300\" height=\"5\"", 10000000, 321, 1e9, 5},  // capped
    };
    for (const auto& c : cases) {
        const SvgDrawing drawing = Read(Document("", c.attributes));
        EXPECT_EQ(drawing.viewX1, c.x1) << c.attributes;
        EXPECT_EQ(drawing.viewY1, c.y1) << c.attributes;
        EXPECT_DOUBLE_EQ(drawing.width, c.width) << c.attributes;
        EXPECT_DOUBLE_EQ(drawing.height, c.height) << c.attributes;
        // No case moves the view box's left edge away from zero.
        EXPECT_EQ(drawing.viewX0, 0);
    }
}

TEST(SvgRead, ElementsAreStoredAtSlashOrEndTag)
{
    const SvgDrawing drawing = Read(
        Document("<path d=\"M1 1 L5 5\"/>"                  // stored at once
                 "<path d=\"M2 2 L6 6\"></path>"            // stored at its end tag
                 "<path/><path>"                            // no attributes: not a path tag
                 "<rect x=\"1\" width=\"2\" height=\"3\">"  // never ended: lost
                 "<line\nx1=\"1\"\r\ny1=\"2\" x2=\"3\" y2=\"4\" />"  // attributes on further lines
                 "<circle cx=\"5\" cy=\"6\" r=\"7\"></circle>"));
    // The two bare path tags and the rectangle that never ends add nothing, so the line follows
    // the two paths directly.
    ASSERT_EQ(drawing.elements.size(), 4u);
    EXPECT_EQ(drawing.elements[0].type, kSvgPath);
    EXPECT_EQ(drawing.elements[1].type, kSvgPath);
    // A first value of 2 shows that this is the path stored at its end tag, not a second copy of
    // the first path.
    EXPECT_DOUBLE_EQ(drawing.elements[1].segments[0].values[0], 2);
    EXPECT_EQ(drawing.elements[2].type, kSvgLine);
    EXPECT_DOUBLE_EQ(drawing.elements[2].y1, 2);
    EXPECT_DOUBLE_EQ(drawing.elements[2].x2, 3);
    EXPECT_EQ(drawing.elements[3].type, kSvgCircle);
    EXPECT_DOUBLE_EQ(drawing.elements[3].r, 7);
}

TEST(SvgRead, ShapesOutsideTheDrawingInDefinitionsOrInCommentsAreSkipped)
{
    // The rectangles before the svg start tag and after its end tag lie outside the drawing. The
    // commented-out group and the path inside defs are also skipped.
    const SvgDrawing drawing =
        Read("<rect width=\"1\" height=\"1\"/>" +
             Document("<!-- <g> <rect width=\"1\" height=\"1\"/> </g> -->"
                      "<defs><path d=\"M0 0 L1 1\"/><style type=\"text/css\"><![CDATA[ g > .b {} "
                      ".a {fill:red} ]]></style></defs>"
                      "<path class=\"a\" d=\"M0 0 L2 2\"/><svg x=\"5\"></svg><path d=\"M1 1\"/>") +
             "<rect width=\"1\" height=\"1\"/>");
    ASSERT_EQ(drawing.elements.size(), 2u);  // the nested svg element does not end the drawing
    // The path takes red from the .a rule of the style sheet inside defs. The shapes in defs are
    // skipped, but its style rules still apply.
    EXPECT_EQ(drawing.elements[0].fill, (SvgColour{255, 0, 0}));
}

// One case of path data: a name for the test, the d attribute, the expected rows in the form
// Segments produces, and whether the element is marked closed.
struct PathCase {
    const char* name;
    const char* d;
    std::vector<std::vector<double>> segments;
    bool closed;
};

class SvgPathData : public testing::TestWithParam<PathCase> {};

TEST_P(SvgPathData, BecomesAbsoluteSegments)
{
    const SvgDrawing drawing = Read(Document(std::string("<path d=\"") + GetParam().d + "\"/>"));
    ASSERT_EQ(drawing.elements.size(), 1u);
    EXPECT_EQ(Segments(drawing.elements[0]), GetParam().segments);
    EXPECT_EQ(drawing.elements[0].closed, GetParam().closed);
}

// A worked example, RelativeCommands: m10 10 starts at (10, 10); l5 0 gives (15, 10); h5 gives x
// 20; v5 gives y 15; l-10 0 gives (10, 15). In CurvesRelative, q1 1 2 0 from (1, 1) stores the
// control (2, 2) and the end (3, 1), and t2 0 then ends at (5, 1). In the arc, only the end point
// is relative: 10 + 10 = 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgPathData,
    testing::Values(
        PathCase{"MoveWithTwoPairsIsTwoMoves", "M10 20 30 40", {{1, 10, 20}, {1, 30, 40}}, false},
        PathCase{
            "IncompleteGroupDropped", "M0 0 L10 10 20 C1 2 3 4 5", {{1, 0, 0}, {2, 10, 10}}, false},
        PathCase{"RelativeCommands",
                 "m10 10 l5 0 h5 v5 l-10 0z",
                 {{1, 10, 10}, {2, 15, 10}, {5, 20}, {6, 15}, {2, 10, 15}, {10}},
                 true},
        PathCase{"RelativeAfterCloseStartsAtSubpath",
                 "M10 10 L20 10 Z l5 5",
                 {{1, 10, 10}, {2, 20, 10}, {10}, {2, 15, 15}},
                 true},
        PathCase{"CurvesRelative",
                 "M1 1 q1 1 2 0 t2 0 c1 1 2 2 3 3 s1 1 2 2",
                 {{1, 1, 1}, {3, 2, 2, 3, 1}, {7, 5, 1}, {4, 6, 2, 7, 3, 8, 4}, {8, 9, 5, 10, 6}},
                 false},
        PathCase{"ArcOnlyEndPointRelative",
                 "M10 10 a5 6 30 1 0 10 0",
                 {{1, 10, 10}, {9, 5, 6, 30, 1, 0, 20, 10}},
                 false},
        PathCase{"ArcFlagsWithoutSeparators",
                 "M0 0a5 5 0 1010 0",
                 {{1, 0, 0}, {9, 5, 5, 0, 1, 0, 10, 0}},
                 false},
        PathCase{"ExponentsAndPackedNumbers",
                 "M1e2-2.5E1L.5.5-1-1",
                 {{1, 100, -25}, {2, 0.5, 0.5}, {2, -1, -1}},
                 false},
        PathCase{"StrayCharactersSkipped", "M0 0 L10 # 10 x L5 5", {{1, 0, 0}, {2, 5, 5}}, false},
        PathCase{
            "HugeNumbersClamped", "M1e999 -1e999 L1e-999 0", {{1, 1e9, -1e9}, {2, 0, 0}}, false}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST(SvgRead, PointsOfPolylineAndPolygon)
{
    const SvgDrawing drawing =
        Read(Document("<polyline points=\"1,2 3,4 5,6 7\"/>"
                      "<polygon points=\"0 0 10 0 10 10\"/>"));
    // The lone trailing 7 has no partner, so the polyline keeps three points.
    ASSERT_EQ(drawing.elements.size(), 2u);
    // The first point becomes a move and each later point a line.
    EXPECT_EQ(Segments(drawing.elements[0]),
              (std::vector<std::vector<double>>{{1, 1, 2}, {2, 3, 4}, {2, 5, 6}}));
    EXPECT_FALSE(drawing.elements[0].closed);
    // A polygon is stored closed; a polyline is not.
    EXPECT_TRUE(drawing.elements[1].closed);
}

TEST(SvgRead, Colours)
{
    // Named colours are matched without regard to case. In the short hex form each digit is
    // doubled, so f0a gives 255, 0, 170. rgb() percentages scale to 255, so 50% gives 127.
    // Out-of-range numbers are clamped, so 300 gives 255 and -4 gives 0. An unknown name or bad
    // hex digits read as black.
    const struct {
        const char* value;
        SvgColour colour;
    } cases[] = {
        {"white", {255, 255, 255}},
        {"RED", {255, 0, 0}},
        {"green", {0, 128, 0}},
        {"blue", {0, 0, 255}},
        {"yellow", {255, 255, 0}},
        {"cyan", {0, 255, 255}},
        {"magenta", {255, 0, 255}},
        {"#1a2B3c", {26, 43, 60}},
        {"#f0a", {255, 0, 170}},
        {"rgb(10, 20,30)", {10, 20, 30}},
        {"rgb(100%,50%,0%)", {255, 127, 0}},
        {"rgb(300,-4,7)", {255, 0, 7}},
        {"orange", {0, 0, 0}},
        {"#zzzzzz", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const SvgDrawing drawing =
            Read(Document(std::string("<path fill=\"") + c.value + "\" d=\"M0 0\"/>"));
        ASSERT_EQ(drawing.elements.size(), 1u);
        EXPECT_EQ(drawing.elements[0].fill, c.colour) << c.value;
        // Fill stays on even when the value could not be read as a colour.
        EXPECT_TRUE(drawing.elements[0].fillOn);
    }
}

TEST(SvgRead, StylesFromClassesInlineAndAttributes)
{
    const SvgDrawing drawing = Read(Document(
        "<defs><style><![CDATA[\n .fil0 {fill:#00FF00}\n .str1{stroke:blue;stroke-width:7}"
        " .big, .huge {font-size:40; font-weight:bold} ]]></style></defs>"
        "<rect class=\"fil0 str1 unknown\" width=\"1\" height=\"1\"/>"
        "<rect class=\"fil0\" style=\"fill: none; stroke: red\" width=\"1\" height=\"1\"/>"
        "<rect style=\"fill:red\" fill=\"blue\" stroke-width=\"3\" width=\"1\" height=\"1\"/>"
        "<text class=\"huge\" x=\"5\" y=\"6\" fill=\"red\" font-family=\"Arial\" "
        "font-style=\"italic\">"
        "  Hello\n   world </text>"));
    ASSERT_EQ(drawing.elements.size(), 4u);
    // The rule with two selectors, .big and .huge, gives one entry per name, so three rules make
    // four entries.
    ASSERT_EQ(drawing.styleClasses.size(), 4u);
    EXPECT_EQ(drawing.styleClasses[1].name, "str1");
    // sets is a bit mask of the properties the rule gives, so a class changes only those
    // properties of an element.
    EXPECT_EQ(drawing.styleClasses[1].sets, kSvgSetsStroke | kSvgSetsStrokeWidth);
    const SvgElement& a = drawing.elements[0];
    EXPECT_EQ(a.fill, (SvgColour{0, 255, 0}));
    EXPECT_EQ(a.stroke, (SvgColour{0, 0, 255}));
    EXPECT_DOUBLE_EQ(a.strokeWidth, 7);
    const SvgElement& b = drawing.elements[1];
    EXPECT_FALSE(b.fillOn);
    EXPECT_EQ(b.stroke, (SvgColour{255, 0, 0}));
    EXPECT_DOUBLE_EQ(b.strokeWidth, 1);  // a stroke colour alone draws one unit wide
    const SvgElement& c = drawing.elements[2];
    EXPECT_EQ(c.fill, (SvgColour{0, 0, 255}));  // the attribute is read after the style
    EXPECT_DOUBLE_EQ(c.strokeWidth, 3);
    const SvgElement& t = drawing.elements[3];
    EXPECT_EQ(t.type, kSvgText);
    // Leading and trailing whitespace is dropped, and the run of spaces and the newline between
    // the words shrink to one space.
    EXPECT_EQ(t.text, "Hello world");
    // The size and weight come from the huge class; the family and style come from the element's
    // own attributes.
    EXPECT_DOUBLE_EQ(t.fontSize, 40);
    EXPECT_EQ(t.fontWeight, "bold");
    EXPECT_EQ(t.fontFamily, "Arial");
    EXPECT_EQ(t.fontStyle, "italic");
    EXPECT_TRUE(t.strokeOn);
    // This text has no stroke of its own, yet its stroke is on and takes the fill colour.
    EXPECT_EQ(t.stroke, t.fill);
    EXPECT_DOUBLE_EQ(t.x, 5);
}

TEST(SvgRead, StyleSheetWithoutCharacterData)
{
    const SvgDrawing drawing =
        Read(Document("<style type=\"text/css\">\n .fil { fill: green; }\n</style>"
                      "<rect class=\"fil\" width=\"1\" height=\"1\"/>"));
    ASSERT_EQ(drawing.elements.size(), 1u);
    // The style sheet is read even without a CDATA section around its rules.
    EXPECT_EQ(drawing.elements[0].fill, (SvgColour{0, 128, 0}));
}

TEST(SvgRead, GroupsHandTheirStyleToTheirShapes)
{
    const SvgDrawing drawing = Read(
        Document("<g fill=\"red\" stroke=\"blue\" font-size=\"30\"><g style=\"stroke-width:4\">"
                 "<rect width=\"1\" height=\"1\"/><rect fill=\"none\" width=\"1\" height=\"1\"/>"
                 "<text x=\"1\" y=\"1\">A</text></g></g>"
                 "<g stroke=\"yellow\"><line x2=\"1\"/></g><rect width=\"1\" height=\"1\"/>"));
    ASSERT_EQ(drawing.elements.size(), 5u);
    const SvgElement& first = drawing.elements[0];
    EXPECT_EQ(first.fill, (SvgColour{255, 0, 0}));
    EXPECT_EQ(first.stroke, (SvgColour{0, 0, 255}));
    // The inner group gives the width, while the outer group gives both colours.
    EXPECT_DOUBLE_EQ(first.strokeWidth, 4);
    EXPECT_FALSE(drawing.elements[1].fillOn);  // its own attribute wins
    EXPECT_DOUBLE_EQ(drawing.elements[2].fontSize, 30);
    EXPECT_EQ(drawing.elements[2].fill, (SvgColour{255, 0, 0}));
    // The yellow stroke from its group, with no width given anywhere, draws one unit wide.
    EXPECT_DOUBLE_EQ(drawing.elements[3].strokeWidth, 1);
    EXPECT_EQ(drawing.elements[4].fill, SvgColour{});  // outside every group again
}

TEST(SvgRead, DefaultsAreFillAndStrokeOnInBlackWithoutWidth)
{
    const SvgDrawing drawing = Read(Document("<circle r=\"5\"/>"));
    ASSERT_EQ(drawing.elements.size(), 1u);
    const SvgElement& e = drawing.elements[0];
    EXPECT_TRUE(e.fillOn);
    EXPECT_TRUE(e.strokeOn);
    EXPECT_EQ(e.fill, SvgColour{});
    EXPECT_DOUBLE_EQ(e.strokeWidth, 0);
    EXPECT_FALSE(e.hasMatrix);
}

// Where the point (px, py) of an element lands through its matrix.
std::pair<double, double> Apply(const SvgElement& e, double px, double py)
{
    // The matrix holds a 2 x 3 affine map in rows: x' = m0 x + m1 y + m2 and y' = m3 x + m4 y +
    // m5.
    const SvgMatrix& m = e.matrix;
    return {m[0] * px + m[1] * py + m[2], m[3] * px + m[4] * py + m[5]};
}

TEST(SvgRead, TransformsCombineWithGroupsFromTheInnermostOutward)
{
    const SvgDrawing drawing =
        Read(Document("<g transform=\"translate(100,0)\"><g transform=\"scale(2)\">"
                      "<path transform=\"rotate(90)\" d=\"M0 0\"/></g>"
                      "<path transform=\"rotate(90 10 10)\" d=\"M0 0\"/></g>"
                      "<path transform=\"matrix(1 2 3 4 5 6)\" d=\"M0 0\"/>"
                      "<path transform=\"skewX(45) translate(1)\" d=\"M0 0\"/>"
                      "<path transform=\"SkewY(45)\" d=\"M0 0\"/>"
                      "<path d=\"M0 0\"/>"));
    ASSERT_EQ(drawing.elements.size(), 6u);
    const auto near = [](std::pair<double, double> p, double x, double y) {
        return std::abs(p.first - x) < 1e-9 && std::abs(p.second - y) < 1e-9;
    };
    // (1, 0) turned to (0, 1), doubled to (0, 2), moved to (100, 2).
    EXPECT_TRUE(near(Apply(drawing.elements[0], 1, 0), 100, 2));
    // About (10, 10): (0, 0) goes to (20, 0), then the group's translate.
    EXPECT_TRUE(near(Apply(drawing.elements[1], 0, 0), 120, 0));
    // matrix(a b c d e f) stores a, c, e in the first row and b, d, f in the second, so (1, 1)
    // maps to (1 + 3 + 5, 2 + 4 + 6).
    EXPECT_TRUE(near(Apply(drawing.elements[2], 1, 1), 1 + 3 + 5, 2 + 4 + 6));
    // translate(1) moves (0, 1) to (1, 1). skewX(45) then adds y x tan 45 to x, giving (2, 1).
    EXPECT_TRUE(near(Apply(drawing.elements[3], 0, 1), 2, 1));  // translate first, then skew
    // The capitalised name is still accepted: skewY(45) adds x x tan 45 to y, so (1, 0) goes to
    // (1, 1).
    EXPECT_TRUE(near(Apply(drawing.elements[4], 1, 0), 1, 1));
    EXPECT_TRUE(drawing.elements[0].hasMatrix);
    EXPECT_FALSE(drawing.elements[5].hasMatrix);  // after every group is closed
}

TEST(SvgRead, FileNameTakesTheSvgExtension)
{
    test::TempFolder folder;
    test::WriteBytes((folder / "drawing.svg"), Document("<path d=\"M0 0 L1 1\"/>"));
    SvgDrawing drawing;
    // The given extension is replaced by .svg, so asking for drawing.png reads drawing.svg.
    EXPECT_TRUE(drawing.ReadSvg(folder / "drawing.png"));
    EXPECT_TRUE(drawing.loaded);
    EXPECT_EQ(drawing.elements.size(), 1u);
    EXPECT_FALSE(drawing.ReadSvg(folder / "drawing.svg"));  // not empty
    // ClearSvg empties the drawing and resets loaded, so the next ReadSvg is accepted again.
    drawing.ClearSvg();
    EXPECT_FALSE(drawing.loaded);
    EXPECT_TRUE(drawing.elements.empty());
    // A name without an extension gains .svg.
    EXPECT_TRUE(drawing.ReadSvg(folder / "drawing"));
}

TEST(SvgRead, Refusals)
{
    test::TempFolder folder;
    test::WriteBytes((folder / "empty.svg"), "");
    test::WriteBytes((folder / "nosvg.svg"), "<html><path d=\"M0 0\"/></html>");
    std::filesystem::create_directory(folder / "folder.svg");
    // The names are an empty string, a file that does not exist, an empty file, a file without an
    // svg element, and a folder whose name ends in .svg.
    for (const std::string& name : {std::string(), (folder / "missing.svg"), (folder / "empty.svg"),
                                    (folder / "nosvg.svg"), (folder / "folder.svg")}) {
        SvgDrawing drawing;
        // Each refusal returns false and leaves a fresh drawing unloaded and without elements.
        EXPECT_FALSE(drawing.ReadSvg(name)) << name;
        EXPECT_FALSE(drawing.loaded) << name;
        EXPECT_TRUE(drawing.elements.empty()) << name;
    }
}

}  // namespace
}  // namespace kivrano
