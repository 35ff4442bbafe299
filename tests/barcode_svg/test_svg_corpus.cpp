// Conformance walk over the shared SVG test corpus (W3C SVG 1.1 and resvg tests): every drawing
// reads and renders without crashing, and for the drawings whose content lies in the supported
// subset, our rendering matches the reference renderer rsvg-convert closely.
//
// Measure: both renderings are made at the drawing's view-box size on white, without text (fonts
// differ between renderers, so text elements are left out of both). A pixel counts as different
// when its colour differs by more than 64 in some channel from every pixel within one pixel of
// the same place in the other rendering (both ways), which forgives anti-aliasing and half-pixel
// placement but not a missing, misplaced or wrongly coloured shape. The figure is the share of
// different pixels.
#include "image/svg/svg.h"
#include "tests/support/qt_application.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QPainter>

#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <map>
#include <regex>
#include <sstream>

namespace kivrano {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(KIVRANO_CORPORA) / "svg-tests";

// Drawings whose content lies within the subset (paths, basic shapes, the named and numeric
// colours, transforms, groups, classes) and the largest share of different pixels each may show.
// The others use what the subset leaves out: colour names beyond the seven, implicit lines after
// a move (read as moves), fill rules, stroke widths scaled by transforms, <use>, CSS selectors
// other than classes, text. They only have to read, trim and render without trouble; their
// figures are printed.
const std::map<std::string, double> kSupported = {
    {"w3c-svg11/svg/coords-trans-01-b.svg", 0.01},
    {"w3c-svg11/svg/coords-trans-02-t.svg", 0.01},
    {"w3c-svg11/svg/coords-trans-09-t.svg", 0.01},
    {"w3c-svg11/svg/coords-trans-10-f.svg", 0.01},
    {"w3c-svg11/svg/coords-trans-12-f.svg", 0.01},
    {"w3c-svg11/svg/coords-trans-13-f.svg", 0.01},
    {"w3c-svg11/svg/paths-data-01-t.svg", 0.01},
    {"w3c-svg11/svg/paths-data-02-t.svg", 0.01},
    {"w3c-svg11/svg/paths-data-06-t.svg", 0.01},
    {"w3c-svg11/svg/paths-data-10-t.svg", 0.01},
    {"w3c-svg11/svg/paths-data-12-t.svg", 0.01},
    {"w3c-svg11/svg/paths-data-13-t.svg", 0.01},
    {"w3c-svg11/svg/paths-data-15-t.svg", 0.01},
    {"w3c-svg11/svg/paths-data-17-f.svg", 0.01},
    {"w3c-svg11/svg/paths-data-19-f.svg", 0.01},
    {"w3c-svg11/svg/shapes-circle-01-t.svg", 0.01},
    {"w3c-svg11/svg/shapes-ellipse-01-t.svg", 0.01},
    {"w3c-svg11/svg/shapes-grammar-01-f.svg", 0.01},
    {"w3c-svg11/svg/shapes-intro-01-t.svg", 0.01},
    {"w3c-svg11/svg/shapes-polygon-01-t.svg", 0.01},
    {"w3c-svg11/svg/shapes-polyline-01-t.svg", 0.01},
    {"w3c-svg11/svg/shapes-rect-02-t.svg", 0.01},
    {"w3c-svg11/svg/struct-group-01-t.svg", 0.01},
    {"w3c-svg11/svg/shapes-line-01-t.svg", 0.02},  // two strokes in "fuchsia" and "orange"
    {"resvg/shapes/path/A.svg", 0.01},
    {"resvg/shapes/path/M-A-trimmed.svg", 0.01},
    {"resvg/shapes/path/M-C-S.svg", 0.01},
    {"resvg/shapes/path/M-H-H-implicit.svg", 0.01},
    {"resvg/shapes/path/M-L-Z-A.svg", 0.01},
    {"resvg/shapes/path/M-Q-T-rel.svg", 0.01},
    {"resvg/shapes/path/M-T-T.svg", 0.01},
    {"resvg/shapes/path/invalid-data-in-L.svg", 0.01},
    {"resvg/shapes/path/no-commawsp-between-and-after-arc-flags.svg", 0.01},
    {"resvg/shapes/rect/rounded-rect.svg", 0.01},
    {"resvg/shapes/rect/rx-attribute-clamping.svg", 0.01},
    {"resvg/structure/style/class-selector.svg", 0.01},
    {"resvg/structure/style/style-inside-CDATA.svg", 0.01},
    {"resvg/structure/transform/matrix-no-commas.svg", 0.01},
    {"resvg/structure/transform/rotate-at-position.svg", 0.01},
    {"resvg/structure/transform/transform-list.svg", 0.01},
};

struct Row {
    std::string suite, svg, png;
};

std::vector<Row> IndexRows()
{
    std::vector<Row> rows;
    std::ifstream index(kCorpus / "index.tsv");
    std::string line;
    std::getline(index, line);  // header
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        Row row;
        if (std::getline(fields, row.suite, '\t') && std::getline(fields, row.svg, '\t') &&
            std::getline(fields, row.png, '\t'))
            rows.push_back(row);
    }
    return rows;
}

// The SVG text without its text elements, for the reference rendering.
std::string WithoutText(const std::string& svg)
{
    static const std::regex text(R"(<text\b[\s\S]*?</text>)");
    return std::regex_replace(svg, text, "");
}

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 64 && std::abs(qGreen(a) - qGreen(b)) <= 64 &&
           std::abs(qBlue(a) - qBlue(b)) <= 64;
}

bool MatchedNearby(const QImage& image, int x, int y, QRgb colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                Near(image.pixel(px, py), colour))
                return true;
        }
    return false;
}

double DifferentShare(const QImage& ours, const QImage& reference)
{
    long different = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            if (!MatchedNearby(reference, x, y, ours.pixel(x, y)) ||
                !MatchedNearby(ours, x, y, reference.pixel(x, y)))
                ++different;
    return static_cast<double>(different) / (static_cast<double>(ours.width()) * ours.height());
}

QImage RenderOurs(SvgDrawing& drawing, int width, int height)
{
    drawing.elements.erase(std::remove_if(drawing.elements.begin(), drawing.elements.end(),
                                          [](const SvgElement& e) { return e.type == kSvgText; }),
                           drawing.elements.end());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawing.DrawSvg(painter, SvgRect{0, 0, width, height});
    return image;
}

TEST(SvgCorpus, ReadsRendersAndMatchesTheReferenceRenderer)
{
    if (!std::filesystem::exists(kCorpus / "index.tsv"))
        GTEST_SKIP() << "SVG corpus not found at " << kCorpus;
    const bool haveReference = test::HaveProgram("rsvg-convert");
    kivrano::test::TestApplication();
    test::TempFolder folder;
    const std::vector<Row> rows = IndexRows();
    ASSERT_FALSE(rows.empty());
    std::size_t checked = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.svg);
        SvgDrawing drawing;
        const bool read = drawing.ReadSvg((kCorpus / row.svg).string());
        const int width = drawing.viewX1 - drawing.viewX0, height = drawing.viewY1 - drawing.viewY0;
        // Every drawing of the corpus has an svg element and a view box or a size.
        ASSERT_TRUE(read);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        // The drawing also trims without trouble (on a copy, the comparison needs it whole).
        SvgDrawing trimmed;
        ASSERT_TRUE(trimmed.ReadSvg((kCorpus / row.svg).string()));
        trimmed.RenderSvgIntoPicture();
        EXPECT_GT(trimmed.viewX1, 0);
        if (!haveReference)
            continue;
        const std::string stripped = folder / "stripped.svg";
        test::WriteBytes(stripped, WithoutText(test::ReadBytes((kCorpus / row.svg).string())));
        const std::string referenceFile = folder / "reference.png";
        std::filesystem::remove(referenceFile);
        test::RunCommand("rsvg-convert -w " + std::to_string(width) + " -h " +
                         std::to_string(height) + " -b white -o " +
                         test::ShellQuoted(referenceFile) + " " + test::ShellQuoted(stripped) +
                         " 2>/dev/null");
        QImage reference(QString::fromStdString(referenceFile));
        const QImage ours = RenderOurs(drawing, width, height);
        if (reference.isNull()) {
            std::cout << "  " << row.svg << ": no reference rendering\n";
            continue;
        }
        reference = reference.convertToFormat(QImage::Format_RGB32).scaled(width, height);
        const double share = DifferentShare(ours, reference);
        const auto limit = kSupported.find(row.svg);
        std::cout << "  " << std::left << std::setw(64) << row.svg << " " << std::fixed
                  << std::setprecision(4) << share
                  << (limit != kSupported.end() ? "  supported" : "") << "\n";
        if (limit != kSupported.end()) {
            EXPECT_LE(share, limit->second);
            ++checked;
        }
    }
    if (haveReference) {
        EXPECT_EQ(checked, kSupported.size()) << "a supported drawing is missing from the corpus";
    }
}

}  // namespace
}  // namespace kivrano
