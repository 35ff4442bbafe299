// The picture steps that the thumbnail page, the editor, printing and saving share: the
// corrections a photo is shown and printed with, the tone and fine-rotation step, and the
// fit-in padding of special formats.
#pragma once

#include "app/core/photo_list.h"
#include "image/picture.h"

namespace kivrano {

// The values a photo is shown and printed with: its own once the editor has set them, else the
// auto-correction values while auto-correction is on, else none.
CorrectionValues EffectiveCorrections(const AppState& state, const PhotoEntry& entry);

// The tone step (brightness, colour balance, contrast, highlights, shadows, colour dominance)
// followed by the fine rotation. Sharpness and tone correction are applied separately, before
// scaling, with CorrectAutoSharpen.
void ApplyToneAndRotation(CPicture& picture, const CorrectionValues& values);

// Puts the picture, unchanged in size, in the middle of the smallest white canvas of aspect
// a : b. Nothing happens when a side of the aspect is not positive. Returns 0, or 1 when the
// canvas could not be made (the picture is then unchanged).
int PadToAspect(CPicture& picture, int a, int b);

}  // namespace kivrano
