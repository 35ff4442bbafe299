// libtiff decoding. libtiff's error and warning handlers are silenced once; a failing file gives
// false and nothing on the console.
#include "image/codecs/tiff_codec.h"

#include <memory>
#include <mutex>
#include <tiffio.h>
#include <vector>

namespace kivrano {

namespace {

void SilenceLibtiff()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

// libtiff's own buffers (strips, tiles, directories) are limited to this, so a file whose tags
// ask for gigabytes fails inside libtiff instead of allocating them.
constexpr tmsize_t kMaxLibtiffAllocation = 256 << 20;

TIFF* OpenLimited(const std::string& path)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibtiffAllocation);
    TIFF* tiff = TIFFOpenExt(path.c_str(), "r", options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

}  // namespace

bool DecodeTiffFile(const std::string& path, PixelStore& out)
{
    out.Release();
    SilenceLibtiff();
    std::unique_ptr<TIFF, TiffCloser> tiff(OpenLimited(path));
    if (!tiff)
        return false;
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        return false;
    if (width == 0 || height == 0 ||
        std::uint64_t{width} * height > static_cast<std::uint64_t>(kMaxPicturePixels))
        return false;
    char message[1024];
    if (!TIFFRGBAImageOK(tiff.get(), message))
        return false;
    std::vector<std::uint32_t> raster;
    try {
        raster.resize(std::size_t{width} * height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT,
                                   0))
        return false;
    if (!out.Allocate(static_cast<int>(width), static_cast<int>(height)))
        return false;
    const std::uint32_t* src = raster.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* dst = out.Row(static_cast<int>(y));
        for (std::uint32_t x = 0; x < width; ++x, ++src, dst += 3) {
            dst[0] = static_cast<std::uint8_t>(TIFFGetB(*src));
            dst[1] = static_cast<std::uint8_t>(TIFFGetG(*src));
            dst[2] = static_cast<std::uint8_t>(TIFFGetR(*src));
        }
    }
    return true;
}

}  // namespace kivrano
