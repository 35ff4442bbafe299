// links: kivrano_image
// Fuzzes the BMP reader; a decoded picture must have the size its store claims.
#include "image/codecs/bmp_codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kivrano::PixelStore store;
    if (kivrano::DecodeBmp(data, size, store) &&
        store.bytes.size() != store.Stride() * static_cast<std::size_t>(store.height))
        std::abort();
    return 0;
}
