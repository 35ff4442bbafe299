// Hostile and broken SVG input: unterminated tags and values, 101 nested groups, exponents,
// a 50 MB file, a file above the size limit, and binary garbage. Every case has a defined result
// and the drawing stays usable: it draws, trims and writes without trouble.
#include "image/svg/svg.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <random>

namespace kivrano {
namespace {

// An opening svg tag with a 400 by 400 size and no closing tag; cases append their bodies, and
// several never close it.
const std::string kHead = "<svg width=\"400\" height=\"400\">";

// Draws, trims and writes the drawing; all of it must simply work or refuse.
void UseEverything(SvgDrawing& drawing)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Drawing must succeed exactly when the drawing loaded and its view box has positive right
        // and bottom edges; otherwise it must refuse rather than paint.
        EXPECT_EQ(drawing.DrawSvg(painter, SvgRect{0, 0, 64, 64}),
                  drawing.loaded && drawing.viewX1 > 0 && drawing.viewY1 > 0);
    }
    const std::string text = drawing.SvgText();
    // Writing gives text exactly when the drawing loaded; an unloaded drawing writes nothing.
    EXPECT_EQ(text.empty(), !drawing.loaded);
    SvgDrawing again;
    if (drawing.loaded) {
        EXPECT_TRUE(again.ReadSvgText(text));  // what we write we read back
    }
    // The width is widened to long long before multiplying so large view sizes cannot wrap; 2000
    // by 2000 is exactly four million and still renders, anything larger is skipped.
    if (static_cast<long long>(drawing.viewX1) * drawing.viewY1 <= 4'000'000)
        drawing.RenderSvgIntoPicture();
}

// Expected outcome of one broken input: whether reading succeeds (and so loaded is set) and how
// many elements survive.
struct BrokenCase {
    const char* name;
    std::string text;
    bool read;
    std::size_t elements;
};

class SvgBrokenInput : public testing::TestWithParam<BrokenCase> {};

TEST_P(SvgBrokenInput, HasADefinedResult)
{
    SvgDrawing drawing;
    EXPECT_EQ(drawing.ReadSvgText(GetParam().text), GetParam().read);
    EXPECT_EQ(drawing.loaded, GetParam().read);
    EXPECT_EQ(drawing.elements.size(), GetParam().elements);
    UseEverything(drawing);
}

// In NulBytes the length 29 keeps the embedded NUL and the rest of the tag, which a plain literal
// would cut off at the NUL. UnterminatedPathTag expects only the rect. StrayClosingTags and
// EndTagOfAnotherShape expect the one rect despite closing tags that match nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgBrokenInput,
    testing::Values(
        BrokenCase{"OnlyAnOpeningBracket", "<", false, 0},
        BrokenCase{"UnterminatedSvgTag", "<svg width=\"400\" height=\"400\"", false, 0},
        BrokenCase{"UnterminatedPathTag",
                   kHead + "<rect width=\"5\" height=\"5\"/><path d=\"M0 0 L10 10", true, 1},
        BrokenCase{"UnterminatedValue", kHead + "<rect width=\"5 height=\"5\"/><circle r=\"5/>",
                   true, 2},
        BrokenCase{"UnterminatedComment", kHead + "<rect width=\"5\" height=\"5\"/><!-- <rect/>",
                   true, 1},
        BrokenCase{"UnterminatedCharacterData", kHead + "<style><![CDATA[ .a{fill:red", true, 0},
        BrokenCase{"UnterminatedText", kHead + "<text x=\"1\" y=\"2\">abc", true, 0},
        BrokenCase{
            "StrayClosingTags",
            kHead + "</g></g></defs></path><rect width=\"5\" height=\"5\"/></text></svg></svg>",
            true, 1},
        BrokenCase{"EndTagOfAnotherShape",
                   kHead + "<rect width=\"5\" height=\"5\"></circle></rect>", true, 1},
        BrokenCase{
            "EmptyAttributes",
            kHead + "<path d=\"\"/><rect x=\"\" width=\"\"/><g transform=\"\"><line x1=\"\"/></g>",
            true, 3},
        BrokenCase{"TransformWithoutValues",
                   kHead + "<path transform=\"rotate() scale( translate(\" d=\"M0 0L1 1\"/>", true,
                   1},
        BrokenCase{"ArcWithInfiniteRadii",
                   kHead + "<path d=\"M0 0 A1e999 1e-999 1e999 1 1 1e999 -1e999\" stroke=\"red\"/>",
                   true, 1},
        BrokenCase{"HugeCoordinatesAndWidths",
                   kHead + "<rect x=\"-1e300\" width=\"1e300\" height=\"1e300\" stroke=\"red\" "
                           "stroke-width=\"1e300\"/>",
                   true, 1},
        BrokenCase{"HugeViewBox",
                   "<svg viewBox=\"0 0 1e300 1e300\"><rect width=\"1\" height=\"1\"/></svg>", true,
                   1},
        BrokenCase{"NegativeViewBox",
                   "<svg viewBox=\"0 0 -10 -10\"><rect width=\"1\" height=\"1\"/></svg>", true, 1},
        BrokenCase{"NulBytes", kHead + std::string("<rect width=\"5\"\0 height=\"5\"/>", 29), true,
                   1},
        BrokenCase{"TextLongerThanItsField",
                   kHead + "<text x=\"1\" y=\"1\">" + std::string(5000, 'x') + "</text>", true, 1}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// 1e2 reads 100, -2.5E+1 reads -25 and 4e-1 reads 0.4, while e5 has no leading digit and reads 0.
TEST(SvgBadInput, NumbersWithExponents)
{
    SvgDrawing drawing;
    ASSERT_TRUE(drawing.ReadSvgText(kHead +
                                    "<rect x=\"1e2\" y=\"-2.5E+1\" width=\"1e\" height=\"e5\""
                                    " rx=\"4e-1\"/></svg>"));
    ASSERT_EQ(drawing.elements.size(), 1u);
    const SvgElement& rect = drawing.elements[0];
    EXPECT_DOUBLE_EQ(rect.x, 100);
    EXPECT_DOUBLE_EQ(rect.y, -25);
    EXPECT_DOUBLE_EQ(rect.width, 1);  // the "e" without digits is not part of the number
    EXPECT_DOUBLE_EQ(rect.height, 0);
    EXPECT_DOUBLE_EQ(rect.rx, 0.4);
}

// Each group adds translate(1 0) and a red fill; 1 + 1 + 99 closing tags shut all 101, so the last
// path shows nothing of the groups is left behind.
TEST(SvgBadInput, MoreThanAHundredNestedGroups)
{
    std::string body;
    for (int i = 0; i < 101; ++i)
        body += "<g transform=\"translate(1 0)\" fill=\"red\">";
    body += "<path d=\"M0 0\"/>";  // inside 101 groups: the innermost is beyond the limit
    body += "</g>";
    body += "<path d=\"M0 0\"/>";  // inside 100 groups
    body += "</g>";
    body += "<path d=\"M0 0\"/>";  // inside 99 groups
    for (int i = 0; i < 99; ++i)
        body += "</g>";
    body += "<path d=\"M0 0\"/>";  // outside every group
    SvgDrawing drawing;
    ASSERT_TRUE(drawing.ReadSvgText(kHead + body + "</svg>"));
    ASSERT_EQ(drawing.elements.size(), 4u);
    // The path inside 101 groups gets the same shift of 100 as the one inside 100: the group
    // beyond the limit adds no translation.
    EXPECT_DOUBLE_EQ(drawing.elements[0].matrix[2], 100);
    EXPECT_DOUBLE_EQ(drawing.elements[1].matrix[2], 100);
    EXPECT_DOUBLE_EQ(drawing.elements[2].matrix[2], 99);
    EXPECT_FALSE(drawing.elements[3].hasMatrix);
    EXPECT_EQ(drawing.elements[3].fill, SvgColour{});
    UseEverything(drawing);
}

// Each path carries 20,000 line segments with coordinates kept within 0 to 399. Paths fill the
// first 25 MB and small rectangles the rest, so both the element cap and the segment cap are
// reached.
TEST(SvgBadInput, FiftyMegabyteFileStaysWithinItsLimits)
{
    test::TempFolder folder;
    std::string content = kHead;
    std::string path = "<path stroke=\"red\" d=\"M0 0";
    for (int i = 0; i < 20000; ++i)
        path += " L" + std::to_string(i % 400) + " " + std::to_string(i * 7 % 400);
    path += "\"/>\n";
    const std::string small = "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>\n";
    while (content.size() < 25'000'000)
        content += path;
    while (content.size() < 50'000'000)
        content += small;
    content += "</svg>";
    test::WriteBytes((folder / "big.svg"), content);

    SvgDrawing drawing;
    ASSERT_TRUE(drawing.ReadSvg(folder / "big.svg"));
    EXPECT_EQ(drawing.elements.size(), kSvgMaxElements);
    std::size_t segments = 0;
    for (const SvgElement& e : drawing.elements)
        segments += e.segments.size();
    EXPECT_EQ(segments, kSvgMaxSegments);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(drawing.DrawSvg(painter, SvgRect{0, 0, 100, 100}));
    // A non-white centre shows that drawing still works after the caps cut the input.
    EXPECT_NE(image.pixel(50, 50) & 0xFFFFFF, 0xFFFFFFu);  // the paths did draw

    // Above the size limit the file is refused without being read.
    content.resize(kSvgMaxFileBytes + 1, ' ');
    test::WriteBytes((folder / "huge.svg"), content);
    SvgDrawing refused;
    EXPECT_FALSE(refused.ReadSvg(folder / "huge.svg"));
    EXPECT_FALSE(refused.loaded);
}

TEST(SvgBadInput, BinaryGarbage)
{
    // A fixed seed makes every run see the same 200 inputs, so a failure repeats.
    std::mt19937 random(20261212);
    // On odd rounds about one byte in four is replaced from the 38 scanner characters; random() %
    // 38 indexes 0 to 37, never the literal's closing NUL.
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 1 to 4000 bytes, never empty.
        std::string garbage(1 + random() % 4000, '\0');
        for (char& c : garbage)
            c = static_cast<char>(random());
        // Half the rounds sprinkle the characters that matter to the scanner.
        if (round % 2)
            for (char& c : garbage)
                if (random() % 4 == 0)
                    c = "<>/\"= MLQCAZmlz0123456789.-e,gpathrect"[random() % 38];
        // Each input is tried bare and behind kHead, so the garbage is also read as the body of a
        // valid svg tag.
        for (const std::string& text : {garbage, kHead + garbage}) {
            SvgDrawing drawing;
            const bool read = drawing.ReadSvgText(text);
            EXPECT_EQ(read, drawing.loaded);
            UseEverything(drawing);
        }
    }
}

}  // namespace
}  // namespace kivrano
