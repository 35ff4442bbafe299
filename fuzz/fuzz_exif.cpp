// links: kivrano_image
// Fuzzes the JPEG header walk and the EXIF interpretation: the input as a whole file, and the
// input as the payload of an APP1 section straight into ProcessExif.
#include "image/exif/jpeg_exif_reader.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        kivrano::JpegExifReader reader;
        reader.ReadSections(data, size);
    }
    if (size <= 65533) {
        // The reader hands ProcessExif a section buffer: keep the input in one of exactly that
        // size so the sanitizer sees any read past it.
        std::vector<std::uint8_t> payload(data, data + size);
        kivrano::JpegExifReader reader;
        reader.ProcessExif(payload.data(), static_cast<unsigned>(size + 2));
    }
    return 0;
}
