// The BMP reader over every layout it takes (bit counts, masks, RLE, header kinds, row order)
// against the same small picture, its refusal of files whose headers lie, and the writer's round
// trip.
#include "image/codecs/bmp_codec.h"

#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using kivrano::DecodeBmp;
using kivrano::EncodeBmp;
using kivrano::PixelStore;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Four colours as blue, green, red; every channel 0 or 255 so that 16-bit layouts hold them
// exactly.
constexpr std::array<std::array<std::uint8_t, 3>, 4> kColours{
    {{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {255, 0, 0}}};
// Odd sizes force row padding at every bit count: the stride is ((5 × bits + 31) / 32) × 4 bytes,
// so 24 bits give 15 bytes padded to 16, and 1 bit gives 5 bits padded to 4 bytes.
constexpr int kWidth = 5, kHeight = 3;  // odd width: rows need padding

// Gives the palette index of a pixel. With 4 colours each row starts two colours further on, so
// pixel (1,1) is index 3 and a reader that flips row order gets other colours. With 2 colours the
// 2y term drops out and every row is the same.
int IndexAt(int x, int y, int colours)
{
    return (x + 2 * y) % colours;
}

// Writes little-endian into bytes that already exist; the vector is never grown, so `at + 1` must
// already be inside it.
void Put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
// Writes the low half at `at` and the high half at `at + 2`, which together give a little-endian
// 32-bit value.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}
// Grows the vector by four bytes first, because Put32 only overwrites bytes that are already
// there.
void Push32(Bytes& b, std::uint32_t v)
{
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v);
}

// Describes one stored variant of the same 5 × 3 picture; `masks` is read only when `compression`
// is 3.
struct Layout {
    const char* name;
    int bits;
    int compression;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    int headerSize;   // 12 (OS/2 core), 40, 108
    bool topDown;
    std::array<std::uint32_t, 3> masks;  // red, green, blue for bit fields
};

// Because every channel is 0 or 255, a channel either sets all of its mask or none of it. Red (bgr
// 0,0,255) with 5-6-5 masks packs to 0xF800, and white packs to 0xFFFF. The channel array is
// reversed so that it lines up with the red, green, blue order of the masks.
std::uint32_t PackWithMasks(const std::array<std::uint8_t, 3>& bgr,
                            const std::array<std::uint32_t, 3>& masks)
{
    std::uint32_t v = 0;
    const std::uint8_t channel[3] = {bgr[2], bgr[1], bgr[0]};
    for (int c = 0; c < 3; ++c)
        if (channel[c] != 0)
            v |= masks[c];
    return v;
}

// Builds the stored bytes of picture row y. RLE rows use one run of length 1 per pixel, then an
// end of line. For RLE4 the index goes in the high nibble, the only nibble a run of 1 draws.
// Uncompressed rows start zeroed at the padded stride.
Bytes PixelRow(const Layout& l, int y)
{
    const int colours = l.bits == 1 ? 2 : 4;
    Bytes row;
    if (l.compression == 1 || l.compression == 2) {
        for (int x = 0; x < kWidth; ++x) {
            const int index = IndexAt(x, y, colours);
            row.push_back(1);
            row.push_back(static_cast<std::uint8_t>(l.compression == 2 ? index << 4 : index));
        }
        row.push_back(0);
        row.push_back(0);  // end of line
        return row;
    }
    const std::size_t stride = ((static_cast<std::size_t>(kWidth) * l.bits + 31) / 32) * 4;
    row.assign(stride, 0);
    for (int x = 0; x < kWidth; ++x) {
        const int index = IndexAt(x, y, colours);
        const auto& bgr = kColours[static_cast<std::size_t>(index)];
        if (l.bits <= 8) {
            // Packs indices from the most significant bit down. At 4 bits x = 3 lands in byte 1
            // with shift 8 − 4 × 2 = 0, the low nibble; at 2 bits x = 4 lands in byte 1 with shift
            // 6.
            const int perByte = 8 / l.bits;
            row[static_cast<std::size_t>(x / perByte)] |=
                static_cast<std::uint8_t>(index << (8 - l.bits * (x % perByte + 1)));
        } else if (l.bits == 24) {
            std::memcpy(&row[static_cast<std::size_t>(3 * x)], bgr.data(), 3);
        } else {
            // Bit-field layouts use their own masks. Plain 16-bit uses the implied 5-5-5 masks, so
            // white packs to 0x7FFF, and plain 32-bit uses 8-8-8.
            const std::array<std::uint32_t, 3> masks =
                l.compression == 3 ? l.masks
                : l.bits == 16     ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                   : std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
            const std::uint32_t v = PackWithMasks(bgr, masks);
            if (l.bits == 16)
                Put16(row, static_cast<std::size_t>(2 * x), v);
            else
                Put32(row, static_cast<std::size_t>(4 * x), v);
        }
    }
    return row;
}

// Lays out the file as: the 14-byte file header, the zero-filled info header, the masks, the
// palette, then the rows. The pixel offset (field 10) and the file size (field 2) are filled in
// once the bytes before them exist.
Bytes MakeBmp(const Layout& l)
{
    Bytes file(14 + static_cast<std::size_t>(l.headerSize), 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 14, static_cast<std::uint32_t>(l.headerSize));
    // The OS/2 core header has 16-bit sizes and no compression field, and it cannot hold a
    // negative height, so core files here are always bottom-up.
    if (l.headerSize == 12) {
        Put16(file, 18, kWidth);
        Put16(file, 20, kHeight);
        Put16(file, 22, 1);
        Put16(file, 24, static_cast<std::uint32_t>(l.bits));
    } else {
        Put32(file, 18, kWidth);
        // A negative height is what marks the rows as stored top-down.
        Put32(file, 22, static_cast<std::uint32_t>(l.topDown ? -kHeight : kHeight));
        Put16(file, 26, 1);
        Put16(file, 28, static_cast<std::uint32_t>(l.bits));
        Put32(file, 30, static_cast<std::uint32_t>(l.compression));
        // The 108-byte header keeps its masks inside itself, right after the 40-byte part, at
        // offset 14 + 40 = 54.
        if (l.compression == 3 && l.headerSize > 40)
            for (int i = 0; i < 3; ++i)
                Put32(file, 54 + 4 * static_cast<std::size_t>(i),
                      l.masks[static_cast<std::size_t>(i)]);
    }
    // A 40-byte header with bit fields is followed by the three masks, placed before any palette.
    if (l.compression == 3 && l.headerSize == 40)
        for (std::uint32_t m : l.masks)
            Push32(file, m);
    // The palette has 2^bits entries cycling through the four colours, so an 8-bit palette repeats
    // them 64 times. Core entries take 3 bytes each; the other headers add a zero fourth byte.
    if (l.bits <= 8) {
        for (int i = 0; i < (1 << l.bits); ++i) {
            const auto& c = kColours[static_cast<std::size_t>(i % 4)];
            file.insert(file.end(), c.begin(), c.end());
            if (l.headerSize != 12)
                file.push_back(0);
        }
    }
    // The pixel offset is the file size so far, which points just past the palette and the masks.
    Put32(file, 10, static_cast<std::uint32_t>(file.size()));
    for (int r = 0; r < kHeight; ++r) {
        // Bottom-up files store the last picture row first: r = 0 writes row 2.
        const Bytes row = PixelRow(l, l.topDown ? r : kHeight - 1 - r);
        file.insert(file.end(), row.begin(), row.end());
    }
    // The end-of-bitmap code follows the last row's end of line, so the RLE stream ends in 0 0 0
    // 1; the bad-file cases rely on this.
    if (l.compression == 1 || l.compression == 2) {
        file.push_back(0);
        file.push_back(1);  // end of bitmap
    }
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

class BmpLayouts : public ::testing::TestWithParam<Layout> {};

// The decoded store keeps rows top first, three bytes per pixel in blue, green, red order, so each
// pixel can be compared directly with kColours.
TEST_P(BmpLayouts, DecodeToTheSamePicture)
{
    const Layout& l = GetParam();
    const Bytes file = MakeBmp(l);
    PixelStore store;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), store));
    ASSERT_EQ(store.width, kWidth);
    ASSERT_EQ(store.height, kHeight);
    const int colours = l.bits == 1 ? 2 : 4;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto& want = kColours[static_cast<std::size_t>(IndexAt(x, y, colours))];
            const std::uint8_t* got = store.Row(y) + 3 * x;
            EXPECT_EQ(0, std::memcmp(got, want.data(), 3)) << "pixel " << x << "," << y;
        }
}

void PrintTo(const Layout& l, std::ostream* os)
{
    *os << l.name;
}

// The last argument names each case after its layout, so a failure shows, for example, "Rle4"
// rather than a number.
INSTANTIATE_TEST_SUITE_P(
    BmpReader, BmpLayouts,
    ::testing::Values(
        Layout{"Pal1", 1, 0, 40, false, {}}, Layout{"Pal2", 2, 0, 40, false, {}},
        Layout{"Pal4", 4, 0, 40, false, {}}, Layout{"Pal8", 8, 0, 40, false, {}},
        Layout{"Pal8TopDown", 8, 0, 40, true, {}}, Layout{"Pal8Os2Core", 8, 0, 12, false, {}},
        Layout{"Pal8V4Header", 8, 0, 108, false, {}}, Layout{"Rgb16_555", 16, 0, 40, false, {}},
        Layout{"Rgb16_565Fields", 16, 3, 40, false, {0xF800, 0x07E0, 0x001F}},
        Layout{"Rgb24", 24, 0, 40, false, {}}, Layout{"Rgb24TopDown", 24, 0, 40, true, {}},
        Layout{"Rgb32", 32, 0, 40, false, {}},
        Layout{"Rgba32FieldsV4", 32, 3, 108, false, {0xFF000000, 0x00FF0000, 0x0000FF00}},
        Layout{"Rle8", 8, 1, 40, false, {}}, Layout{"Rle4", 4, 2, 40, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs, literal groups with padding, deltas over skipped pixels, rows past the width.
TEST(BmpReader, Rle8LiteralsDeltasAndOverlongRows)
{
    // Starts from the RLE8 file and cuts it at the pixel offset, keeping headers and palette, so
    // the stream below replaces the generated rows. Two bytes of the offset field are enough for a
    // file this small.
    Bytes file = MakeBmp({"", 8, 1, 40, false, {}});
    const std::size_t pixelOffset = file[10] | file[11] << 8;
    file.resize(pixelOffset);
    const Bytes stream{0, 3, 1, 2, 3, 0,  // bottom row: literal 1 2 3, padded to an even count
                       7, 2,        // a run of 7 index-2 pixels: only 2 more fit the 5-pixel row
                       0, 0,        // end of line
                       0, 2, 1, 1,  // delta: one right, one up (the top row, skipping row 1)
                       1, 3,        // one index-3 pixel at x = 1
                       0, 1};       // end of bitmap
    file.insert(file.end(), stream.begin(), stream.end());
    PixelStore store;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), store));
    // Maps a decoded pixel back to its palette index, or to −1 when it matches none of the four
    // colours.
    auto index = [&](int x, int y) {
        for (int i = 0; i < 4; ++i)
            if (std::memcmp(store.Row(y) + 3 * x, kColours[static_cast<std::size_t>(i)].data(),
                            3) == 0)
                return i;
        return -1;
    };
    // Store row 2 is the bottom row, the first one in the file. The literal gives 1 2 3, and the
    // 7-long run of index 2 is clipped to the remaining two pixels.
    const int bottom[kWidth] = {1, 2, 3, 2, 2};
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(index(x, 2), bottom[x]) << x;
    // Skipped pixels stay black (index 0 here), the delta target got its pixel.
    EXPECT_EQ(index(0, 0), 0);
    EXPECT_EQ(index(1, 0), 3);
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(index(x, 1), 0) << x;
}

// Pairs a case name with a change that spoils a valid file in place; offsets refer to the 40-byte
// header.
struct BadFile {
    const char* name;
    std::function<void(Bytes&)> spoil;
};

void PrintTo(const BadFile& b, std::ostream* os)
{
    *os << b.name;
}

class BmpBadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BmpBadFiles, AreRefusedWithAnEmptyStore)
{
    // Cases whose name contains "Rle" start from an 8-bit RLE file and the others from an
    // uncompressed 8-bit one, so each spoil meets the kind of file it targets.
    const bool rle = std::string(GetParam().name).find("Rle") != std::string::npos;
    Bytes file = MakeBmp(rle ? Layout{"", 8, 1, 40, false, {}} : Layout{"", 8, 0, 40, false, {}});
    GetParam().spoil(file);
    PixelStore store;
    store.Allocate(2, 2);  // a previous picture must not survive a failed decode
    EXPECT_FALSE(DecodeBmp(file.data(), file.size(), store));
    // A failed decode must also clear the 2 × 2 store allocated above, not just return false.
    EXPECT_TRUE(store.IsEmpty());
    EXPECT_EQ(store.width, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BmpReader, BmpBadFiles,
    ::testing::Values(
        BadFile{"Empty", [](Bytes& f) { f.clear(); }},
        BadFile{"WrongSignature", [](Bytes& f) { f[0] = 'P'; }},
        BadFile{"OnlyTheFileHeader", [](Bytes& f) { f.resize(16); }},
        BadFile{"ZeroWidth", [](Bytes& f) { Put32(f, 18, 0); }},
        BadFile{"NegativeWidth", [](Bytes& f) { Put32(f, 18, static_cast<std::uint32_t>(-5)); }},
        BadFile{"ZeroHeight", [](Bytes& f) { Put32(f, 22, 0); }},
        BadFile{"HeightIntMin", [](Bytes& f) { Put32(f, 22, 0x80000000u); }},
        BadFile{"HugeWidthAboveTheCap", [](Bytes& f) { Put32(f, 18, 0x7FFFFFFF); }},
        BadFile{"SizesWhoseProductIsAboveTheCap",
                [](Bytes& f) {
                    // 20000 × 20000 is 400,000,000 pixels. Each size is far below the 0x7FFFFFFF
                    // of the case before; only the product is meant to exceed the cap.
                    Put32(f, 18, 20000);
                    Put32(f, 22, 20000);
                }},
        BadFile{"PixelsClaimedBeyondTheFile", [](Bytes& f) { Put32(f, 22, 3000); }},
        BadFile{"PixelOffsetBeyondTheFile", [](Bytes& f) { Put32(f, 10, 0x7FFFFF30); }},
        BadFile{"TruncatedPixels", [](Bytes& f) { f.erase(f.end() - 3, f.end()); }},
        BadFile{"TwoPlanes", [](Bytes& f) { Put16(f, 26, 2); }},
        BadFile{"SevenBits", [](Bytes& f) { Put16(f, 28, 7); }},
        BadFile{"UnknownHeaderSize", [](Bytes& f) { Put32(f, 14, 41); }},
        BadFile{"EmbeddedJpeg", [](Bytes& f) { Put32(f, 30, 4); }},
        BadFile{"BitFieldsOnEightBits", [](Bytes& f) { Put32(f, 30, 3); }},
        BadFile{"PaletteBeyondTheFile", [](Bytes& f) { f.resize(60); }},
        BadFile{"RleTopDown", [](Bytes& f) { Put32(f, 22, static_cast<std::uint32_t>(-kHeight)); }},
        BadFile{"RleWithoutEndOfBitmap", [](Bytes& f) { f.erase(f.end() - 4, f.end()); }},
        BadFile{"RleLiteralPastTheEnd",
                [](Bytes& f) {
                    // Erasing four bytes drops the last row's end of line and the end of bitmap.
                    // Then 0 200 opens a literal group of 200 indices with no bytes behind it.
                    f.erase(f.end() - 4, f.end());
                    f.push_back(0);
                    f.push_back(200);
                }},
        BadFile{"RleDeltaCutShort",
                [](Bytes& f) {
                    // 0 2 announces a delta, but only one of its two offset bytes follows before
                    // the data ends.
                    f.erase(f.end() - 4, f.end());
                    f.push_back(0);
                    f.push_back(2);
                    f.push_back(1);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A palette whose colour count is larger than the bit count allows reads only what it needs.
TEST(BmpReader, OversizedColourCountIsClamped)
{
    // Field 46 is the colours-used count of the 40-byte header. The 4-bit file has 16 palette
    // entries, and pixel (1,0) is index 1, white, which must still decode.
    Bytes file = MakeBmp({"", 4, 0, 40, false, {}});
    Put32(file, 46, 0xFFFFFFFF);
    PixelStore store;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), store));
    EXPECT_EQ(std::memcmp(store.Row(0) + 3, kColours[1].data(), 3), 0);
}

// A 7 × 4 picture gives 21-byte rows padded to 24, behind 54 bytes of headers. A positive height
// at field 22 means bottom-up, so byte 54 + 1 is the green of row 3, 3 × 60 = 180. An empty store
// must encode to no bytes at all.
TEST(BmpWriter, RoundTripIsExactAndBottomUp)
{
    PixelStore store;
    ASSERT_TRUE(store.Allocate(7, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) {
            std::uint8_t* p = store.Row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x * 30);
            p[1] = static_cast<std::uint8_t>(y * 60);
            p[2] = static_cast<std::uint8_t>(x * y);
        }
    const Bytes file = EncodeBmp(store);
    ASSERT_EQ(file.size(), 54u + 24u * 4);  // 7 pixels = 21 bytes, padded to 24
    EXPECT_EQ(file[28], 24);
    EXPECT_GT(static_cast<std::int32_t>(file[22] | file[23] << 8 | file[24] << 16 | file[25] << 24),
              0);
    // The first stored row is the bottom one.
    EXPECT_EQ(file[54 + 1], 3 * 60);
    PixelStore back;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), back));
    ASSERT_EQ(back.width, 7);
    ASSERT_EQ(back.height, 4);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(std::memcmp(back.Row(y), store.Row(y), 21), 0) << y;
    EXPECT_TRUE(EncodeBmp(PixelStore{}).empty());
}

}  // namespace
