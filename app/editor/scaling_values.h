// The values of the scaling mask (31301), which asks for the size of a special format of free
// size in centimetres: what its two fields show when it opens, the width and height adjustment
// to the editor entry's photo, and the free size in pixels at 300 dpi that O.K. stores.
#pragma once

#include "app/core/photo_list.h"

#include <string>

namespace kivrano {

struct ScalingFields {
    double width_cm = 0;
    double height_cm = 0;
    bool adjust_enabled = false;  // "Breite anpassen" and "Höhe anpassen"
};

// Centimetres of a length in pixels at 300 dpi: pixels / 300 x 2.54.
double PixelsToCentimetres(int pixels);
// Pixels at 300 dpi of a length in centimetres: trunc(300 x cm / 2.54); 0 for a length that is
// not positive, held below the largest picture side for absurd lengths.
int CentimetresToPixels(double centimetres);

// The text of a field: one decimal with a decimal comma ("13,5"), independent of the process
// locale.
std::string CentimetreText(double centimetres);
// The value of a field's text: a decimal comma or point, surrounding blanks allowed; 0 for a text
// that is not a number.
double CentimetreValue(const std::string& text);

// The fields on opening: 0 x 0 with the adjust buttons off for an empty photo list; else the free
// size when it is set, otherwise the editor entry's photo (turned for rotation 1 or 3).
ScalingFields ScalingFieldsOnOpen(const AppState& state);

// Width for a height keeping the editor entry's photo aspect (W / H, turned for rotation 1 or 3),
// and height for a width. The given other value comes back unchanged when the photo has no size.
double AdjustedWidth(const AppState& state, double height_cm, double width_cm);
double AdjustedHeight(const AppState& state, double width_cm, double height_cm);

}  // namespace kivrano
