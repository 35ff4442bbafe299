// Path data and point lists: command letters with their groups of values, turned into segments
// in absolute coordinates.
#include "image/svg/svg_parse.h"

namespace kivrano::svg {
namespace {

struct CommandInfo {
    int command;
    int values;
};

// Command letter (either case) to segment command and the size of one group of values; Z has
// no values.
bool LookUp(char letter, CommandInfo& info)
{
    switch (letter | 0x20) {
        case 'm': info = {kSvgMove, 2}; return true;
        case 'l': info = {kSvgLineTo, 2}; return true;
        case 'q': info = {kSvgQuad, 4}; return true;
        case 'c': info = {kSvgCubic, 6}; return true;
        case 'h': info = {kSvgHorizontal, 1}; return true;
        case 'v': info = {kSvgVertical, 1}; return true;
        case 's': info = {kSvgSmoothCubic, 4}; return true;
        case 't': info = {kSvgSmoothQuad, 2}; return true;
        case 'a': info = {kSvgArc, 7}; return true;
        case 'z': info = {kSvgClose, 0}; return true;
        default: return false;
    }
}

// An arc flag may be written as a single 0 or 1 without a separator after it ("a5 5 0 105 5").
bool NextFlag(std::string_view d, std::size_t& pos, double& value)
{
    std::size_t at = pos;
    while (at < d.size() &&
           (d[at] == ' ' || d[at] == '\t' || d[at] == ',' || d[at] == '\n' || d[at] == '\r'))
        ++at;
    if (at < d.size() && (d[at] == '0' || d[at] == '1')) {
        value = d[at] - '0';
        pos = at + 1;
        return true;
    }
    return NextNumber(d, pos, value);
}

// Tracks the current point and the start of the sub-path while segments are made absolute.
struct Pen {
    double x = 0, y = 0;
    double startX = 0, startY = 0;
};

void MakeAbsolute(SvgSegment& segment, int count, const Pen& pen)
{
    auto& v = segment.values;
    switch (segment.command) {
        case kSvgHorizontal: v[0] += pen.x; break;
        case kSvgVertical: v[0] += pen.y; break;
        case kSvgArc:
            v[5] += pen.x;
            v[6] += pen.y;
            break;  // only the end point is relative
        default:
            for (int i = 0; i + 1 < count; i += 2) {
                v[i] += pen.x;
                v[i + 1] += pen.y;
            }
    }
}

void Advance(const SvgSegment& segment, int count, Pen& pen)
{
    const auto& v = segment.values;
    switch (segment.command) {
        case kSvgHorizontal: pen.x = v[0]; break;
        case kSvgVertical: pen.y = v[0]; break;
        case kSvgArc:
            pen.x = v[5];
            pen.y = v[6];
            break;
        default: pen.x = v[count - 2]; pen.y = v[count - 1];
    }
    if (segment.command == kSvgMove) {
        pen.startX = pen.x;
        pen.startY = pen.y;
    }
}

}  // namespace

void ParsePathData(std::string_view d, SvgElement& element, std::size_t& budget)
{
    Pen pen;
    CommandInfo info{};
    bool haveCommand = false, relative = false;
    std::size_t pos = 0;
    while (pos < d.size()) {
        const char c = d[pos];
        if (CommandInfo next{}; LookUp(c, next)) {
            info = next;
            haveCommand = true;
            relative = c >= 'a';
            ++pos;
            if (info.command == kSvgClose) {
                element.closed = true;
                pen.x = pen.startX;
                pen.y = pen.startY;
                if (budget > 0) {
                    element.segments.push_back({kSvgClose, {}});
                    --budget;
                }
                haveCommand = false;
            }
            continue;
        }
        if (!haveCommand) {  // stray character or number without a command
            double ignoredValue = 0;
            CommandInfo ignoredCommand{};
            if (!NextNumber(d, pos, ignoredValue) && pos < d.size() &&
                !LookUp(d[pos], ignoredCommand))
                ++pos;
            continue;
        }
        // One group of values; a group cut short by the next letter or the end is dropped.
        SvgSegment segment{info.command, {}};
        int read = 0;
        for (; read < info.values; ++read) {
            const bool flag = info.command == kSvgArc && (read == 3 || read == 4);
            if (!(flag ? NextFlag(d, pos, segment.values[read])
                       : NextNumber(d, pos, segment.values[read])))
                break;
        }
        if (read < info.values) {
            CommandInfo ignored{};
            if (pos < d.size() && !LookUp(d[pos], ignored))
                ++pos;  // skip a character that is neither a number nor a command
            continue;
        }
        if (relative)
            MakeAbsolute(segment, info.values, pen);
        Advance(segment, info.values, pen);
        if (budget > 0) {
            element.segments.push_back(segment);
            --budget;
        }
    }
}

void ParsePoints(std::string_view points, SvgElement& element, std::size_t& budget)
{
    const std::vector<double> values = Numbers(points);
    for (std::size_t i = 0; i + 1 < values.size() && budget > 0; i += 2, --budget)
        element.segments.push_back({i == 0 ? kSvgMove : kSvgLineTo, {values[i], values[i + 1]}});
}

}  // namespace kivrano::svg
