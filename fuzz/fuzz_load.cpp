// links: kivrano_image
// Fuzzes CPicture::Load on whole files: the content decides the decoder (JPEG with its EXIF
// turn, BMP, TIFF through libtiff, GIF through giflib), the quarter turns come from the input's
// length. A loaded picture must have a consistent size.
#include "image/picture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// One file per process, in memory when the machine has /dev/shm.
const std::string& InputPath()
{
    static const std::string path = [] {
        char pattern[] = "/dev/shm/kivrano-fuzz-load-XXXXXX";
        if (::access("/dev/shm", W_OK) != 0)
            std::memcpy(pattern, "/tmp/kivrano-fuzz-load-XXXXXX",
                        sizeof "/tmp/kivrano-fuzz-load-XXXXXX");
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        return std::string(made) + "/photo.jpg";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    kivrano::CPicture picture;
    if (picture.Load(InputPath(), static_cast<int>(size % 4), true) == 0 &&
        (picture.Width() <= 0 || picture.Height() <= 0))
        std::abort();
    return 0;
}
