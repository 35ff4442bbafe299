// The process-wide palette of system colours that named mask colours resolve to.
#include "mask/lang/mask_palette.h"

namespace kivrano {

MaskPalette& CurrentMaskPalette()
{
    static MaskPalette palette;
    return palette;
}

}  // namespace kivrano
