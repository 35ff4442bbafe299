// The system colours behind the named colours of the mask language. The values here are the
// classic defaults; the Qt runtime fills the palette from the desktop's colours at start-up,
// before the first mask is loaded. Named colours are resolved when a mask text is read.
#pragma once

#include "mask/lang/mask_types.h"

namespace kivrano {

struct MaskPalette {
    MaskColor captionText = MakeMaskColor(255, 255, 255);   // WHITE (pure white when black)
    MaskColor buttonFace = MakeMaskColor(212, 208, 200);    // LIGHTGRAY
    MaskColor buttonShadow = MakeMaskColor(128, 128, 128);  // GRAY
    MaskColor buttonText = MakeMaskColor(0, 0, 0);          // BLACK

    MaskColor White() const
    {
        return captionText == 0 ? MakeMaskColor(255, 255, 255) : captionText;
    }
    MaskColor LightGray() const { return buttonFace; }
    MaskColor Gray() const { return buttonShadow; }
    MaskColor Black() const { return buttonText; }
};

// The palette every LoadMask uses. Written by the user-interface thread only, before masks load.
MaskPalette& CurrentMaskPalette();

}  // namespace kivrano
