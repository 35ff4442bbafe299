// Loading and saving pictures: EXIF orientation by name and flag, every codec's colour handling,
// the RAW format and its turns, reduced loading, bad files of every kind, safe saving and
// ProbeFileSize.
#include "image/bitmap_resources.h"
#include "image/codecs/bmp_codec.h"
#include "image/picture.h"
#include "picture_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

using kivrano::CPicture;
using namespace kivrano::test;

namespace {

// ---- EXIF orientation ----

struct OrientationCase {
    // The case name is used for the test name and for PrintTo.
    const char* name;
    // The extension decides whether the tag is used at all: .jpg, .jpeg and .JPEG are honoured,
    // .jpe is not.
    const char* fileName;
    int orientation;  // written with exiftool; 0 writes none
    // exifFlag and quarterTurns are passed straight to Load as its last two arguments.
    bool exifFlag;
    int quarterTurns;
    const char* redSide;  // where the source's left (red) half ends up
};

// With this overload, gtest prints the case name when it reports a parameter, instead of the
// struct's raw bytes.
void PrintTo(const OrientationCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoadOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(LoadOrientation, TurnsByFlagNameAndTag)
{
    const OrientationCase& c = GetParam();
    TempFolder folder;
    const std::string path = (folder / c.fileName);
    // The picture is saved under .jpg and then renamed, so Save always sees the same extension and
    // only the loaded name varies from case to case.
    ASSERT_EQ(HalvesPicture(40, 20).Save(folder / "source.jpg"), 0);
    std::filesystem::rename((folder / "source.jpg"), path);
    if (c.orientation != 0) {
        // -n makes exiftool write the number itself as the Orientation value.
        ASSERT_TRUE(RunQuietly("exiftool -q -overwrite_original -n -Orientation=" +
                               std::to_string(c.orientation) + " '" + path + "'"))
            << "exiftool (libimage-exiftool-perl) is needed for this fixture";
    }
    CPicture picture;
    ASSERT_EQ(picture.Load(path, c.quarterTurns, c.exifFlag), 0);
    const std::string side = c.redSide;
    // When the red half ends up left or right, the picture stays 40 x 20; when it ends up top or
    // bottom, it has turned to 20 x 40.
    const bool upright = side == "left" || side == "right";
    ASSERT_EQ(picture.Width(), upright ? 40 : 20);
    ASSERT_EQ(picture.Height(), upright ? 20 : 40);
    const int w = picture.Width(), h = picture.Height();
    // Both pixels are taken on the middle row or column: near lies two pixels in from the red
    // side's edge, and far lies two pixels in from the opposite edge.
    const std::uint32_t near = side == "left"    ? picture.GetPixel(2, h / 2)
                               : side == "right" ? picture.GetPixel(w - 3, h / 2)
                               : side == "top"   ? picture.GetPixel(w / 2, 2)
                                                 : picture.GetPixel(w / 2, h - 3);
    const std::uint32_t far = side == "left"    ? picture.GetPixel(w - 3, h / 2)
                              : side == "right" ? picture.GetPixel(2, h / 2)
                              : side == "top"   ? picture.GetPixel(w / 2, h - 3)
                                                : picture.GetPixel(w / 2, 2);
    EXPECT_TRUE(IsReddish(near)) << std::hex << near;
    EXPECT_TRUE(IsBluish(far)) << std::hex << far;
}

INSTANTIATE_TEST_SUITE_P(
    PictureLoad, LoadOrientation,
    ::testing::Values(
        OrientationCase{"Six", "photo.jpg", 6, true, 0, "top"},
        OrientationCase{"SixOnUpperCaseJPEG", "photo.JPEG", 6, true, 0, "top"},
        OrientationCase{"EightOnJpeg", "photo.jpeg", 8, true, 0, "bottom"},
        OrientationCase{"ThreeDoesNotTurn", "photo.jpg", 3, true, 0, "left"},
        OrientationCase{"SixWithoutTheFlag", "photo.jpg", 6, false, 0, "left"},
        OrientationCase{"SixPlusOneQuarterTurn", "photo.jpg", 6, true, 1, "right"},
        OrientationCase{"EightCancelsOneQuarterTurn", "photo.jpg", 8, true, 1, "left"},
        OrientationCase{"SixOnAnotherNameIsIgnored", "photo.jpe", 6, true, 0, "left"},
        OrientationCase{"NoExifThreeQuarterTurns", "photo.jpg", 0, true, 3, "bottom"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- colour handling of the codecs ----

TEST(PictureLoad, GreyJpegBecomesEqualChannels)
{
    // A one-component JPEG must load with all three bytes of each pixel equal. The checks at
    // columns 0 and 15 show that the fixture's levels rise from dark on the left to light on the
    // right.
    TempFolder folder;
    ASSERT_TRUE(WriteJpegWithComponents((folder / "grey.jpg"), 16, 8, 1));
    CPicture picture;
    ASSERT_EQ(picture.Load(folder / "grey.jpg"), 0);
    ASSERT_EQ(picture.Width(), 16);
    for (int x = 0; x < 16; ++x) {
        const std::uint8_t* p = picture.PixelAddress(x, 4);
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
    }
    EXPECT_LT(picture.PixelAddress(0, 4)[0], 20);
    EXPECT_GT(picture.PixelAddress(15, 4)[0], 220);
}

// PixelAddress bytes come in blue, green, red order, so byte 2 is red. The fixture's CMYK data
// must come out cyan near the left and close to white near the right, with the three bytes summing
// above 690.
TEST(PictureLoad, AdobeCmykJpegBecomesRgb)
{
    TempFolder folder;
    ASSERT_TRUE(WriteJpegWithComponents((folder / "cmyk.jpg"), 16, 8, 4));
    CPicture picture;
    ASSERT_EQ(picture.Load(folder / "cmyk.jpg"), 0);
    const std::uint8_t* cyan = picture.PixelAddress(2, 4);
    const std::uint8_t* white = picture.PixelAddress(13, 4);
    EXPECT_LT(cyan[2], 40);   // no red
    EXPECT_GT(cyan[1], 215);  // full green and blue
    EXPECT_GT(cyan[0], 215);
    EXPECT_GT(white[0] + white[1] + white[2], 3 * 230);
}

// The fields are the case name, a shell command that writes the file, and the file name, whose
// extension selects the codec.
struct MagickCase {
    const char* name;
    const char* command;  // makes "$F" from a red left and a blue right half, 6 x 4
    const char* file;
};

void PrintTo(const MagickCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoadOtherFormats : public ::testing::TestWithParam<MagickCase> {};

TEST_P(LoadOtherFormats, KeepColoursAndSize)
{
    TempFolder folder;
    const std::string path = (folder / GetParam().file);
    std::string command = GetParam().command;
    // Only the first "$F" is replaced, with the quoted path.
    command.replace(command.find("$F"), 2, "'" + path + "'");
    ASSERT_TRUE(RunQuietly(command)) << "ImageMagick is needed for this fixture: " << command;
    CPicture picture;
    ASSERT_EQ(picture.Load(path), 0);
    ASSERT_EQ(picture.Width(), 6);
    ASSERT_EQ(picture.Height(), 4);
    EXPECT_TRUE(IsReddish(picture.GetPixel(0, 0))) << std::hex << picture.GetPixel(0, 0);
    EXPECT_TRUE(IsBluish(picture.GetPixel(5, 3))) << std::hex << picture.GetPixel(5, 3);
}

// Each command appends a 3 x 4 red block and a 3 x 4 blue block, giving 6 x 4. Red must come back
// at (0, 0) and blue at (5, 3) whatever the palette, bit depth, alpha channel or compression.
INSTANTIATE_TEST_SUITE_P(
    PictureLoad, LoadOtherFormats,
    ::testing::Values(
        MagickCase{"PaletteGif", "convert -size 3x4 xc:red xc:blue +append $F", "a.gif"},
        MagickCase{"Tiff16Bit", "convert -size 3x4 xc:red xc:blue +append -depth 16 $F", "a.tif"},
        MagickCase{"TiffWithAlpha",
                   "convert -size 3x4 xc:red xc:blue +append -alpha on -depth 8 $F", "a.tiff"},
        MagickCase{"TiffLzw", "convert -size 3x4 xc:red xc:blue +append -compress lzw $F", "a.tif"},
        MagickCase{"Bmp8BitPalette",
                   "convert -size 3x4 xc:red xc:blue +append -type palette BMP3:$F", "a.bmp"},
        MagickCase{"Bmp32Bit",
                   "convert -size 3x4 xc:red xc:blue +append -alpha on -define bmp:format=bmp4 $F",
                   "a.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the RAW format ----

TEST(PictureLoad, RawSwapsRedAndBlueAndTurnsLikeRotateQuarter)
{
    TempFolder folder;
    std::vector<std::uint8_t> rgb;
    // Six pixels for a 3 x 2 picture, three bytes each, in the file's red, green, blue order.
    for (int i = 0; i < 3 * 2; ++i) {
        rgb.push_back(static_cast<std::uint8_t>(10 * i));   // red
        rgb.push_back(static_cast<std::uint8_t>(100 + i));  // green
        rgb.push_back(static_cast<std::uint8_t>(200 + i));  // blue
    }
    WriteBytes((folder / "p.raw"), RawFile(3, 2, rgb));
    CPicture plain;
    ASSERT_EQ(plain.Load(folder / "p.raw"), 0);
    ASSERT_EQ(plain.Width(), 3);
    ASSERT_EQ(plain.Height(), 2);
    // Pixel (1, 1) is file pixel 4: red 40, green 104, blue 204.
    EXPECT_EQ(plain.GetPixel(1, 1), 0xCC6828u);
    // 0xCC6828 puts the file's blue 204 in the top byte and its red 40 in the bottom byte. Loading
    // the upper-case name with 1 to 3 quarter turns must give exactly a plain load followed by
    // RotateQuarter.
    WriteBytes((folder / "p.RAW"), RawFile(3, 2, rgb));  // the extension is matched in any case
    for (int q = 1; q < 4; ++q) {
        CPicture turned, expected;
        ASSERT_EQ(turned.Load((folder / "p.RAW"), q), 0);
        expected.CopyFrom(plain);
        expected.RotateQuarter(q);
        EXPECT_TRUE(SameStore(turned, expected)) << q;
    }
}

TEST(PictureLoad, LoadScaledRawEqualsLoadThenTurnAndResample)
{
    TempFolder folder;
    std::vector<std::uint8_t> rgb;
    // The uint8_t casts wrap the values, e.g. i * 7 is taken modulo 256, so the pixels cover the
    // whole byte range.
    for (int i = 0; i < 37 * 23; ++i) {
        rgb.push_back(static_cast<std::uint8_t>(i * 7));
        rgb.push_back(static_cast<std::uint8_t>(i * 13));
        rgb.push_back(static_cast<std::uint8_t>(i / 5));
    }
    WriteBytes((folder / "p.raw"), RawFile(37, 23, rgb));
    // For every turn count, LoadScaled must give the same stored bytes as Load followed by
    // TurnAndResample, with a long side of exactly 11.
    for (int q = 0; q < 4; ++q) {
        CPicture scaled, expected;
        ASSERT_EQ(scaled.LoadScaled((folder / "p.raw"), 11, q), 0);
        ASSERT_EQ(expected.Load(folder / "p.raw"), 0);
        expected.TurnAndResample(q, 11);
        EXPECT_EQ(std::max(scaled.Width(), scaled.Height()), 11);
        EXPECT_TRUE(SameStore(scaled, expected)) << q;
    }
}

// The file is 80 x 40 with tag 6. With the EXIF flag set, LoadScaled turns it once and fits the
// long side to 20, giving 10 x 20. The expected picture is loaded without the EXIF turn and gets
// that turn through TurnAndResample(1, 20).
TEST(PictureLoad, LoadScaledJpegTurnsWithExifInOnePass)
{
    TempFolder folder;
    const std::string path = folder / "p.jpg";
    ASSERT_EQ(HalvesPicture(80, 40).Save(path), 0);
    ASSERT_TRUE(RunQuietly("exiftool -q -overwrite_original -n -Orientation=6 '" + path + "'"));
    CPicture scaled, expected;
    ASSERT_EQ(scaled.LoadScaled(path, 20, 0, true), 0);
    ASSERT_EQ(expected.Load(path), 0);
    expected.TurnAndResample(1, 20);
    EXPECT_EQ(scaled.Width(), 10);
    EXPECT_EQ(scaled.Height(), 20);
    EXPECT_TRUE(SameStore(scaled, expected));
    CPicture plain;
    // The width stays 80: with a long side of 0 nothing is scaled, and the default arguments do
    // not apply the tag.
    ASSERT_EQ(plain.LoadScaled(path, 0), 0);  // long side below 1: plain Load
    EXPECT_EQ(plain.Width(), 80);
}

// ---- reduced loading for thumbnails ----

TEST(PictureLoad, LoadReducedDecodesSmallerAndReportsTheUprightPhotoSize)
{
    // The photo is 800 x 600 with tag 6, so its upright size is always reported as 600 x 800. The
    // expected sizes match taking the smallest scale among 1/2, 1/4 and 1/8 that keeps the long
    // side at least minLongSide, else full size. For example 360 gives 400 (1/2, since 1/4 would
    // give 200), 100 gives exactly 100 (1/8), and 900 gives the full 800.
    TempFolder folder;
    const std::string path = folder / "p.jpg";
    ASSERT_EQ(HalvesPicture(800, 600).Save(path), 0);
    ASSERT_TRUE(RunQuietly("exiftool -q -overwrite_original -n -Orientation=6 '" + path + "'"));
    struct {
        int minLongSide, width, height;
    } cases[] = {{360, 300, 400}, {150, 150, 200}, {100, 75, 100}, {900, 600, 800}};
    for (const auto& c : cases) {
        CPicture picture;
        int photoWidth = 0, photoHeight = 0;
        ASSERT_EQ(picture.LoadReduced(path, c.minLongSide, photoWidth, photoHeight), 0);
        EXPECT_EQ(picture.Width(), c.width) << c.minLongSide;
        EXPECT_EQ(picture.Height(), c.height) << c.minLongSide;
        EXPECT_EQ(photoWidth, 600);
        EXPECT_EQ(photoHeight, 800);
        EXPECT_TRUE(IsReddish(picture.GetPixel(picture.Width() / 2, 2)));  // turned upright
    }
    // A BMP is loaded at full size and reports its own 30 x 10.
    CPicture bmp;
    int w = 0, h = 0;
    ASSERT_EQ(HalvesPicture(30, 10).Save(folder / "p.bmp"), 0);
    ASSERT_EQ(bmp.LoadReduced((folder / "p.bmp"), 360, w, h), 0);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(bmp.LoadReduced((folder / "missing.jpg"), 360, w, h), 1);
    // On failure the reported photo width is reset to 0.
    EXPECT_EQ(w, 0);
}

// ---- bad files ----

struct BadLoad {
    const char* name;
    const char* fileName;
    std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& goodJpeg)>
        make;  // null: no file
    int quarterTurns;
};

void PrintTo(const BadLoad& c, std::ostream* os)
{
    *os << c.name;
}

class LoadBadInput : public ::testing::TestWithParam<BadLoad> {};

// Each case is run through both Load and LoadScaled with the EXIF flag set. The picture starts as
// a 5 x 5 blank, so IsEmpty shows that a failed load drops the earlier content.
TEST_P(LoadBadInput, FailsAndLeavesThePictureEmpty)
{
    const BadLoad& c = GetParam();
    TempFolder folder;
    ASSERT_EQ(HalvesPicture(64, 48).Save(folder / "good.jpg"), 0);
    // The cases corrupt the bytes of a real JPEG, so their headers stay otherwise valid.
    const std::vector<std::uint8_t> good = ReadByteVector(folder / "good.jpg");
    const std::string path = (folder / c.fileName);
    if (c.make)
        WriteBytes(path, c.make(good));
    for (bool scaled : {false, true}) {
        CPicture picture;
        ASSERT_EQ(picture.CreateBlank(5, 5), 0);
        const int result = scaled ? picture.LoadScaled(path, 16, c.quarterTurns, true)
                                  : picture.Load(path, c.quarterTurns, true);
        EXPECT_EQ(result, 1) << (scaled ? "LoadScaled" : "Load");
        EXPECT_TRUE(picture.IsEmpty());
        EXPECT_EQ(picture.Width(), 0);
    }
}

// The search starts past the two start-of-image bytes and stops at the first 0xFF 0xC0 marker. In
// that segment, two length bytes and one precision byte come before the big-endian height and
// width, hence offsets 5 to 8; for example, 65535 becomes 0xFF, 0xFF. Requiring i + 9 < size keeps
// i + 8 inside the vector. If no such marker is found, the bytes are returned unchanged.
std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> jpeg, int width, int height)
{
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    return jpeg;
}

// QuarterTurnsFour and QuarterTurnsNegative load the valid good.jpg, so only the turn count is
// wrong. RawShorterThanItsPixels gives 47 bytes where 4 x 4 x 3 = 48 are needed.
INSTANTIATE_TEST_SUITE_P(
    PictureLoad, LoadBadInput,
    ::testing::Values(
        BadLoad{"MissingFile", "missing.jpg", nullptr, 0},
        BadLoad{"EmptyFile", "empty.jpg", [](const auto&) { return std::vector<std::uint8_t>{}; },
                0},
        BadLoad{"TextFile", "text.jpg",
                [](const auto&) {
                    return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'};
                },
                0},
        BadLoad{"TruncatedJpeg", "cut.jpg",
                [](const auto& g) {
                    // Only the first half of a valid JPEG is kept.
                    return std::vector<std::uint8_t>(g.begin(),
                                                     g.begin() + static_cast<long>(g.size() / 2));
                },
                0},
        BadLoad{"JpegHeaderOnly", "head.jpg",
                [](const auto& g) { return std::vector<std::uint8_t>(g.begin(), g.begin() + 200); },
                0},
        BadLoad{"JpegClaiming65535Squared", "huge.jpg",
                [](const auto& g) { return WithFrameSize(g, 65535, 65535); }, 0},
        BadLoad{"JpegClaimingZeroWidth", "zero.jpg",
                [](const auto& g) { return WithFrameSize(g, 0, 48); }, 0},
        BadLoad{"QuarterTurnsFour", "good.jpg", nullptr, 4},
        BadLoad{"QuarterTurnsNegative", "good.jpg", nullptr, -1},
        BadLoad{"RawShorterThanItsHeader", "short.raw",
                [](const auto&) { return std::vector<std::uint8_t>(20, 1); }, 0},
        BadLoad{"RawShorterThanItsPixels", "pixels.raw",
                [](const auto&) { return RawFile(4, 4, std::vector<std::uint8_t>(47, 9)); }, 0},
        BadLoad{"RawNegativeWidth", "neg.raw",
                [](const auto&) { return RawFile(-4, 4, std::vector<std::uint8_t>(48, 9)); }, 1},
        BadLoad{"RawZeroHeight", "zero.raw", [](const auto&) { return RawFile(4, 0, {}); }, 0},
        BadLoad{"BmpWhoseSizesLie", "lie.bmp",
                [](const auto&) {
                    kivrano::PixelStore s;
                    s.Allocate(4, 4);
                    auto bmp = kivrano::EncodeBmp(s);
                    // Bytes 22 and 23 are the low half of the little-endian height field.
                    bmp[22] = 0xFF;
                    bmp[23] = 0x7F;  // height 32767 rows, only 4 present
                    return bmp;
                },
                0},
        BadLoad{"GifWithZeroWidth", "zero.gif",
                [](const auto&) {
                    // After the GIF89a signature come a logical screen width of 0 and a height of
                    // 1, then three header bytes of zero, then the trailer byte.
                    return std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0,
                                                     0,   1,   0,   0,   0,   0,   0x3B};
                },
                0},
        BadLoad{"TiffHeaderOnly", "bad.tif",
                [](const auto&) {
                    // A little-endian TIFF signature whose first directory offset, 65535, lies
                    // past the end of this 8-byte file.
                    return std::vector<std::uint8_t>{'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0};
                },
                0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- saving ----

TEST(PictureSave, JpegAndBmpRoundTrips)
{
    TempFolder folder;
    CPicture gradient;
    // The low byte grows by 6 per column (up to 216), the middle byte by 12 per row (up to 240),
    // and the top byte is fixed at 0x40, so no channel overflows into the next.
    ASSERT_EQ(gradient.CreateBlank(37, 21, 0), 0);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x)
            gradient.SetPixel(x, y,
                              static_cast<std::uint32_t>(x * 6) |
                                  static_cast<std::uint32_t>(y * 12) << 8 | 0x400000u);
    // BMP must come back byte for byte, under both lower-case and upper-case extensions.
    for (const char* name : {"a.bmp", "b.BMP"}) {
        ASSERT_EQ(gradient.Save((folder / name)), 0);
        CPicture back;
        ASSERT_EQ(back.Load((folder / name)), 0);
        EXPECT_TRUE(SameStore(back, gradient)) << name;
    }
    for (const char* name : {"a.jpg", "b.JPEG"}) {
        ASSERT_EQ(gradient.Save((folder / name)), 0);
        CPicture back;
        ASSERT_EQ(back.Load((folder / name)), 0);
        ASSERT_EQ(back.Width(), 37);
        ASSERT_EQ(back.Height(), 21);
        double error = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 37 * 3; ++x)
                error += std::abs(back.PixelAddress(0, y)[x] - gradient.PixelAddress(0, y)[x]);
        // The mean absolute difference per channel byte must stay below 6.
        EXPECT_LT(error / (37 * 21 * 3), 6.0) << name;  // lossy, but close
    }
    const auto bytes = ReadByteVector(folder / "a.jpg");
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(bytes[1], 0xD8);
}

TEST(PictureSave, FailuresGiveNegativeCodesAndLeaveNoFile)
{
    TempFolder folder;
    const CPicture picture = HalvesPicture(8, 8);
    // A name with no dot, such as "jpg", counts as an unknown extension.
    EXPECT_EQ(picture.Save(folder / "a.png"), CPicture::kSaveUnknownExtension);
    EXPECT_EQ(picture.Save(folder / "jpg"), CPicture::kSaveUnknownExtension);
    EXPECT_EQ(CPicture().Save(folder / "a.jpg"), CPicture::kSaveEmptyPicture);
    EXPECT_EQ(picture.Save(folder / "no/such/folder/a.jpg"), CPicture::kSaveCannotCreate);
    // A folder in the way: the rename fails, the temporary file is removed.
    std::filesystem::create_directory(folder / "taken.jpg");
    EXPECT_EQ(picture.Save(folder / "taken.jpg"), CPicture::kSaveRenameFailed);
    // Only the directory may be left in the folder, so no temporary or partial file survives any
    // of the failures.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"taken.jpg"});
}

// Saving over a file keeps the permissions the shop gave it.
TEST(PictureSave, ReplacingAFileKeepsItsPermissions)
{
    TempFolder folder;
    for (const char* name : {"p.jpg", "p.bmp"}) {
        const std::string path = (folder / name);
        ASSERT_EQ(HalvesPicture(8, 8).Save(path), 0);
        // Mode 0640 is set on the existing file and must still be there after the second Save
        // replaces it, for both formats.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read);
        ASSERT_EQ(HalvesPicture(16, 4).Save(path), 0);
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read)
            << name;
    }
}

TEST(PictureSave, ReplacingAFileSwapsItWhole)
{
    TempFolder folder;
    const std::string path = folder / "a.bmp";
    ASSERT_EQ(HalvesPicture(8, 8).Save(path), 0);
    ASSERT_EQ(HalvesPicture(16, 4).Save(path), 0);
    CPicture back;
    ASSERT_EQ(back.Load(path), 0);
    EXPECT_EQ(back.Width(), 16);
    // 16 pixels times 3 bytes is 48 bytes per row, already a multiple of 4, so the file is 54 + 48
    // * 4 = 246 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 54u + 48u * 4);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);
}

// ---- ProbeFileSize ----

TEST(PictureProbe, SizesByExtension)
{
    // Each name is probed without loading the picture; results are checked by extension and
    // content.
    TempFolder folder;
    WriteBytes((folder / "header.raw"), RawFile(300, 200, {}));  // only the header is read
    ASSERT_EQ(HalvesPicture(30, 20).Save(folder / "a.jpg"), 0);
    std::filesystem::copy_file((folder / "a.jpg"), (folder / "b.JPEG"));
    ASSERT_EQ(HalvesPicture(7, 5).Save(folder / "a.bmp"), 0);
    auto topDown = ReadByteVector(folder / "a.bmp");
    // Bytes 22 to 25 become 0xFFFFFFFB, which is -5 in little-endian, and the probe reports the
    // stored -5 as it is.
    topDown[22] = 0xFB;
    topDown[23] = topDown[24] = topDown[25] = 0xFF;  // height -5
    WriteBytes((folder / "down.bmp"), topDown);
    // 40 bytes cut the header short, even though the height field at bytes 22 to 25 is still
    // inside them; the probe gives 0 x 0.
    WriteBytes((folder / "short.bmp"),
               std::vector<std::uint8_t>(topDown.begin(), topDown.begin() + 40));
    ASSERT_TRUE(RunQuietly("convert -size 9x9 xc:red '" + (folder / "a.gif") + "'"));
    struct {
        const char* name;
        int width, height;
    } cases[] = {{"header.raw", 300, 200}, {"a.jpg", 30, 20},     {"b.JPEG", 30, 20},
                 {"a.bmp", 7, 5},          {"down.bmp", 7, -5},   {"short.bmp", 0, 0},
                 {"a.gif", 0, 0},          {"missing.jpg", 0, 0}, {"jpg", 0, 0}};
    for (const auto& c : cases) {
        const CPicture::Size size = CPicture::ProbeFileSize((folder / c.name));
        EXPECT_EQ(size.width, c.width) << c.name;
        EXPECT_EQ(size.height, c.height) << c.name;
    }
}

// ---- bitmap resources ----

std::vector<std::uint8_t> resourceBmp;

// The installed source returns the BMP for id 30180 and an empty span for any other id.
std::span<const std::uint8_t> TestResources(int id)
{
    if (id == 30180)
        return resourceBmp;
    return {};
}

// Every check here is an EXPECT, so the previous source is always restored at the end, even when a
// check fails.
TEST(PictureResource, LoadsFromTheInstalledSource)
{
    resourceBmp = kivrano::EncodeBmp(HalvesPicture(6, 3).Store());
    const auto previous = kivrano::SetBitmapResourceSource(&TestResources);
    CPicture picture;
    EXPECT_EQ(picture.LoadResource(30180), 0);
    EXPECT_TRUE(SameStore(picture, HalvesPicture(6, 3)));
    // An unknown id fails and empties the picture that the previous call had just loaded.
    EXPECT_EQ(picture.LoadResource(30181), 1);
    EXPECT_TRUE(picture.IsEmpty());
    // A buffer that starts with the BMP signature but holds only four bytes must also fail.
    resourceBmp = {'B', 'M', 1, 2};
    EXPECT_EQ(picture.LoadResource(30180), 1);
    kivrano::SetBitmapResourceSource(previous);
}

}  // namespace
