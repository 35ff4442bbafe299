// The outline of an SVG element as moves, lines and cubic curves in the element's own
// coordinates: T, S, Q and arc segments and the basic shapes are converted here, so drawing only
// has to transform points and hand the result to a painter.
#pragma once

#include "image/svg/svg.h"

#include <vector>

namespace kivrano::svg {

struct Point {
    double x = 0, y = 0;
};

struct OutlineStep {
    enum Kind { kMove, kLine, kCubic, kClose } kind = kMove;
    Point points[3];  // kMove, kLine: points[0]; kCubic: control, control, end
};

// Control distance of a quarter of a circle of radius 1 drawn with one cubic curve.
inline constexpr double kQuarterArc = 0.55228475;

// The element's outline; empty for text and for shapes without area or segments. Segments
// before the first move are skipped, as a path must start with one.
std::vector<OutlineStep> Outline(const SvgElement& element);

// Appends the cubic curves of an elliptical arc from `from` to `to` (arc values as stored:
// rx, ry, rotation in degrees, large-arc flag, sweep flag). Equal end points add nothing, a zero
// radius a straight line; radii too small to reach are enlarged as far as needed.
void AppendArc(std::vector<OutlineStep>& steps, Point from, double rx, double ry,
               double rotationDegrees, bool largeArc, bool sweep, Point to);

}  // namespace kivrano::svg
