// The bitmap resource source behind CPicture::LoadResource.
#include "image/bitmap_resources.h"

#include <atomic>

#if __has_include("resources/resources.h")
#include "resources/resources.h"
#define KIVRANO_HAVE_RESOURCES 1
#endif

namespace kivrano {

namespace {

std::span<const std::uint8_t> DefaultSource(int id)
{
#ifdef KIVRANO_HAVE_RESOURCES
    return ResourceBitmap(id);
#else
    (void)id;
    return {};
#endif
}

// An atomic function pointer, so one thread may install a source while another reads bitmaps
// without a data race; it starts on the compiled-in source.
std::atomic<BitmapResourceSource> currentSource{&DefaultSource};

}  // namespace

BitmapResourceSource SetBitmapResourceSource(BitmapResourceSource source)
{
    // A null source maps to the default, so BitmapResourceBytes never calls through a null
    // pointer.
    return currentSource.exchange(source != nullptr ? source : &DefaultSource);
}

std::span<const std::uint8_t> BitmapResourceBytes(int id)
{
    return currentSource.load()(id);
}

}  // namespace kivrano
