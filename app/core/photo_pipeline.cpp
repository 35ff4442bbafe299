// The shared picture steps of the thumbnail page, the editor, printing and saving.
#include "app/core/photo_pipeline.h"

namespace kivrano {

CorrectionValues EffectiveCorrections(const AppState& state, const PhotoEntry& entry)
{
    if (entry.corrections_set)
        return entry.corrections;
    if (state.list.auto_correction_on)
        return state.auto_correction;
    return {};
}

void ApplyToneAndRotation(CPicture& picture, const CorrectionValues& values)
{
    picture.CorrectTone(values.brightness, values.red, values.green, values.blue, values.contrast,
                        values.highlights, values.shadows, values.colour_dominance);
    if (values.fine_rotation != 0)
        picture.RotateDegrees(values.fine_rotation);
}

int PadToAspect(CPicture& picture, int a, int b)
{
    if (a <= 0 || b <= 0 || picture.IsEmpty())
        return 0;
    const long long old_width = picture.Width();
    const long long old_height = picture.Height();
    long long new_width = old_width;
    long long new_height = old_width * b / a;
    if (new_height < old_height) {
        new_height = old_height;
        new_width = new_height * a / b;
    }
    CPicture canvas;
    if (canvas.CreateBlank(static_cast<int>(new_width), static_cast<int>(new_height)) != 0)
        return 1;
    canvas.Paste(picture, static_cast<int>((new_width - old_width) / 2),
                 static_cast<int>((new_height - old_height) / 2));
    picture = std::move(canvas);
    return 0;
}

}  // namespace kivrano
