// SvgDrawing: a small vector drawing read from a subset of SVG 1.1 and kept as a flat list of
// shape elements; it draws itself fitted into a rectangle, trims itself to its drawn content and
// writes itself back as an SVG file.
//
// Reading and writing are plain C++ (image/svg/); drawing goes through QPainter and lives in
// image/qt/svg_draw.cpp. Results are booleans; nothing throws. Input beyond the limits below is
// dropped without a message.
#pragma once

#include "image/picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace kivrano {

// Limits that keep a hostile file from exhausting memory or time.
inline constexpr std::size_t kSvgMaxFileBytes = 64u << 20;  // larger files are refused
inline constexpr std::size_t kSvgMaxElements = 100'000;     // further shapes are dropped
inline constexpr std::size_t kSvgMaxSegments = 1'000'000;   // per drawing, in all paths
inline constexpr std::size_t kSvgMaxStyleClasses = 1000;
inline constexpr int kSvgMaxGroups = 100;  // nested groups kept open
// Text field capacities, in bytes (longer values are cut).
inline constexpr std::size_t kSvgMaxText = 299;
inline constexpr std::size_t kSvgMaxFamily = 99;
inline constexpr std::size_t kSvgMaxFontStyle = 29;
inline constexpr std::size_t kSvgMaxFontWeight = 29;
inline constexpr std::size_t kSvgMaxClassName = 19;

enum SvgElementType : int {
    kSvgPath = 1,
    kSvgLine = 2,
    kSvgRect = 3,
    kSvgCircle = 4,
    kSvgEllipse = 5,
    kSvgPolyline = 6,
    kSvgPolygon = 7,
    kSvgText = 8,
};

// Path segment commands. kSvgClose marks where a sub-path was closed with Z; the values of every
// other command are absolute coordinates.
enum SvgCommand : int {
    kSvgMove = 1,
    kSvgLineTo = 2,
    kSvgQuad = 3,
    kSvgCubic = 4,
    kSvgHorizontal = 5,
    kSvgVertical = 6,
    kSvgSmoothQuad = 7,
    kSvgSmoothCubic = 8,
    kSvgArc = 9,
    kSvgClose = 10,
};

struct SvgSegment {
    int command = kSvgMove;
    // M, L, T: x y. Q, S: x1 y1 x y. C: x1 y1 x2 y2 x y. H: x. V: y.
    // A: rx ry x-axis-rotation(degrees) large-arc sweep x y.
    std::array<double, 7> values{};
};

struct SvgColour {
    int red = 0, green = 0, blue = 0;
    bool operator==(const SvgColour&) const = default;
};

// A 3 x 3 affine matrix, row-major: SVG matrix(a b c d e f) is [a c e; b d f; 0 0 1].
using SvgMatrix = std::array<double, 9>;
inline constexpr SvgMatrix kSvgIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

struct SvgElement {
    int type = kSvgPath;
    SvgColour fill, stroke;  // black
    bool fillOn = true, strokeOn = true;
    bool closed = false;  // path data holds Z, or a polygon
    bool hasMatrix = false;
    std::string text, fontFamily, fontStyle, fontWeight;
    double x = 0, y = 0, width = 0, height = 0, rx = 0, ry = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0, cx = 0, cy = 0;
    double fontSize = 0, strokeWidth = 0;
    SvgMatrix matrix = kSvgIdentity;
    std::vector<SvgSegment> segments;
};

// Which properties a style class sets.
enum SvgStyleBits : int {
    kSvgSetsFill = 1,
    kSvgSetsStroke = 2,
    kSvgSetsStrokeWidth = 4,
    kSvgSetsFontSize = 8,
    kSvgSetsFontFamily = 16,
    kSvgSetsFontStyle = 32,
    kSvgSetsFontWeight = 64,
};

struct SvgStyleClass {
    std::string name;
    int sets = 0;  // SvgStyleBits
    SvgColour fill, stroke;
    bool fillOn = false, strokeOn = false;
    double strokeWidth = 0, fontSize = 0;
    std::string fontFamily, fontStyle, fontWeight;
};

// A target rectangle in device pixels; right and bottom are exclusive.
struct SvgRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class SvgDrawing {
public:
    // ---- reading, writing, clearing (image/svg/) ----

    // Reads the file named by `name`'s folder and base name with the extension ".svg".
    // False when the name is empty, the drawing is not empty, or the file is missing, empty,
    // larger than kSvgMaxFileBytes, unreadable or holds no svg element.
    bool ReadSvg(const std::string& name);
    // The same from the text of a file already in memory.
    bool ReadSvgText(std::string_view content);
    // Writes the drawing to `name`'s folder and base name with ".svg", through a temporary file
    // renamed into place. False for an empty drawing or a file that cannot be written.
    bool WriteSvg(const std::string& name) const;
    // The text WriteSvg writes; empty for an empty drawing.
    std::string SvgText() const;
    void ClearSvg();

    // ---- drawing (image/qt/svg_draw.cpp) ----

    // Draws the drawing fitted into `target`, centred along the axis with room to spare.
    // False for an empty drawing or an empty target.
    bool DrawSvg(QPainter& dc, const SvgRect& target);
    // The same with `rect` shrunk by `margin` on all four sides.
    bool DrawSvg(QPainter& dc, const SvgRect& rect, int margin);
    // Draws every shape as a black outline into the render picture at view-box size, then moves
    // the elements so the drawn content starts at 0, 0 and trims the view box (and width and
    // height in proportion) to it. Nothing happens on an empty drawing.
    void RenderSvgIntoPicture();

    bool loaded = false;
    bool rendering = false;  // set only while RenderSvgIntoPicture draws
    double width = 0, height = 0;
    std::string unit;  // the unit that followed the height
    double x = 0, y = 0;
    int viewX0 = 0, viewY0 = 0, viewX1 = 0, viewY1 = 0;
    std::vector<SvgElement> elements;
    std::vector<SvgStyleClass> styleClasses;
    SvgElement renderOverride;
    CPicture renderPicture;
};

}  // namespace kivrano
