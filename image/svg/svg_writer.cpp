// WriteSvg: writes the drawing as an SVG 1.1 file, one line per element, in ISO-8859-1; the file
// replaces an older one whole or not at all (WriteFileAtomically).
#include "image/svg/svg_parse.h"
#include "system/files.h"

#include <cstdio>
#include <filesystem>

namespace kivrano {
namespace {

using namespace svg;

std::string Quoted(std::string_view name, double value)
{
    return std::string(name) + "=\"" + FormatNumber(value) + "\"";
}

// A written attribute value may not hold the double quote that ends it.
std::string Sanitised(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '"')
            c = '\'';
    return out;
}

std::string HexColour(const SvgColour& colour)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour.red & 0xFF, colour.green & 0xFF,
                  colour.blue & 0xFF);
    return buffer;
}

std::string PaintText(std::string_view name, bool on, const SvgColour& colour)
{
    if (!on)
        return " " + std::string(name) + "=\"none\"";
    if (colour == SvgColour{})
        return {};  // black is what reading starts with
    return " " + std::string(name) + "=\"" + HexColour(colour) + "\"";
}

std::string StyleText(const SvgElement& e)
{
    std::string style =
        PaintText("fill", e.fillOn, e.fill) + PaintText("stroke", e.strokeOn, e.stroke);
    if (e.strokeWidth != 0)
        style += " " + Quoted("stroke-width", e.strokeWidth);
    if (!e.fontFamily.empty())
        style += " font-family=\"" + Sanitised(e.fontFamily) + "\"";
    if (!e.fontStyle.empty())
        style += " font-style=\"" + Sanitised(e.fontStyle) + "\"";
    if (!e.fontWeight.empty())
        style += " font-weight=\"" + Sanitised(e.fontWeight) + "\"";
    if (e.fontSize != 0)
        style += " " + Quoted("font-size", e.fontSize);
    if (e.hasMatrix) {
        const SvgMatrix& m = e.matrix;
        style += " transform=\"matrix(" + FormatNumber(m[0]) + " " + FormatNumber(m[3]) + " " +
                 FormatNumber(m[1]) + " " + FormatNumber(m[4]) + " " + FormatNumber(m[2]) + " " +
                 FormatNumber(m[5]) + ")\"";
    }
    return style;
}

constexpr char kLetters[] = " MLQCHVTSAZ";
constexpr int kValueCounts[] = {0, 2, 2, 4, 6, 1, 1, 2, 4, 7, 0};

// Writes exactly the steps the path holds, each close step as "Z" where it stands, so an open
// sub-path after a closed one reads back open.
std::string PathData(const SvgElement& e)
{
    std::string d = "d=\"";
    for (std::size_t i = 0; i < e.segments.size(); ++i) {
        const SvgSegment& segment = e.segments[i];
        if (segment.command < kSvgMove || segment.command > kSvgClose)
            continue;
        d += kLetters[segment.command];
        for (int v = 0; v < kValueCounts[segment.command]; ++v)
            d += FormatNumber(segment.values[v]) + " ";
        if (segment.command == kSvgClose && i + 1 < e.segments.size())
            d += ' ';
    }
    return d + "\"";
}

std::string PointsText(const SvgElement& e)
{
    std::string points = "points=\"";
    for (std::size_t i = 0; i < e.segments.size(); ++i) {
        if (e.segments[i].command == kSvgClose)
            continue;
        points += (i ? " " : "") + FormatNumber(e.segments[i].values[0]) + " " +
                  FormatNumber(e.segments[i].values[1]);
    }
    return points + "\"";
}

std::string CentreText(const SvgElement& e)
{
    if (e.cx == 0 && e.cy == 0)
        return {};
    return " " + Quoted("cx", e.cx) + " " + Quoted("cy", e.cy);
}

std::string ElementLine(const SvgElement& e)
{
    const std::string style = StyleText(e);
    std::string line = "      ";
    switch (e.type) {
        case kSvgPath: line += "<path " + PathData(e); break;
        case kSvgLine:
            line += "<line " + Quoted("x1", e.x1) + " " + Quoted("y1", e.y1) + " " +
                    Quoted("x2", e.x2) + " " + Quoted("y2", e.y2);
            break;
        case kSvgRect:
            line += "<rect " + Quoted("width", e.width) + " " + Quoted("height", e.height) + " " +
                    Quoted("x", e.x) + " " + Quoted("y", e.y);
            if (e.rx != 0 || e.ry != 0)
                line += " " + Quoted("rx", e.rx) + " " + Quoted("ry", e.ry);
            break;
        case kSvgCircle: line += "<circle " + Quoted("r", e.r) + CentreText(e); break;
        case kSvgEllipse:
            line += "<ellipse " + Quoted("rx", e.rx) + " " + Quoted("ry", e.ry) + CentreText(e);
            break;
        case kSvgPolyline: line += "<polyline " + PointsText(e); break;
        case kSvgPolygon: line += "<polygon " + PointsText(e); break;
        case kSvgText:
            return line + "<text " + Quoted("x", e.x) + " " + Quoted("y", e.y) + style + ">" +
                   e.text + "</text>\n";
        default: return {};
    }
    return line + style + (style.empty() ? "" : " ") + "/>\n";
}

}  // namespace

std::string SvgDrawing::SvgText() const
{
    if (!loaded)
        return {};
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";
    out += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n";
    out += "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
    out += "<svg width=\"" + FormatNumber(width) + unit + "\" height=\"" + FormatNumber(height) +
           unit + "\" xmlns=\"http://www.w3.org/2000/svg\"\n";
    out += "viewBox=\"0 0 " + std::to_string(viewX1 - viewX0) + " " +
           std::to_string(viewY1 - viewY0) + "\">\n";
    out += "   <g id=\"Ebene_x0020_1\">\n";
    out += "     <metadata id=\"CorelCorpID_0Corel-Layer\"/>\n";
    for (const SvgElement& e : elements)
        out += ElementLine(e);
    out += "   </g>\n";
    out += "</svg>\n";
    return ToLatin1(out);
}

bool SvgDrawing::WriteSvg(const std::string& name) const
{
    if (!loaded || name.empty())
        return false;
    const std::filesystem::path file = std::filesystem::path(name).replace_extension(".svg");
    return WriteFileAtomically(file.string(), SvgText()) == 0;
}

}  // namespace kivrano
