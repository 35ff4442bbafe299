// Transform attributes: translate, scale, rotate (about an optional centre), skewX, skewY and
// matrix, applied in the order written, as one 3 x 3 matrix.
#include "image/svg/svg_parse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivrano::svg {
namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kMaxMatrixValue = 1e12;

SvgMatrix Affine(double a, double b, double c, double d, double e, double f)
{
    return {a, c, e, b, d, f, 0, 0, 1};
}

SvgMatrix Translate(double tx, double ty)
{
    return Affine(1, 0, 0, 1, tx, ty);
}

// The matrix of one transform function with its argument list, identity when the arguments do
// not fit the function.
SvgMatrix FunctionMatrix(std::string_view name, const std::vector<double>& v)
{
    const std::size_t n = v.size();
    if (name == "translate" && n >= 1)
        return Translate(v[0], n >= 2 ? v[1] : 0);
    if (name == "scale" && n >= 1)
        return Affine(v[0], 0, 0, n >= 2 ? v[1] : v[0], 0, 0);
    if (name == "rotate" && n >= 1) {
        const double angle = v[0] * kDegree;
        const SvgMatrix turn =
            Affine(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0);
        if (n >= 3)
            return Multiply(Translate(v[1], v[2]), Multiply(turn, Translate(-v[1], -v[2])));
        return turn;
    }
    if (name == "skewx" && n >= 1)
        return Affine(1, 0, std::tan(v[0] * kDegree), 1, 0, 0);
    if (name == "skewy" && n >= 1)
        return Affine(1, std::tan(v[0] * kDegree), 0, 1, 0, 0);
    if (name == "matrix" && n >= 6)
        return Affine(v[0], v[1], v[2], v[3], v[4], v[5]);
    return kSvgIdentity;
}

}  // namespace

SvgMatrix Multiply(const SvgMatrix& a, const SvgMatrix& b)
{
    SvgMatrix product{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int k = 0; k < 3; ++k)
                product[row * 3 + column] += a[row * 3 + k] * b[k * 3 + column];
    // Long chains of large factors stay finite, so every product after them is defined.
    for (double& value : product)
        value = std::isfinite(value) ? std::clamp(value, -kMaxMatrixValue, kMaxMatrixValue) : 0;
    return product;
}

SvgMatrix ParseTransform(std::string_view text)
{
    const std::string lower = Lower(text);
    SvgMatrix result = kSvgIdentity;
    std::size_t pos = 0;
    while (pos < lower.size()) {
        const std::size_t open = lower.find('(', pos);
        if (open == std::string::npos)
            break;
        const std::size_t close = lower.find(')', open);
        if (close == std::string::npos)
            break;
        const std::string_view name = Trim(std::string_view(lower).substr(pos, open - pos));
        const std::string_view trimmedName = name.substr(
            name.find_last_of(" ,") == std::string_view::npos ? 0 : name.find_last_of(" ,") + 1);
        const std::vector<double> values =
            Numbers(std::string_view(lower).substr(open + 1, close - open - 1));
        // Each function applies after the ones before it, to the element's coordinates first.
        result = Multiply(result, FunctionMatrix(trimmedName, values));
        pos = close + 1;
    }
    for (double& value : result)
        if (!std::isfinite(value))
            value = 0;
    return result;
}

}  // namespace kivrano::svg
