// WriteSvg: the exact lines written, colours kept through a read-write round trip, and a file
// that is either written whole or not at all.
#include "image/svg/svg.h"
#include "tests/support/german_locale.h"
#include "tests/support/temp_folder.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace kivrano {
namespace {

const char* const kSource =
    "<svg width=\"400.5\" height=\"300px\" viewBox=\"0 0 400 300\">"
    "<path d=\"M10 20 q5 5 10 0 T40 20 C1 2 3 4 5 6 s1 1 2 2 h5 v-5 a5 5 0 0 1 10 0z\" "
    "fill=\"none\" stroke=\"#102030\" stroke-width=\"2.25\"/>"
    "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" stroke=\"black\"/>"
    "<rect x=\"5\" y=\"6\" width=\"7\" height=\"8\" rx=\"1\" fill=\"red\" stroke=\"none\"/>"
    "<rect x=\"5\" y=\"6\" width=\"7\" height=\"8\"/>"
    "<circle r=\"3\" fill=\"#00ff00\"/>"
    "<ellipse cx=\"1\" rx=\"3\" ry=\"2\" transform=\"translate(10 20)\"/>"
    "<polyline points=\"0 0 1 1 2 0\" fill=\"none\" stroke=\"blue\"/>"
    "<polygon points=\"0 0 1 1 2 0\" fill=\"rgb(1,2,3)\"/>"
    "<text x=\"3\" y=\"4\" fill=\"cyan\" font-size=\"12\" font-family=\"DejaVu Sans\" "
    "font-weight=\"bold\">Gr\xc3\xbc\xc3\x9f"
    "e</text>"
    "</svg>";

const char* const kWritten =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n"
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
    "<svg width=\"400.5px\" height=\"300px\" xmlns=\"http://www.w3.org/2000/svg\"\n"
    "viewBox=\"0 0 400 300\">\n"
    "   <g id=\"Ebene_x0020_1\">\n"
    "     <metadata id=\"CorelCorpID_0Corel-Layer\"/>\n"
    "      <path d=\"M10 20 Q15 25 20 20 T40 20 C1 2 3 4 5 6 S6 7 7 8 H12 V3 A5 5 0 0 1 22 3 Z\" "
    "fill=\"none\" stroke=\"#102030\" stroke-width=\"2.25\" />\n"
    "      <line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" stroke-width=\"1\" />\n"
    "      <rect width=\"7\" height=\"8\" x=\"5\" y=\"6\" rx=\"1\" ry=\"0\" fill=\"#FF0000\" "
    "stroke=\"none\" />\n"
    "      <rect width=\"7\" height=\"8\" x=\"5\" y=\"6\"/>\n"
    "      <circle r=\"3\" fill=\"#00FF00\" />\n"
    "      <ellipse rx=\"3\" ry=\"2\" cx=\"1\" cy=\"0\" transform=\"matrix(1 0 0 1 10 20)\" />\n"
    "      <polyline points=\"0 0 1 1 2 0\" fill=\"none\" stroke=\"#0000FF\" stroke-width=\"1\" "
    "/>\n"
    "      <polygon points=\"0 0 1 1 2 0\" fill=\"#010203\" />\n"
    "      <text x=\"3\" y=\"4\" fill=\"#00FFFF\" stroke=\"#00FFFF\" font-family=\"DejaVu Sans\" "
    "font-weight=\"bold\" font-size=\"12\">Gr\xfc\xdf"
    "e</text>\n"
    "   </g>\n"
    "</svg>\n";

TEST(SvgWrite, WritesTheExactLines)
{
    SvgDrawing drawing;
    ASSERT_TRUE(drawing.ReadSvgText(kSource));
    EXPECT_EQ(drawing.SvgText(), kWritten);
}

// Under a German locale the numbers are read and written with their point all the same.
TEST(SvgWrite, NumbersKeepTheirPointUnderACommaLocale)
{
    kivrano::test::GermanLocale german;
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is missing: run tools/setup --test";
    SvgDrawing drawing;
    ASSERT_TRUE(drawing.ReadSvgText(kSource));
    EXPECT_DOUBLE_EQ(drawing.width, 400.5);
    EXPECT_DOUBLE_EQ(drawing.elements[0].strokeWidth, 2.25);
    EXPECT_EQ(drawing.SvgText(), kWritten);
}

bool SameLook(const SvgElement& a, const SvgElement& b)
{
    return a.type == b.type && a.fill == b.fill && a.stroke == b.stroke && a.fillOn == b.fillOn &&
           a.strokeOn == b.strokeOn && a.strokeWidth == b.strokeWidth && a.closed == b.closed &&
           a.text == b.text && a.fontSize == b.fontSize && a.matrix == b.matrix &&
           a.segments.size() == b.segments.size();
}

TEST(SvgWrite, RoundTripKeepsColoursAndShapes)
{
    test::TempFolder folder;
    SvgDrawing first, second;
    ASSERT_TRUE(first.ReadSvgText(kSource));
    ASSERT_TRUE(first.WriteSvg(folder / "copy.png"));  // written as copy.svg
    ASSERT_TRUE(second.ReadSvg(folder / "copy.svg"));
    ASSERT_EQ(second.elements.size(), first.elements.size());
    for (std::size_t i = 0; i < first.elements.size(); ++i)
        EXPECT_TRUE(SameLook(first.elements[i], second.elements[i])) << "element " << i;
    EXPECT_EQ(second.elements.back().text,
              "Gr\xc3\xbc\xc3\x9f"
              "e");
    // Writing the copy again gives the same file.
    EXPECT_EQ(second.SvgText(), first.SvgText());
}

TEST(SvgWrite, EnlargedDrawingKeepsItsScaledCoordinates)
{
    SvgDrawing drawing;
    ASSERT_TRUE(
        drawing.ReadSvgText("<svg width=\"10mm\" height=\"10mm\" viewBox=\"0 0 10 10\">"
                            "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/></svg>"));
    const std::string text = drawing.SvgText();
    EXPECT_NE(text.find("<svg width=\"10mm\" height=\"10mm\""), std::string::npos);
    EXPECT_NE(text.find("viewBox=\"0 0 321 321\">"), std::string::npos);
    EXPECT_NE(text.find("<line x1=\"32\" y1=\"64\" x2=\"96\" y2=\"128\"/>"), std::string::npos);
}

// The close steps of a path are written where they stand: a "Z" in the middle closes only its
// own sub-path, and what follows stays open through any number of round trips.
TEST(SvgWrite, PathsKeepTheirCloseStepsThroughRoundTrips)
{
    struct Case {
        const char* d;
        const char* written;
    };
    const Case cases[] = {
        {"M0 0 L10 0 L10 10 Z M20 20 L30 30", "d=\"M0 0 L10 0 L10 10 Z M20 20 L30 30 \""},
        {"M0 0 L10 0 Z M20 20 L30 30 Z", "d=\"M0 0 L10 0 Z M20 20 L30 30 Z\""},
        {"M0 0 L10 0 L10 10", "d=\"M0 0 L10 0 L10 10 \""},
        {"M0 0 L10 0 Z", "d=\"M0 0 L10 0 Z\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        SvgDrawing first;
        ASSERT_TRUE(first.ReadSvgText(std::string("<svg width=\"400\" height=\"400\"><path d=\"") +
                                      c.d + "\"/></svg>"));
        const std::string text = first.SvgText();
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        SvgDrawing second;
        ASSERT_TRUE(second.ReadSvgText(text));
        ASSERT_EQ(second.elements.size(), 1u);
        const std::vector<SvgSegment>& before = first.elements[0].segments;
        const std::vector<SvgSegment>& after = second.elements[0].segments;
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i].command, before[i].command) << "step " << i;
        EXPECT_EQ(second.elements[0].closed, first.elements[0].closed);
        EXPECT_EQ(second.SvgText(), text);
    }
}

TEST(SvgWrite, RefusesEmptyDrawingAndUnwritableFolderWithoutLeavingFiles)
{
    test::TempFolder folder;
    SvgDrawing empty;
    EXPECT_FALSE(empty.WriteSvg(folder / "empty.svg"));
    EXPECT_EQ(empty.SvgText(), "");

    SvgDrawing drawing;
    ASSERT_TRUE(drawing.ReadSvgText(kSource));
    EXPECT_FALSE(drawing.WriteSvg(folder / "no/such/folder/out.svg"));
    EXPECT_FALSE(drawing.WriteSvg(""));
    // A folder in the way of the target: nothing replaces it, no temporary file stays.
    std::filesystem::create_directory(folder / "taken.svg");
    EXPECT_FALSE(drawing.WriteSvg(folder / "taken.svg"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.svg"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 0);
}

TEST(SvgWrite, ReplacesAnOlderFileWhole)
{
    test::TempFolder folder;
    test::WriteBytes((folder / "out.svg"), std::string(100000, 'x'));
    SvgDrawing drawing;
    ASSERT_TRUE(drawing.ReadSvgText(kSource));
    ASSERT_TRUE(drawing.WriteSvg(folder / "out.svg"));
    EXPECT_EQ(test::ReadBytes(folder / "out.svg"), kWritten);
}

// Two stations writing the same drawing at once never share a temporary file: the half-written
// temporary file of another writer stays untouched, every write succeeds and the file is whole.
TEST(SvgWrite, WritersNeverShareATemporaryFile)
{
    test::TempFolder folder;
    SvgDrawing drawing;
    ASSERT_TRUE(drawing.ReadSvgText(kSource));
    test::WriteBytes((folder / "out.svg.tmp"), "another writer's half");
    ASSERT_TRUE(drawing.WriteSvg((folder / "out.svg")));
    EXPECT_EQ(test::ReadBytes((folder / "out.svg.tmp")), "another writer's half");
    std::filesystem::remove((folder / "out.svg.tmp"));

    std::atomic<int> failures{0};
    auto writer = [&] {
        for (int i = 0; i < 50; ++i)
            failures += drawing.WriteSvg((folder / "out.svg")) ? 0 : 1;
    };
    std::thread first(writer), second(writer);
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(test::ReadBytes((folder / "out.svg")), kWritten);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace kivrano
