// Style properties: inline style attributes, the rules of a style sheet, and applying either to
// an element.
#include "image/svg/svg_parse.h"

namespace kivrano::svg {
namespace {

void SetColour(std::string_view value, SvgColour& colour, bool& on)
{
    // "none" in any case turns the property off and keeps the previous colour; any other value
    // turns it on.
    on = Lower(Trim(value)) != "none";
    if (on)
        colour = ParseColour(value);
}

// Property names match in any case; unknown properties are ignored and set no bit, while a known
// one sets its bit even when its value cannot be read.
void ParseDeclaration(std::string_view property, std::string_view value, SvgStyleClass& style)
{
    const std::string name = Lower(Trim(property));
    value = Trim(value);
    if (name == "fill") {
        SetColour(value, style.fill, style.fillOn);
        style.sets |= kSvgSetsFill;
    } else if (name == "stroke") {
        SetColour(value, style.stroke, style.strokeOn);
        style.sets |= kSvgSetsStroke;
    } else if (name == "stroke-width") {
        style.strokeWidth = LeadingNumber(value);
        style.sets |= kSvgSetsStrokeWidth;
    } else if (name == "font-size") {
        style.fontSize = LeadingNumber(value);
        style.sets |= kSvgSetsFontSize;
    } else if (name == "font-family") {
        style.fontFamily = CutUtf8(value, kSvgMaxFamily);
        style.sets |= kSvgSetsFontFamily;
    } else if (name == "font-style") {
        style.fontStyle = CutUtf8(value, kSvgMaxFontStyle);
        style.sets |= kSvgSetsFontStyle;
    } else if (name == "font-weight") {
        style.fontWeight = CutUtf8(value, kSvgMaxFontWeight);
        style.sets |= kSvgSetsFontWeight;
    }
}

// Copies the properties `from` sets onto `into` (an element or another class).
template <class Target>
void CopySetProperties(const SvgStyleClass& from, Target& into)
{
    if (from.sets & kSvgSetsFill) {
        into.fillOn = from.fillOn;
        into.fill = from.fill;
    }
    if (from.sets & kSvgSetsStroke) {
        into.strokeOn = from.strokeOn;
        into.stroke = from.stroke;
    }
    if (from.sets & kSvgSetsStrokeWidth)
        into.strokeWidth = from.strokeWidth;
    if (from.sets & kSvgSetsFontSize)
        into.fontSize = from.fontSize;
    if (from.sets & kSvgSetsFontFamily)
        into.fontFamily = from.fontFamily;
    if (from.sets & kSvgSetsFontStyle)
        into.fontStyle = from.fontStyle;
    if (from.sets & kSvgSetsFontWeight)
        into.fontWeight = from.fontWeight;
}

}  // namespace

// Example: "fill:red;stroke:none" turns the fill on in red and the stroke off; an item without ':'
// is skipped, and a later declaration of the same property wins.
void ParseDeclarations(std::string_view declarations, SvgStyleClass& style)
{
    while (!declarations.empty()) {
        const std::size_t end = declarations.find(';');
        const std::string_view item = declarations.substr(0, end);
        const std::size_t colon = item.find(':');
        if (colon != std::string_view::npos)
            ParseDeclaration(item.substr(0, colon), item.substr(colon + 1), style);
        if (end == std::string_view::npos)
            break;
        declarations.remove_prefix(end + 1);
    }
}

int ApplyStyle(const SvgStyleClass& style, SvgElement& element)
{
    CopySetProperties(style, element);
    // The bits tell the caller which properties were given, as ReadStyle needs for the default
    // stroke width.
    return style.sets;
}

void MergeStyle(SvgStyleClass& into, const SvgStyleClass& from)
{
    CopySetProperties(from, into);
    // `into` keeps every property `from` leaves unset; its name is untouched.
    into.sets |= from.sets;
}

void ParseStyleSheet(std::string_view sheet, std::vector<SvgStyleClass>& classes)
{
    while (!sheet.empty()) {
        const std::size_t open = sheet.find('{');
        // The closing brace is searched from the opening one, so a stray '}' before it does not
        // end the rule.
        const std::size_t close = sheet.find('}', open == std::string_view::npos ? 0 : open);
        if (open == std::string_view::npos || close == std::string_view::npos)
            break;
        SvgStyleClass rule;
        // The block is parsed once and copied under each class selector it lists.
        ParseDeclarations(sheet.substr(open + 1, close - open - 1), rule);
        // The selector may list several classes; other selectors are not part of the subset.
        std::string_view selectors = sheet.substr(0, open);
        while (!selectors.empty()) {
            const std::size_t comma = selectors.find(',');
            const std::string_view selector = Trim(selectors.substr(0, comma));
            // Example: ".a, .b { fill: red }" adds classes "a" and "b"; selectors like "rect" or
            // "#id" add nothing, but their block is still consumed.
            if (selector.size() > 1 && selector.front() == '.' &&
                classes.size() < kSvgMaxStyleClasses) {
                rule.name = CutUtf8(selector.substr(1), kSvgMaxClassName);
                classes.push_back(rule);
            }
            if (comma == std::string_view::npos)
                break;
            selectors.remove_prefix(comma + 1);
        }
        // Moves past the rule's closing brace to the next rule.
        sheet.remove_prefix(close + 1);
    }
}

}  // namespace kivrano::svg
