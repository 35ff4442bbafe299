// giflib decoding of the first frame. The records are read one by one, so an animated file is
// not decoded past its first picture and the canvas size is checked before any allocation.
#include "image/codecs/gif_codec.h"

#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace kivrano {

namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Palette entry as BGR; files without a palette read indices as grey levels.
void PaletteColour(const ColorMapObject* map, int index, std::uint8_t* bgr)
{
    if (map == nullptr || map->Colors == nullptr) {
        bgr[0] = bgr[1] = bgr[2] = static_cast<std::uint8_t>(index);
        return;
    }
    if (index >= map->ColorCount) {
        bgr[0] = bgr[1] = bgr[2] = 0;
        return;
    }
    const GifColorType& c = map->Colors[index];
    bgr[0] = c.Blue;
    bgr[1] = c.Green;
    bgr[2] = c.Red;
}

bool DrawFirstFrame(GifFileType* gif, int transparent, PixelStore& out)
{
    if (DGifGetImageDesc(gif) != GIF_OK)
        return false;
    const GifImageDesc& desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0 ||
        static_cast<std::int64_t>(desc.Width) * desc.Height > kMaxPicturePixels)
        return false;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    // Interlaced frames arrive in four passes over every 8th, 8th, 4th and 2nd row.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kStart[pass] : 0;
        const int step = desc.Interlace ? kStep[pass] : 1;
        for (int row = start; row < desc.Height; row += step) {
            if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
                return false;
            const int y = desc.Top + row;
            if (y < 0 || y >= out.height)
                continue;
            for (int i = 0; i < desc.Width; ++i) {
                const int x = desc.Left + i;
                if (x < 0 || x >= out.width || line[i] == transparent)
                    continue;
                PaletteColour(map, line[i], out.Row(y) + 3 * static_cast<std::size_t>(x));
            }
        }
    }
    return true;
}

}  // namespace

bool DecodeGifFile(const std::string& path, PixelStore& out)
{
    out.Release();
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    if (!gif)
        return false;
    if (gif->SWidth <= 0 || gif->SHeight <= 0 ||
        static_cast<std::int64_t>(gif->SWidth) * gif->SHeight > kMaxPicturePixels)
        return false;
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            return false;
        if (type == TERMINATE_RECORD_TYPE)
            return false;  // no picture in the file
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (!out.Allocate(gif->SWidth, gif->SHeight))
                return false;
            std::memset(out.bytes.data(), 0xFF, out.bytes.size());
            if (!DrawFirstFrame(gif.get(), transparent, out)) {
                out.Release();
                return false;
            }
            return true;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK)
                return false;
            // Graphic control: flags in byte 1, transparent index in byte 4.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 &&
                (block[1] & 1) != 0)
                transparent = block[4];
            while (block != nullptr)
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK)
                    return false;
        }
    }
}

}  // namespace kivrano
