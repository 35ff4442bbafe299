// The small parsers ReadSvg is built from: numbers, colours, transforms, path data, style
// declarations, and the text and encoding helpers shared by reading and writing.
#pragma once

#include "image/svg/svg.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano::svg {

// Every number read is clamped to this magnitude, so that no later product or conversion to a
// device coordinate can overflow.
inline constexpr double kMaxNumber = 1e9;

// Reads one number at `pos` after skipping white space and commas: an optional sign, digits with
// an optional fraction, and an optional exponent. On success `pos` moves past it; otherwise
// `pos` is left at the first character that is not a separator and false is returned.
bool NextNumber(std::string_view text, std::size_t& pos, double& value);
// All numbers of a list separated by white space or commas (stops at the first non-number).
std::vector<double> Numbers(std::string_view text);
// The leading number of `text` (0 when there is none) and the text that follows it, trimmed.
double LeadingNumber(std::string_view text, std::string* rest = nullptr);

// A colour name, "#rrggbb", "#rgb" or "rgb(r, g, b)" with integers or percentages; any other
// text is black. The caller handles "none".
SvgColour ParseColour(std::string_view text);

SvgMatrix Multiply(const SvgMatrix& a, const SvgMatrix& b);
// A transform list (translate, scale, rotate, skewX, skewY, matrix) applied in order.
SvgMatrix ParseTransform(std::string_view text);

// Appends the segments of path data `d` to `element` (absolute coordinates; Z marks it closed),
// adding at most `budget` segments and lowering `budget` by the number added.
void ParsePathData(std::string_view d, SvgElement& element, std::size_t& budget);
// Polyline or polygon points: a move to the first point and lines to the rest.
void ParsePoints(std::string_view points, SvgElement& element, std::size_t& budget);

// Style properties as a class holds them; `sets` tells which were given.
void ParseDeclarations(std::string_view declarations, SvgStyleClass& style);
// Copies the properties `style` sets onto `element`; returns the SvgStyleBits it copied.
int ApplyStyle(const SvgStyleClass& style, SvgElement& element);
// Copies the properties `from` sets onto `into`, which keeps the rest.
void MergeStyle(SvgStyleClass& into, const SvgStyleClass& from);
// The rules ".name { property: value; ... }" of a style sheet.
void ParseStyleSheet(std::string_view sheet, std::vector<SvgStyleClass>& classes);

// Text helpers.
std::string_view Trim(std::string_view text);
std::string Lower(std::string_view text);
// Cuts UTF-8 text to at most `bytes` bytes without splitting a character.
std::string CutUtf8(std::string_view text, std::size_t bytes);
// UTF-8 as ISO-8859-1 for the written file; characters beyond it become '?'.
std::string ToLatin1(std::string_view utf8);
// A number with six decimals and a point, trailing zeros and a bare point removed, whatever the
// process locale says.
std::string FormatNumber(double value);

// Moves an element by dx, dy, and scales it about the origin, keeping its look otherwise.
void ShiftElement(SvgElement& element, double dx, double dy);
void ScaleElement(SvgElement& element, double factor);

}  // namespace kivrano::svg
