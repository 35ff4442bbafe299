// Quarter turns and resampling of the picture itself: thin members over TurnAndResampleInto.
#include "image/geometry/resample.h"

#include <utility>

namespace kivrano {

int CPicture::TurnAndResample(int quarterTurns, int longSide)
{
    if (quarterTurns == 0 && longSide <= 0)
        return 0;  // nothing to do
    if (IsEmpty())
        return 1;
    PixelStore result;
    if (!TurnAndResampleInto(SourcePixels::Of(store_), quarterTurns, longSide, result))
        return 1;
    store_ = std::move(result);
    return 0;
}

int CPicture::RotateQuarter(int quarterTurns)
{
    if (quarterTurns < 0 || quarterTurns > 3)
        return 1;
    return TurnAndResample(quarterTurns, 0);
}

int CPicture::ScaleLongSide(int longSide)
{
    return TurnAndResample(0, longSide);
}

}  // namespace kivrano
