// Converts the dialog units of the framework's dialog templates into pixels. The templates were
// drawn for an 8-point dialog font whose average character is 6 pixels wide and 13 pixels high;
// a dialog unit is a quarter of that width and an eighth of that height.
#pragma once

#include <QRect>

namespace kivrano {

constexpr int DialogUnitsToPixelsX(int units)
{
    return (units * 6 + 2) / 4;
}
constexpr int DialogUnitsToPixelsY(int units)
{
    return (units * 13 + 4) / 8;
}

inline QRect DialogRect(int left, int top, int width, int height)
{
    return QRect(DialogUnitsToPixelsX(left), DialogUnitsToPixelsY(top), DialogUnitsToPixelsX(width),
                 DialogUnitsToPixelsY(height));
}

}  // namespace kivrano
