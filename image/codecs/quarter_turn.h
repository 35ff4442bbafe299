// Where a source pixel lands when a W x H picture is turned by q quarter turns clockwise:
// q = 1 puts the source's top-left corner top right.
#pragma once

namespace kivrano {

struct TurnedPosition {
    int x;
    int y;
};

inline TurnedPosition TurnedPositionOf(int sx, int sy, int width, int height, int quarterTurns)
{
    switch (quarterTurns) {
        case 1: return {height - 1 - sy, sx};
        case 2: return {width - 1 - sx, height - 1 - sy};
        case 3: return {sy, width - 1 - sx};
        default: return {sx, sy};
    }
}

}  // namespace kivrano
