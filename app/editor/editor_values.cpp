// The editor's value buttons (see editor_values.h).
#include "app/editor/editor_values.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace kivrano {

const EditorValueButtons* FindValueButtons(int element)
{
    for (const EditorValueButtons& buttons : kEditorValueButtons) {
        if (buttons.plus == element || buttons.minus == element)
            return &buttons;
    }
    return nullptr;
}

bool PressValueButton(int element, CorrectionValues& values)
{
    const EditorValueButtons* buttons = FindValueButtons(element);
    if (!buttons)
        return false;
    int& value = values.*(buttons->value);
    const int step = element == buttons->plus ? 1 : -1;
    if (buttons->value == &CorrectionValues::fine_rotation) {
        const int span = kFineRotationMaximum - kFineRotationMinimum + 1;
        // A turn from outside the range (a hand-edited file) starts again from 0.
        const bool inside = value >= kFineRotationMinimum && value <= kFineRotationMaximum;
        const int from = (inside ? value : 0) - kFineRotationMinimum;
        value = (from + step + span) % span + kFineRotationMinimum;
        return true;
    }
    // A value from outside the range (a hand-edited korrektur.txt) is held to it first.
    const int held = std::clamp(value, buttons->minimum, buttons->maximum);
    const int next = std::clamp(held + step, buttons->minimum, buttons->maximum);
    if (next == value)
        return false;
    value = next;
    return true;
}

int StepCount(int count, int step)
{
    if (step < 0)
        return count >= 1 ? count - 1 : count;
    return count < INT_MAX ? count + 1 : count;
}

std::string IntText(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace kivrano
