// The scaling mask's values (see scaling_values.h).
#include "app/editor/scaling_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kivrano {

namespace {

constexpr double kDotsPerInch = 300;
constexpr double kCentimetresPerInch = 2.54;
constexpr double kLargestSide = 1'000'000;

// The editor entry's photo size as shown: width and height exchanged for rotation 1 or 3.
bool ShownPhotoSize(const AppState& state, double& width, double& height)
{
    const PhotoList& list = state.list;
    if (list.count <= 0 || list.editor_entry < 0 || list.editor_entry >= list.count)
        return false;
    const PhotoEntry& entry = list.entries[static_cast<std::size_t>(list.editor_entry)];
    const bool turned = entry.rotation == 1 || entry.rotation == 3;
    width = turned ? entry.photo_height : entry.photo_width;
    height = turned ? entry.photo_width : entry.photo_height;
    return width > 0 && height > 0;
}

}  // namespace

double PixelsToCentimetres(int pixels)
{
    return pixels / kDotsPerInch * kCentimetresPerInch;
}

int CentimetresToPixels(double centimetres)
{
    if (!(centimetres > 0))
        return 0;
    return static_cast<int>(
        std::trunc(std::min(kDotsPerInch * centimetres / kCentimetresPerInch, kLargestSide)));
}

std::string CentimetreText(double centimetres)
{
    if (!std::isfinite(centimetres))
        centimetres = 0;
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, centimetres, std::chars_format::fixed, 1);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text == "-0,0" ? "0,0" : text;
}

double CentimetreValue(const std::string& text)
{
    std::string copy = text;
    std::replace(copy.begin(), copy.end(), ',', '.');
    const std::size_t first = copy.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    const std::size_t last = copy.find_last_not_of(" \t");
    const char* begin = copy.data() + first;
    const char* end = copy.data() + last + 1;
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) ? value : 0;
}

ScalingFields ScalingFieldsOnOpen(const AppState& state)
{
    ScalingFields fields;
    if (state.list.count <= 0)
        return fields;
    fields.adjust_enabled = true;
    if (state.list.free_width != 0 && state.list.free_height != 0) {
        fields.width_cm = PixelsToCentimetres(state.list.free_width);
        fields.height_cm = PixelsToCentimetres(state.list.free_height);
        return fields;
    }
    double width = 0, height = 0;
    if (ShownPhotoSize(state, width, height)) {
        fields.width_cm = width / kDotsPerInch * kCentimetresPerInch;
        fields.height_cm = height / kDotsPerInch * kCentimetresPerInch;
    }
    return fields;
}

double AdjustedWidth(const AppState& state, double height_cm, double width_cm)
{
    double width = 0, height = 0;
    return ShownPhotoSize(state, width, height) ? height_cm * width / height : width_cm;
}

double AdjustedHeight(const AppState& state, double width_cm, double height_cm)
{
    double width = 0, height = 0;
    return ShownPhotoSize(state, width, height) ? width_cm * height / width : height_cm;
}

}  // namespace kivrano
