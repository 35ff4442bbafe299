// BMP reading and writing.
#include "image/codecs/bmp_codec.h"

#include <array>
#include <bit>
#include <cstring>

namespace kivrano {

namespace {

// The BMP file header is 14 bytes, with the pixel data offset at byte 10; the info header begins
// right after it.
constexpr std::size_t kFileHeaderSize = 14;

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6
};

// Little-endian reads; each caller checks beforehand that the bytes lie inside the file.
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
// Little-endian writes of the low 16 bits, and for Put32 the low 32 bits, of v.
void Put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
}
void Put32(std::uint8_t* p, std::uint32_t v)
{
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// One colour channel of a bit-field pixel, brought to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // shift is the position of the mask's lowest set bit and bits the span up to its highest, so
    // 0x03E0 gives shift 5 and bits 5.
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (m == 0)
            return;
        shift = std::countr_zero(m);
        bits = std::bit_width(m >> shift);
    }
    // Wide fields keep their top 8 bits; narrow ones are stretched to 0..255, so a 5-bit value of
    // 31 gives 255 and a value of 16 gives 16*255/31 = 131.
    std::uint8_t Of(std::uint32_t pixel) const
    {
        // A zero mask reads as 0 for that channel.
        if (bits == 0)
            return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8)
            return static_cast<std::uint8_t>(v >> (bits - 8));
        return static_cast<std::uint8_t>(v * 255 / ((1u << bits) - 1));
    }
};

struct Header {
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    // Width and height are signed 64-bit, so negating the height and multiplying width by rows in
    // CheckHeader cannot overflow.
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows stored top-down
    int planes = 0;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    // The palette starts after the info header; for a 40-byte header with bit fields it also
    // starts after the masks.
    std::size_t paletteOffset = 0;
    // Each palette entry is 4 bytes (blue, green, red and a spare byte), or 3 bytes under the OS/2
    // 1.x core header.
    int paletteEntrySize = 4;
    std::array<std::uint32_t, 3> masks{};
};

bool ParseHeader(const std::uint8_t* data, std::size_t size, Header& h)
{
    // The 4 extra bytes make the info header size at offset 14 readable before the signature and
    // size checks go further.
    if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return false;
    h.pixelOffset = U32(data + 10);
    h.infoSize = U32(data + 14);
    const std::uint8_t* info = data + kFileHeaderSize;
    // The core header holds 16-bit unsigned width and height, so these files are always stored
    // bottom-up.
    if (h.infoSize == 12) {  // OS/2 1.x core header
        if (size < kFileHeaderSize + 12)
            return false;
        h.width = U16(info + 4);
        h.height = U16(info + 6);
        h.planes = U16(info + 8);
        h.bitCount = U16(info + 10);
        h.paletteEntrySize = 3;
    } else if (h.infoSize == 16 || h.infoSize == 40 || h.infoSize == 52 || h.infoSize == 56 ||
               h.infoSize == 64 || h.infoSize == 108 || h.infoSize == 124) {
        // The whole declared info header must be in the file before any of its fields is read.
        if (size < kFileHeaderSize + h.infoSize)
            return false;
        // The cast goes through int32 so that a negative height, meaning top-down rows, keeps its
        // sign.
        h.width = static_cast<std::int32_t>(U32(info + 4));
        h.height = static_cast<std::int32_t>(U32(info + 8));
        h.planes = U16(info + 12);
        h.bitCount = U16(info + 14);
        // A 16-byte OS/2 header ends before the compression field, so compression stays kRgb.
        if (h.infoSize >= 20)
            h.compression = U32(info + 16);
        if (h.infoSize >= 36)
            h.coloursUsed = U32(info + 32);
        // OS/2 2.x headers use compression 3 and 4 for Huffman and RLE24, which are not read.
        if ((h.infoSize == 16 || h.infoSize == 64) && h.compression > kRle4)
            return false;
    } else {
        return false;
    }
    h.paletteOffset = kFileHeaderSize + h.infoSize;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        // The masks follow a 40-byte header; later headers hold them at the same place.
        const std::size_t maskBytes = h.compression == kAlphaBitFields ? 16 : 12;
        // Three masks after a 40-byte header must be present. This holds even under alpha bit
        // fields, whose fourth mask is not read.
        if (size < kFileHeaderSize + 40 + 12)
            return false;
        for (int i = 0; i < 3; ++i)
            h.masks[i] = U32(data + kFileHeaderSize + 40 + 4 * i);
        // Only a 40-byte header leaves the masks outside itself; the larger headers contain them.
        if (h.infoSize == 40)
            h.paletteOffset += maskBytes;
    }
    return true;
}

// Rejects every shape the decoders cannot handle, before any palette is read or any store is
// allocated.
bool CheckHeader(const Header& h)
{
    if (h.planes != 1 || h.width <= 0 || h.height == 0)
        return false;
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    if (h.width > kMaxPicturePixels || rows > kMaxPicturePixels ||
        h.width * rows > kMaxPicturePixels)
        return false;
    switch (h.compression) {
        case kRgb:
            return h.bitCount == 1 || h.bitCount == 2 || h.bitCount == 4 || h.bitCount == 8 ||
                   h.bitCount == 16 || h.bitCount == 24 || h.bitCount == 32;
        // RLE streams are only decoded bottom-up, so a top-down RLE file is refused.
        case kRle8: return h.bitCount == 8 && h.height > 0;
        case kRle4: return h.bitCount == 4 && h.height > 0;
        case kBitFields:
        case kAlphaBitFields: return h.bitCount == 16 || h.bitCount == 32;
        default: return false;  // embedded JPEG or PNG, Huffman, RLE24
    }
}

// The palette as BGR triples; entries the file does not hold stay black.
bool ReadPalette(const std::uint8_t* data, std::size_t size, const Header& h,
                 std::array<std::array<std::uint8_t, 3>, 256>& palette)
{
    // Entries are zeroed first, so indices beyond the stored palette give black rather than stale
    // values.
    palette = {};
    if (h.bitCount > 8)
        return true;
    // A colours-used value of 0, or one above what the bit count allows, means a full palette: 8
    // bits gives 256 entries.
    const std::uint32_t maxEntries = 1u << h.bitCount;
    const std::uint32_t entries =
        h.coloursUsed == 0 || h.coloursUsed > maxEntries ? maxEntries : h.coloursUsed;
    // The whole palette must lie inside the file.
    if (h.paletteOffset + std::uint64_t{entries} * h.paletteEntrySize > size)
        return false;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint8_t* p = data + h.paletteOffset + i * h.paletteEntrySize;
        palette[i] = {p[0], p[1], p[2]};
    }
    return true;
}

bool DecodeUncompressed(const std::uint8_t* data, std::size_t size, const Header& h,
                        const std::array<std::array<std::uint8_t, 3>, 256>& palette,
                        PixelStore& out)
{
    // Rows are padded to 4 bytes: three 24-bit pixels take 9 bytes and are stored as 12.
    const std::uint64_t fileStride =
        ((static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32) * 4;
    const int rows = out.height;
    // The offset is subtracted from the size rather than added to the row bytes, so the bound
    // cannot wrap.
    if (h.pixelOffset > size || fileStride * rows > size - h.pixelOffset)
        return false;
    std::uint32_t masks[3] = {h.masks[0], h.masks[1], h.masks[2]};
    // Plain 16-bit pixels are 5-5-5 and plain 32-bit pixels are 8-8-8 with the top byte unused;
    // the file's own masks apply only under bit fields.
    if (h.compression == kRgb && h.bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (h.compression == kRgb && h.bitCount == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* src = data + h.pixelOffset + fileStride * r;
        // A bottom-up file fills the store starting from its last row.
        std::uint8_t* dst = out.Row(h.height < 0 ? r : rows - 1 - r);
        for (int x = 0; x < out.width; ++x, dst += 3) {
            switch (h.bitCount) {
                // 24-bit file pixels are already in the store's blue-green-red order.
                case 24: std::memcpy(dst, src + 3 * x, 3); break;
                case 16: {
                    const std::uint32_t v = U16(src + 2 * x);
                    dst[0] = blue.Of(v);
                    dst[1] = green.Of(v);
                    dst[2] = red.Of(v);
                    break;
                }
                case 32: {
                    const std::uint32_t v = U32(src + 4 * x);
                    dst[0] = blue.Of(v);
                    dst[1] = green.Of(v);
                    dst[2] = red.Of(v);
                    break;
                }
                // For example, at 4 bits and x = 3 the pixel is in byte 1 with shift 8 - 4*2 = 0,
                // so it is the low nibble.
                default: {  // 1, 2, 4, 8 bits: palette indices, high bits first
                    const int perByte = 8 / h.bitCount;
                    const int byte = src[x / perByte];
                    const int shift = 8 - h.bitCount * (x % perByte + 1);
                    const int index = (byte >> shift) & ((1 << h.bitCount) - 1);
                    std::memcpy(dst, palette[index].data(), 3);
                    break;
                }
            }
        }
    }
    return true;
}

// RLE8 and RLE4: runs, literal groups, end of line, end of bitmap and position deltas. Pixels
// past the row's end are dropped, rows past the top end the picture; skipped pixels stay black.
// Without a store the stream is only checked: it must reach its end of bitmap or fill every row
// before a store is made for it, so a short file cannot claim a large allocation first.
bool DecodeRle(const std::uint8_t* data, std::size_t size, const Header& h,
               const std::array<std::array<std::uint8_t, 3>, 256>& palette, PixelStore* out)
{
    if (h.pixelOffset > size)
        return false;
    // Under RLE4 each byte holds two pixel indices, high nibble first.
    const bool four = h.compression == kRle4;
    const std::int64_t width = h.width, rows = h.height;
    std::size_t pos = h.pixelOffset;
    std::int64_t x = 0, row = 0;
    auto put = [&](int index) {
        // Nothing is written in the checking pass or outside the picture, yet x still advances so
        // the rest of a run lands in its proper place.
        if (out != nullptr && x < width && row < rows)
            std::memcpy(out->Row(out->height - 1 - static_cast<int>(row)) + 3 * x,
                        palette[index & 0xFF].data(), 3);
        ++x;
    };
    // The loop also ends when end-of-line or delta codes carry row past the last row.
    while (row < rows) {
        // Each code is two bytes; a stream that runs out before the end is a failure.
        if (size - pos < 2)
            return false;
        const int count = data[pos], value = data[pos + 1];
        pos += 2;
        // A run repeats one value count times; under RLE4 it alternates between the byte's high
        // and low nibble.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (size - pos < 2)
                return false;
            x += data[pos];
            row += data[pos + 1];
            pos += 2;
        } else {  // literal group, padded to 16 bits
            // Here value is the pixel count; RLE4 packs two pixels per byte, so 5 pixels take 3
            // bytes, padded to 4.
            const std::size_t bytes = four ? (static_cast<std::size_t>(value) + 1) / 2 : value;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (size - pos < padded)
                return false;
            for (int i = 0; i < value; ++i)
                put(four ? (i % 2 == 0 ? data[pos + i / 2] >> 4 : data[pos + i / 2] & 0x0F)
                         : data[pos + i]);
            pos += padded;
        }
    }
    // A stream that fills every row without an end-of-bitmap code is accepted as well.
    return true;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, PixelStore& out)
{
    // The store is released first, so any failure leaves out empty.
    out.Release();
    Header h;
    if (data == nullptr || !ParseHeader(data, size, h) || !CheckHeader(h))
        return false;
    std::array<std::array<std::uint8_t, 3>, 256> palette;
    if (!ReadPalette(data, size, h, palette))
        return false;
    const int rows = static_cast<int>(h.height < 0 ? -h.height : h.height);
    // Uncompressed pixels must all be in the file before the store is made for them.
    const std::uint64_t fileStride =
        ((static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32) * 4;
    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    if (h.pixelOffset > size || (!rle && fileStride * rows > size - h.pixelOffset))
        return false;
    // The checking pass walks the whole RLE stream before Allocate; the stream is then decoded a
    // second time into the new store.
    if (rle && !DecodeRle(data, size, h, palette, nullptr))
        return false;
    if (!out.Allocate(static_cast<int>(h.width), rows))
        return false;
    const bool ok = rle ? DecodeRle(data, size, h, palette, &out)
                        : DecodeUncompressed(data, size, h, palette, out);
    // A failure during decoding discards the partly filled store.
    if (!ok)
        out.Release();
    return ok;
}

std::vector<std::uint8_t> EncodeBmp(const PixelStore& store)
{
    // An empty store gives an empty vector, not a header-only file.
    if (store.IsEmpty())
        return {};
    // File rows use the store's stride unchanged, so each row is copied with one memcpy.
    const std::size_t stride = store.Stride();
    const std::size_t pixelBytes = stride * static_cast<std::size_t>(store.height);
    const std::size_t headers = kFileHeaderSize + 40;
    std::vector<std::uint8_t> file(headers + pixelBytes, 0);
    std::uint8_t* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    // Fields left unwritten stay zero, among them the reserved words, the compression field (no
    // compression) and colours used.
    Put32(p + 2, static_cast<std::uint32_t>(file.size()));
    Put32(p + 10, static_cast<std::uint32_t>(headers));
    Put32(p + 14, 40);
    Put32(p + 18, static_cast<std::uint32_t>(store.width));
    Put32(p + 22, static_cast<std::uint32_t>(store.height));  // positive: bottom-up
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    Put32(p + 34, static_cast<std::uint32_t>(pixelBytes));
    Put32(p + 38, 3780);  // 96 pixels per inch
    Put32(p + 42, 3780);
    // Store row y goes to file row height-1-y, because the positive height declares bottom-up
    // order.
    for (int y = 0; y < store.height; ++y)
        std::memcpy(p + headers + stride * static_cast<std::size_t>(store.height - 1 - y),
                    store.Row(y), stride);
    return file;
}

}  // namespace kivrano
