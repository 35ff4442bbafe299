// CorrectionValues: the eleven correction values of a photo, of the auto-correction and of the
// base corrections, in their fixed order. All zero means no correction.
#pragma once

namespace kivrano {

struct CorrectionValues {
    int brightness = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    int contrast = 0;
    int sharpness = 0;
    int highlights = 0;
    int shadows = 0;
    int fine_rotation = 0;  // whole degrees
    int colour_dominance = 0;
    bool tone_correction = false;

    friend bool operator==(const CorrectionValues&, const CorrectionValues&) = default;
};

inline bool IsNoCorrection(const CorrectionValues& values)
{
    return values == CorrectionValues{};
}

}  // namespace kivrano
