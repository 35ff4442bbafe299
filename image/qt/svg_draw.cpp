// DrawSvg and RenderSvgIntoPicture: an SvgDrawing drawn with QPainter, fitted into a rectangle,
// and the trimming of a drawing to the content it draws.
#include "image/qt/picture_canvas.h"
#include "image/qt/qt_application.h"
#include "image/svg/svg.h"
#include "image/svg/svg_outline.h"
#include "image/svg/svg_parse.h"

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivrano {
namespace {

using svg::OutlineStep;
using svg::Point;

// Device coordinates beyond this are clamped: far outside any picture, still exact in a double.
constexpr double kMaxDevice = 1 << 24;
constexpr double kMaxPenWidth = 1 << 16;
constexpr double kDefaultFontSize = 16;
constexpr int kMaxFontPixels = 4096;

// Maps an element's coordinates to device pixels: the element's matrix, then the fitting scale
// and offset, rounded half away from zero.
struct Mapping {
    double scale = 1, offsetX = 0, offsetY = 0;
    const SvgMatrix* matrix = nullptr;

    QPointF operator()(Point p) const
    {
        if (matrix) {
            const SvgMatrix& m = *matrix;
            p = {m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]};
        }
        const auto device = [](double v) {
            return std::round(std::clamp(v, -kMaxDevice, kMaxDevice));
        };
        return {device(offsetX + scale * p.x), device(offsetY + scale * p.y)};
    }
};

QColor ToQColor(const SvgColour& c)
{
    return QColor(std::clamp(c.red, 0, 255), std::clamp(c.green, 0, 255),
                  std::clamp(c.blue, 0, 255));
}

QPainterPath ToPainterPath(const std::vector<OutlineStep>& steps, const Mapping& map)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const OutlineStep& step : steps) {
        switch (step.kind) {
            case OutlineStep::kMove: path.moveTo(map(step.points[0])); break;
            case OutlineStep::kLine: path.lineTo(map(step.points[0])); break;
            case OutlineStep::kCubic:
                path.cubicTo(map(step.points[0]), map(step.points[1]), map(step.points[2]));
                break;
            case OutlineStep::kClose: path.closeSubpath(); break;
        }
    }
    return path;
}

// The look an element is drawn with: its own, or the render override while trimming.
struct Paint {
    SvgColour fill, stroke;
    bool fillOn, strokeOn;
    double strokeWidth;
};

Paint PaintOf(const SvgElement& e, const SvgDrawing& drawing)
{
    const SvgElement& source = drawing.rendering ? drawing.renderOverride : e;
    return {source.fill, source.stroke, source.fillOn, source.strokeOn, source.strokeWidth};
}

void DrawShape(QPainter& dc, const SvgElement& e, const Paint& paint, const Mapping& map)
{
    const bool strokeOn = paint.strokeOn && paint.strokeWidth != 0;
    if (!strokeOn && !paint.fillOn)
        return;
    const std::vector<OutlineStep> steps = svg::Outline(e);
    if (steps.empty())
        return;
    QPen pen(Qt::NoPen);
    if (strokeOn) {
        double width = std::trunc(std::clamp(map.scale * paint.strokeWidth, 0.0, kMaxPenWidth));
        if (width == 0 && paint.strokeWidth > 0)
            width = 1;
        if (width > 0) {
            pen = QPen(ToQColor(paint.stroke), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setMiterLimit(4);
        }
    }
    dc.setPen(pen);
    dc.setBrush(paint.fillOn ? QBrush(ToQColor(paint.fill)) : QBrush(Qt::NoBrush));
    dc.drawPath(ToPainterPath(steps, map));
}

// A CSS family list ("'DejaVu Sans', sans-serif") as the names Qt tries in turn.
QStringList FontFamilies(const std::string& list)
{
    QStringList families;
    for (QString family : QString::fromStdString(list).split(u',', Qt::SkipEmptyParts)) {
        family = family.trimmed();
        if (family.size() >= 2 && (family.front() == u'\'' || family.front() == u'"'))
            family = family.mid(1, family.size() - 2);
        if (!family.isEmpty())
            families << family;
    }
    return families;
}

void DrawText(QPainter& dc, const SvgElement& e, const Paint& paint, const Mapping& map,
              bool rendering)
{
    // Fonts need the GUI application; without one there is no text to draw.
    if (e.text.empty() || !IsGuiApplication())
        return;
    const SvgMatrix& m = e.hasMatrix ? e.matrix : kSvgIdentity;
    const double verticalScale = map.scale * std::hypot(m[1], m[4]);
    const double size = (e.fontSize > 0 ? e.fontSize : kDefaultFontSize) * verticalScale;
    const double rounded = rendering ? std::trunc(size + 1) : std::round(size);
    const int resolution = dc.device() ? dc.device()->logicalDpiY() : 96;
    const int pixels =
        static_cast<int>(std::clamp(rounded * resolution / 96, 0.0, double(kMaxFontPixels)));
    if (pixels <= 0)
        return;
    QFont font;
    if (!e.fontFamily.empty())
        font.setFamilies(FontFamilies(e.fontFamily));
    font.setPixelSize(pixels);
    const std::string weight = svg::Lower(e.fontWeight);
    if (weight == "bold")
        font.setWeight(QFont::Bold);
    else if (const int value = static_cast<int>(svg::LeadingNumber(weight)); value > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(value, 1, 1000)));
    font.setItalic(svg::Lower(e.fontStyle) == "italic");
    const double angle = std::atan2(m[3], m[0]) * 180 / std::numbers::pi;
    dc.save();
    dc.setFont(font);
    dc.setPen(ToQColor(paint.fillOn ? paint.fill : paint.stroke));
    dc.translate(map(Point{e.x, e.y}));  // the baseline starts at x, y
    dc.rotate(angle);
    dc.drawText(QPointF(0, 0), QString::fromStdString(e.text));
    dc.restore();
}

}  // namespace

bool SvgDrawing::DrawSvg(QPainter& dc, const SvgRect& target)
{
    const int viewWidth = viewX1 - viewX0, viewHeight = viewY1 - viewY0;
    const int targetWidth = target.right - target.left, targetHeight = target.bottom - target.top;
    if (!loaded || viewWidth <= 0 || viewHeight <= 0 || targetWidth <= 0 || targetHeight <= 0)
        return false;
    Mapping map;
    map.scale = static_cast<double>(targetWidth) / viewWidth;
    map.offsetX = target.left;
    map.offsetY = target.top;
    if (viewHeight * map.scale > targetHeight) {
        map.scale = static_cast<double>(targetHeight) / viewHeight;
        map.offsetX += (targetWidth - viewWidth * map.scale) / 2;
    } else {
        map.offsetY += (targetHeight - viewHeight * map.scale) / 2;
    }
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, !rendering);
    dc.setRenderHint(QPainter::TextAntialiasing, !rendering);
    for (const SvgElement& e : elements) {
        map.matrix = e.hasMatrix ? &e.matrix : nullptr;
        const Paint paint = PaintOf(e, *this);
        if (e.type == kSvgText)
            DrawText(dc, e, paint, map, rendering);
        else
            DrawShape(dc, e, paint, map);
    }
    dc.restore();
    return true;
}

bool SvgDrawing::DrawSvg(QPainter& dc, const SvgRect& rect, int margin)
{
    return DrawSvg(dc, SvgRect{rect.left + margin, rect.top + margin, rect.right - margin,
                               rect.bottom - margin});
}

void SvgDrawing::RenderSvgIntoPicture()
{
    const int viewWidth = viewX1 - viewX0, viewHeight = viewY1 - viewY0;
    if (!loaded || viewWidth <= 0 || viewHeight <= 0 ||
        renderPicture.CreateBlank(viewWidth, viewHeight, 0xFFFFFF) != 0)
        return;
    renderOverride = SvgElement{};
    renderOverride.fillOn = false;
    renderOverride.strokeOn = true;
    renderOverride.strokeWidth = 1;
    PictureCanvas canvas;
    if (!canvas.Begin(renderPicture))
        return;
    rendering = true;
    DrawSvg(canvas.Painter(), SvgRect{0, 0, viewWidth, viewHeight});
    rendering = false;
    canvas.End();
    int left = viewWidth, top = viewHeight, right = -1, bottom = -1;
    for (int py = 0; py < viewHeight; ++py)
        for (int px = 0; px < viewWidth; ++px)
            if (renderPicture.GetPixel(px, py) < 0x808080) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
    if (right < 0)
        return;
    // At view-box size one device pixel is one unit, so the content's corner is a plain shift.
    for (SvgElement& e : elements)
        svg::ShiftElement(e, -left, -top);
    const int newWidth = right - left + 1, newHeight = bottom - top + 1;
    width *= static_cast<double>(newWidth) / viewWidth;
    height *= static_cast<double>(newHeight) / viewHeight;
    viewX0 = viewY0 = 0;
    viewX1 = newWidth;
    viewY1 = newHeight;
}

}  // namespace kivrano
