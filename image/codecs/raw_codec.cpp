// RAW picture files, decoded straight into the turned pixel store.
#include "image/codecs/raw_codec.h"

#include "image/codecs/quarter_turn.h"

namespace kivrano {

bool ReadRawSize(const std::uint8_t* data, std::size_t size, int& width, int& height)
{
    width = height = 0;
    if (data == nullptr || size < 12)
        return false;
    width = static_cast<std::int16_t>(data[8] | data[9] << 8);
    height = static_cast<std::int16_t>(data[10] | data[11] << 8);
    return true;
}

bool DecodeRaw(const std::uint8_t* data, std::size_t size, int quarterTurns, PixelStore& out)
{
    out.Release();
    int width = 0, height = 0;
    if (quarterTurns < 0 || quarterTurns > 3 || size < kRawHeaderSize ||
        !ReadRawSize(data, size, width, height))
        return false;
    if (width <= 0 || height <= 0)
        return false;
    const std::size_t pixelBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    if (size - kRawHeaderSize < pixelBytes)
        return false;
    const bool odd = quarterTurns % 2 != 0;
    if (!out.Allocate(odd ? height : width, odd ? width : height))
        return false;
    const std::uint8_t* src = data + kRawHeaderSize;
    for (int sy = 0; sy < height; ++sy) {
        for (int sx = 0; sx < width; ++sx, src += 3) {
            const TurnedPosition to = TurnedPositionOf(sx, sy, width, height, quarterTurns);
            std::uint8_t* dst = out.Row(to.y) + 3 * static_cast<std::size_t>(to.x);
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return true;
}

}  // namespace kivrano
