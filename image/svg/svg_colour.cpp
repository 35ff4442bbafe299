// Colour values of the SVG subset: a few names, "#rrggbb", "#rgb" and "rgb(...)"; anything else
// reads as black.
#include "image/svg/svg_parse.h"
#include "system/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kivrano::svg {
namespace {

constexpr std::array<std::pair<std::string_view, SvgColour>, 7> kNamedColours = {{
    {"white", {255, 255, 255}},
    {"red", {255, 0, 0}},
    {"green", {0, 128, 0}},
    {"blue", {0, 0, 255}},
    {"yellow", {255, 255, 0}},
    {"cyan", {0, 255, 255}},
    {"magenta", {255, 0, 255}},
}};

SvgColour ParseHex(std::string_view hex)
{
    std::array<int, 6> digits{};
    const std::size_t count = hex.size() >= 6 ? 6 : hex.size() >= 3 ? 3 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0)
            return {};
    }
    if (count == 6)
        return {digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]};
    if (count == 3)
        return {digits[0] * 17, digits[1] * 17, digits[2] * 17};
    return {};
}

// One channel of rgb(): an integer, or a percentage of 255 (truncated); clamped to 0-255.
int Channel(std::string_view item)
{
    std::string rest;
    double value = LeadingNumber(item, &rest);
    if (!rest.empty() && rest.front() == '%')
        value = value * 255 / 100;
    return static_cast<int>(std::clamp(std::trunc(value), 0.0, 255.0));
}

SvgColour ParseRgb(std::string_view arguments)
{
    const std::size_t close = arguments.find(')');
    arguments = arguments.substr(0, close);
    std::array<int, 3> channels{};
    for (int& channel : channels) {
        const std::size_t comma = arguments.find(',');
        channel = Channel(arguments.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        arguments.remove_prefix(comma + 1);
    }
    return {channels[0], channels[1], channels[2]};
}

}  // namespace

SvgColour ParseColour(std::string_view text)
{
    const std::string colour = Lower(Trim(text));
    if (colour.starts_with('#'))
        return ParseHex(std::string_view(colour).substr(1));
    if (colour.starts_with("rgb("))
        return ParseRgb(std::string_view(colour).substr(4));
    for (const auto& [name, value] : kNamedColours)
        if (colour == name)
            return value;
    return {};
}

}  // namespace kivrano::svg
