// Converts path segments and basic shapes into moves, lines and cubic curves.
#include "image/svg/svg_outline.h"

#include <cmath>
#include <numbers>

namespace kivrano::svg {
namespace {

constexpr double kPi = std::numbers::pi;

Point Reflect(Point p, Point about)
{
    return {2 * about.x - p.x, 2 * about.y - p.y};
}

void Move(std::vector<OutlineStep>& steps, Point p)
{
    steps.push_back({OutlineStep::kMove, {p}});
}

void Line(std::vector<OutlineStep>& steps, Point p)
{
    steps.push_back({OutlineStep::kLine, {p}});
}

void Cubic(std::vector<OutlineStep>& steps, Point c1, Point c2, Point end)
{
    steps.push_back({OutlineStep::kCubic, {c1, c2, end}});
}

// A quadratic curve as the cubic that draws exactly the same curve.
void Quadratic(std::vector<OutlineStep>& steps, Point from, Point control, Point end)
{
    Cubic(steps, {from.x + 2.0 / 3 * (control.x - from.x), from.y + 2.0 / 3 * (control.y - from.y)},
          {end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y)}, end);
}

bool Finite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// One case per path command: long because the path language has that many commands, each a few
// lines that share the current point and the sub-path start.
std::vector<OutlineStep> PathOutline(const SvgElement& e)
{
    std::vector<OutlineStep> steps;
    Point current, start, lastQuadControl, lastCubicControl;
    int previous = 0;  // the command of the previous segment
    bool started = false, hasClose = false;
    for (const SvgSegment& segment : e.segments) {
        const auto& v = segment.values;
        if (segment.command == kSvgMove)
            started = true;
        if (!started)
            continue;
        switch (segment.command) {
            case kSvgMove:
                current = start = {v[0], v[1]};
                Move(steps, current);
                break;
            case kSvgLineTo:
                current = {v[0], v[1]};
                Line(steps, current);
                break;
            case kSvgHorizontal:
                current.x = v[0];
                Line(steps, current);
                break;
            case kSvgVertical:
                current.y = v[0];
                Line(steps, current);
                break;
            case kSvgQuad:
            case kSvgSmoothQuad: {
                const bool smooth = segment.command == kSvgSmoothQuad;
                const Point control = !smooth ? Point{v[0], v[1]}
                                      : previous == kSvgQuad || previous == kSvgSmoothQuad
                                          ? Reflect(lastQuadControl, current)
                                          : current;
                const Point end = smooth ? Point{v[0], v[1]} : Point{v[2], v[3]};
                Quadratic(steps, current, control, end);
                lastQuadControl = control;
                current = end;
                break;
            }
            case kSvgCubic:
            case kSvgSmoothCubic: {
                const bool smooth = segment.command == kSvgSmoothCubic;
                const Point first = !smooth ? Point{v[0], v[1]}
                                    : previous == kSvgCubic || previous == kSvgSmoothCubic
                                        ? Reflect(lastCubicControl, current)
                                        : current;
                const int o = smooth ? 0 : 2;
                lastCubicControl = {v[o], v[o + 1]};
                Cubic(steps, first, lastCubicControl, {v[o + 2], v[o + 3]});
                current = {v[o + 2], v[o + 3]};
                break;
            }
            case kSvgArc:
                AppendArc(steps, current, v[0], v[1], v[2], v[3] != 0, v[4] != 0, {v[5], v[6]});
                current = {v[5], v[6]};
                break;
            case kSvgClose:
                steps.push_back({OutlineStep::kClose, {}});
                hasClose = true;
                current = start;
                break;
        }
        previous = segment.command;
    }
    // A polygon, or a closed element without an explicit close, ends back at its first point.
    if (e.closed && !hasClose && !steps.empty())
        steps.push_back({OutlineStep::kClose, {}});
    return steps;
}

// Four quarter arcs around an ellipse, starting at its rightmost point.
std::vector<OutlineStep> EllipseOutline(double cx, double cy, double rx, double ry)
{
    std::vector<OutlineStep> steps;
    if (!(rx > 0) || !(ry > 0))
        return steps;
    const double kx = kQuarterArc * rx, ky = kQuarterArc * ry;
    Move(steps, {cx + rx, cy});
    Cubic(steps, {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    Cubic(steps, {cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    Cubic(steps, {cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    Cubic(steps, {cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    steps.push_back({OutlineStep::kClose, {}});
    return steps;
}

std::vector<OutlineStep> RectOutline(const SvgElement& e)
{
    std::vector<OutlineStep> steps;
    const double x = e.x, y = e.y, w = e.width, h = e.height;
    if (!(w > 0) || !(h > 0))
        return steps;
    // One radius given stands for both; neither may exceed half the side.
    double rx = e.rx > 0 ? e.rx : e.ry > 0 ? e.ry : 0;
    double ry = e.ry > 0 ? e.ry : rx;
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    if (rx <= 0 || ry <= 0) {
        Move(steps, {x, y});
        Line(steps, {x + w, y});
        Line(steps, {x + w, y + h});
        Line(steps, {x, y + h});
        steps.push_back({OutlineStep::kClose, {}});
        return steps;
    }
    const double kx = kQuarterArc * rx, ky = kQuarterArc * ry;
    Move(steps, {x + rx, y});
    Line(steps, {x + w - rx, y});
    Cubic(steps, {x + w - rx + kx, y}, {x + w, y + ry - ky}, {x + w, y + ry});
    Line(steps, {x + w, y + h - ry});
    Cubic(steps, {x + w, y + h - ry + ky}, {x + w - rx + kx, y + h}, {x + w - rx, y + h});
    Line(steps, {x + rx, y + h});
    Cubic(steps, {x + rx - kx, y + h}, {x, y + h - ry + ky}, {x, y + h - ry});
    Line(steps, {x, y + ry});
    Cubic(steps, {x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y});
    steps.push_back({OutlineStep::kClose, {}});
    return steps;
}

double VectorAngle(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

}  // namespace

// The endpoint-to-centre conversion of an elliptical arc followed by its cubic pieces: one
// calculation whose intermediate values are all used below, so it stays in one piece.
void AppendArc(std::vector<OutlineStep>& steps, Point from, double rx, double ry,
               double rotationDegrees, bool largeArc, bool sweep, Point to)
{
    if (from.x == to.x && from.y == to.y)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        Line(steps, to);
        return;
    }
    // Work in a frame turned by minus the rotation, centred between the two points.
    const double phi = rotationDegrees * kPi / 180;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double hx = (from.x - to.x) / 2, hy = (from.y - to.y) / 2;
    const double x1 = cosPhi * hx + sinPhi * hy;
    const double y1 = -sinPhi * hx + cosPhi * hy;
    const double reach = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (reach > 1) {
        rx *= std::sqrt(reach);
        ry *= std::sqrt(reach);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double root = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
    if (largeArc == sweep)
        root = -root;  // the flags pick the centre on the side that gives the asked-for arc
    const double cxTurned = root * rx * y1 / ry;
    const double cyTurned = -root * ry * x1 / rx;
    const Point centre = {cosPhi * cxTurned - sinPhi * cyTurned + (from.x + to.x) / 2,
                          sinPhi * cxTurned + cosPhi * cyTurned + (from.y + to.y) / 2};
    const double startAngle = VectorAngle(1, 0, (x1 - cxTurned) / rx, (y1 - cyTurned) / ry);
    double sweepAngle = VectorAngle((x1 - cxTurned) / rx, (y1 - cyTurned) / ry,
                                    (-x1 - cxTurned) / rx, (-y1 - cyTurned) / ry);
    if (!sweep && sweepAngle > 0)
        sweepAngle -= 2 * kPi;
    if (sweep && sweepAngle < 0)
        sweepAngle += 2 * kPi;
    if (!std::isfinite(sweepAngle) || !Finite(centre) || !std::isfinite(startAngle)) {
        Line(steps, to);
        return;
    }
    // Pieces of at most a quarter turn; a quarter piece has the arm 0.55228475 x radius.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweepAngle) / (kPi / 2) - 1e-9)));
    const double step = sweepAngle / pieces;
    const double arm = 4.0 / 3 * std::tan(step / 4);
    const auto pointAt = [&](double angle) {
        const double ex = rx * std::cos(angle), ey = ry * std::sin(angle);
        return Point{centre.x + cosPhi * ex - sinPhi * ey, centre.y + sinPhi * ex + cosPhi * ey};
    };
    const auto tangentAt = [&](double angle) {
        const double dx = -rx * std::sin(angle), dy = ry * std::cos(angle);
        return Point{cosPhi * dx - sinPhi * dy, sinPhi * dx + cosPhi * dy};
    };
    Point start = from;
    for (int i = 0; i < pieces; ++i) {
        const double a0 = startAngle + i * step, a1 = a0 + step;
        const Point end = i + 1 == pieces ? to : pointAt(a1);
        const Point t0 = tangentAt(a0), t1 = tangentAt(a1);
        Cubic(steps, {start.x + arm * t0.x, start.y + arm * t0.y},
              {end.x - arm * t1.x, end.y - arm * t1.y}, end);
        start = end;
    }
}

std::vector<OutlineStep> Outline(const SvgElement& e)
{
    switch (e.type) {
        case kSvgPath:
        case kSvgPolyline:
        case kSvgPolygon: return PathOutline(e);
        case kSvgLine: {
            std::vector<OutlineStep> steps;
            Move(steps, {e.x1, e.y1});
            Line(steps, {e.x2, e.y2});
            return steps;
        }
        case kSvgRect: return RectOutline(e);
        case kSvgCircle: return EllipseOutline(e.cx, e.cy, e.r, e.r);
        case kSvgEllipse: return EllipseOutline(e.cx, e.cy, e.rx, e.ry);
        default: return {};
    }
}

}  // namespace kivrano::svg
