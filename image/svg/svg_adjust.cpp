// Moving and scaling whole elements: used when a small drawing is enlarged on reading and when
// a drawing is trimmed to its drawn content.
#include "image/svg/svg_parse.h"

namespace kivrano::svg {
namespace {

// Applies `point` to every x, y pair of a segment and `along` to single coordinates; arc radii
// and flags are left to the caller.
template <typename PointFunction>
void ForEachPoint(SvgSegment& segment, PointFunction point)
{
    auto& v = segment.values;
    switch (segment.command) {
        case kSvgMove:
        case kSvgLineTo:
        case kSvgSmoothQuad: point(v[0], v[1]); break;
        case kSvgQuad:
        case kSvgSmoothCubic:
            point(v[0], v[1]);
            point(v[2], v[3]);
            break;
        case kSvgCubic:
            point(v[0], v[1]);
            point(v[2], v[3]);
            point(v[4], v[5]);
            break;
        case kSvgArc: point(v[5], v[6]); break;
        default: break;
    }
}

}  // namespace

void ShiftElement(SvgElement& e, double dx, double dy)
{
    if (e.hasMatrix) {
        // The shift happens after the element's own transform.
        e.matrix[2] += dx;
        e.matrix[5] += dy;
        return;
    }
    e.x += dx;
    e.y += dy;
    e.x1 += dx;
    e.y1 += dy;
    e.x2 += dx;
    e.y2 += dy;
    e.cx += dx;
    e.cy += dy;
    for (SvgSegment& segment : e.segments) {
        ForEachPoint(segment, [&](double& px, double& py) {
            px += dx;
            py += dy;
        });
        if (segment.command == kSvgHorizontal)
            segment.values[0] += dx;
        if (segment.command == kSvgVertical)
            segment.values[0] += dy;
    }
}

void ScaleElement(SvgElement& e, double f)
{
    for (double* value : {&e.x, &e.y, &e.width, &e.height, &e.rx, &e.ry, &e.x1, &e.y1, &e.x2, &e.y2,
                          &e.r, &e.cx, &e.cy, &e.fontSize, &e.strokeWidth})
        *value *= f;
    for (SvgSegment& segment : e.segments) {
        ForEachPoint(segment, [&](double& px, double& py) {
            px *= f;
            py *= f;
        });
        if (segment.command == kSvgHorizontal || segment.command == kSvgVertical)
            segment.values[0] *= f;
        if (segment.command == kSvgArc) {
            segment.values[0] *= f;
            segment.values[1] *= f;
        }
    }
    // Scaling the coordinates scales what the matrix maps them to once its offset scales too.
    e.matrix[2] *= f;
    e.matrix[5] *= f;
}

}  // namespace kivrano::svg
