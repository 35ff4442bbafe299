// links: kivrano_image
// Fuzzes the RAW reader with every quarter turn (chosen by the input's length).
#include "image/codecs/raw_codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kivrano::PixelStore store;
    int width = 0, height = 0;
    kivrano::ReadRawSize(data, size, width, height);
    if (kivrano::DecodeRaw(data, size, static_cast<int>(size % 4), store)) {
        const bool turned = size % 2 == 1;
        if (store.width != (turned ? height : width) || store.height != (turned ? width : height))
            std::abort();
    }
    return 0;
}
