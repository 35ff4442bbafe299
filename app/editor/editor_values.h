// The editor's value buttons: which pair of buttons steps which correction value, its range, and
// the text element that shows it; the print count; and the text a value is shown with.
#pragma once

#include "app/settings/correction_values.h"

#include <array>
#include <string>

namespace kivrano {

struct EditorValueButtons {
    int plus;   // element that adds 1
    int minus;  // element that takes 1 away
    int shown;  // text element showing the value, -1 for none
    int minimum;
    int maximum;
    int CorrectionValues::*value;
    bool rebuilds_base;  // the value works before scaling: the display picture is built anew
};

// Elements of the editor mask 31101.
enum EditorElement : int {
    kEditorPicture = 0,
    kEditorMaximise = 1,
    kEditorTurnClockwise = 2,
    kEditorTurnCounterClockwise = 3,
    kEditorCancel = 4,
    kEditorOk = 5,
    kEditorKeepValues = 20,
    kEditorCountMinus = 21,
    kEditorCountPlus = 22,
    kEditorCountText = 23,
    kEditorSaveBack = 25,
    kEditorSaveForward = 26,
    kEditorPosition = 27,
    kEditorToneCorrection = 38,
    kEditorAutoCorrection = 39,
    kEditorStoreAutoCorrection = 40,
    kEditorTurnCrop = 53,
    kEditorFitIn = 54,
    kEditorFillIn = 55,
    kEditorBorderCaption = 56,
    kEditorBorderField = 57,
};

inline constexpr int kFineRotationMinimum = -180;
inline constexpr int kFineRotationMaximum = 179;

inline constexpr std::array<EditorValueButtons, 10> kEditorValueButtons{{
    {7, 8, 9, -10, 10, &CorrectionValues::brightness, false},
    {11, 12, 13, -10, 10, &CorrectionValues::red, false},
    {14, 15, 16, -10, 10, &CorrectionValues::green, false},
    {17, 18, 19, -10, 10, &CorrectionValues::blue, false},
    {31, 32, 33, -10, 10, &CorrectionValues::contrast, false},
    {35, 36, 37, 0, 5, &CorrectionValues::sharpness, true},
    {42, 43, 44, -10, 10, &CorrectionValues::highlights, false},
    {46, 47, 48, -10, 10, &CorrectionValues::shadows, false},
    {50, 51, 52, -10, 10, &CorrectionValues::colour_dominance, false},
    {28, 29, -1, kFineRotationMinimum, kFineRotationMaximum, &CorrectionValues::fine_rotation,
     false},
}};

// The value buttons of `element` (a plus or a minus button), or null.
const EditorValueButtons* FindValueButtons(int element);

// Applies one press of `element` to `values`: +1 or -1 within the range; the fine rotation wraps
// (179 + 1 gives -180, -180 - 1 gives 179). False when the press changed nothing (a value at its
// limit, or an element that is not a value button). A value outside its range is first held to
// the range, so a press always brings it back.
bool PressValueButton(int element, CorrectionValues& values);

// One press of the count buttons: minus only from 1 upwards, plus without limit (held below the
// int range).
int StepCount(int count, int step);

// A whole number as text ("%i"), independent of the process locale.
std::string IntText(int value);

}  // namespace kivrano
