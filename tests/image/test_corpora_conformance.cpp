// Conformance over the shared third-party corpora (../shared/corpora, beside the project): every
// unusual or broken file loads or fails cleanly as the manifest says, BMP Suite files decode to
// their reference renderings, EXIF orientations match exiftool's reading, orientation 6 and 8
// photos come out upright, and the real camera files' makes match the EXIF dump of their source.
// Skipped, with a message, when the corpora are not there.
#include "image/exif/jpeg_exif_reader.h"
#include "image/picture.h"
#include "picture_fixtures.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

using kivrano::CPicture;
using kivrano::ExifInfo;
using kivrano::JpegExifReader;

namespace {

// The root folder comes from the KIVRANO_CORPORA macro, which must be defined at compile time.
const std::filesystem::path kCorpora = KIVRANO_CORPORA;

// Expands to an unbraced if whose GTEST_SKIP returns from the test, so it belongs at the start of
// a test body, ended by the caller's semicolon.
#define SKIP_WITHOUT(folder)                                            \
    if (!std::filesystem::exists(kCorpora / (folder)))                  \
    GTEST_SKIP() << "corpora folder " << (kCorpora / (folder)).string() \
                 << " does not exist: conformance over the shared corpora was skipped"

// Skips the first line as a header and splits each later line at tabs; empty lines are dropped. A
// missing file gives no rows, and a trailing tab yields no empty last field.
std::vector<std::vector<std::string>> ReadTsv(const std::filesystem::path& path)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        if (!fields.empty())
            rows.push_back(fields);
    }
    return rows;
}

// Files a photo station is expected to open even where the manifest leaves it open: ordinary
// baseline, progressive, grey, CMYK, arithmetic-coded and damaged-metadata JPEGs, the common BMP,
// TIFF and GIF kinds.
const std::set<std::string> kMustLoad = {"jpeg/hopper.jpg",
                                         "jpeg/hopper_gray.jpg",
                                         "jpeg/pil_sample_cmyk.jpg",
                                         "jpeg/pil_sample_rgb.jpg",
                                         "jpeg/testorig.jpg",
                                         "jpeg/testimgint.jpg",
                                         "jpeg/testimgari.jpg",
                                         "jpeg/hopper_16bit_qtables.jpg",
                                         "jpeg/app13-multiple.jpg",
                                         "jpeg/icc_profile_big.jpg",
                                         "jpeg/photoshop-200dpi.jpg",
                                         "jpeg/invalid-exif.jpg",
                                         "jpeg/multiple_exif.jpg",
                                         "jpeg/jpeg_ff00_header.jpg",
                                         "jpeg/icc-after-SOF.jpg",
                                         "jpeg/hopper_orientation_6.jpg",
                                         "jpeg/orientation_rectangle.jpg",
                                         "jpeg/exif-ifd-offset.jpg",
                                         "jpeg/frozenpond.mpo",
                                         "jpeg/hopper_bad_exif.jpg",
                                         "bmp/hopper.bmp",
                                         "bmp/hopper_rle8.bmp",
                                         "bmp/hopper_rle8_grayscale.bmp",
                                         "bmp/vgl_6434_0018a.bmp",
                                         "bmp/shira_bird8.bmp",
                                         "bmp/rgb32bf-abgr.bmp",
                                         "bmp/rgb32bf-rgba.bmp",
                                         "tiff/hopper.tif",
                                         "tiff/hopper_lzw.tif",
                                         "tiff/hopper_g4.tif",
                                         "tiff/16bit.cropped.tif",
                                         "tiff/hopper_gray_4bpp.tif",
                                         "tiff/multipage.tiff",
                                         "tiff/tiff_adobe_deflate.tif",
                                         "tiff/hopper_bigtiff.tif",
                                         "gif/hopper.gif",
                                         "gif/test.colors.gif",
                                         "gif/chi.gif",
                                         "gif/iss634.gif",
                                         "gif/transparent.gif",
                                         "gif/first_frame_transparency.gif"};

// Cut-short files: a picture that breaks off is a failed load, not a grey-padded photo.
const std::set<std::string> kMustFail = {"jpeg/truncated_jpeg.jpg", "jpeg/truncated.jpg",
                                         "bmp/bmpsuite/b/shortfile.bmp", "bmp/bw_gradient.png"};

enum class Expect { kLoad, kFail, kEither };

// The order of the checks decides the outcome. A must-load key or a note starting "good:" wins
// first. A crash reproducer is kEither even when its note also says "must fail". Only then do the
// fail phrases count.
Expect ExpectationOf(const std::string& key, const std::string& note)
{
    if (kMustLoad.count(key) != 0 || note.rfind("good:", 0) == 0)
        return Expect::kLoad;
    // A fuzzer's crash reproducer must not crash; libtiff reads some of them as small pictures.
    if (note.find("crash reproducer") != std::string::npos)
        return Expect::kEither;
    if (kMustFail.count(key) != 0 || note.find("must fail") != std::string::npos ||
        note.find("must be refused") != std::string::npos ||
        note.find("must reject") != std::string::npos)
        return Expect::kFail;
    return Expect::kEither;
}

// Each manifest row needs at least four columns. Column 0 and column 2 form the path key, and
// column 3 is the note. Loaded pictures must stay within kMaxPicturePixels; failed ones must leave
// the picture empty.
TEST(CorporaConformance, UnusualImagesLoadOrFailAsTheManifestSays)
{
    SKIP_WITHOUT("unusual-images");
    const auto rows = ReadTsv(kCorpora / "unusual-images" / "manifest.tsv");
    ASSERT_GT(rows.size(), 100u);
    int loaded = 0, failed = 0;
    for (const auto& row : rows) {
        ASSERT_GE(row.size(), 4u);
        const std::string key = row[0] + "/" + row[2];
        const std::filesystem::path path = kCorpora / "unusual-images" / key;
        ASSERT_TRUE(std::filesystem::exists(path)) << key;
        const Expect expect = ExpectationOf(key, row[3]);
        CPicture picture;
        // Load returns 0 on success. A kFail file must return exactly 1, not just any non-zero
        // value.
        const int result = picture.Load(path.string(), 0, true);
        if (result == 0) {
            ++loaded;
            EXPECT_GT(picture.Width(), 0) << key;
            EXPECT_GT(picture.Height(), 0) << key;
            // The product is taken in 64 bits so that a huge width times height cannot overflow
            // int before the comparison.
            EXPECT_LE(static_cast<std::int64_t>(picture.Width()) * picture.Height(),
                      kivrano::kMaxPicturePixels);
        } else {
            ++failed;
            EXPECT_TRUE(picture.IsEmpty()) << key;
        }
        if (expect == Expect::kLoad) {
            EXPECT_EQ(result, 0) << key << " should load: " << row[3];
        }
        if (expect == Expect::kFail) {
            EXPECT_EQ(result, 1) << key << " should fail: " << row[3];
        }
        // The header reader meets every file too.
        ExifInfo info;
        // The info is zeroed before reading, so orientation stays 0 when no tag is found; this is
        // why the accepted range starts at 0.
        std::memset(&info, 0, sizeof info);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        // The header reader runs on every file, BMPs, GIFs and broken files included, and must
        // still leave orientation within 0..8.
        JpegExifReader(&info).ReadSections(file);
        std::fclose(file);
        EXPECT_GE(info.orientation, 0);
        EXPECT_LE(info.orientation, 8);
    }
    // These floors keep an empty manifest, or a loader that fails everything, from passing
    // unnoticed.
    EXPECT_GT(loaded, 60);
    EXPECT_GT(failed, 5);
}

// Good BMP Suite files against the suite's reference renderings.
TEST(CorporaConformance, BmpSuiteGoodFilesMatchTheirReferences)
{
    SKIP_WITHOUT("unusual-images/bmp/bmpsuite/reference-png");
    const std::filesystem::path suite = kCorpora / "unusual-images" / "bmp" / "bmpsuite";
    int compared = 0;
    // Only the good files in "g" are checked, and only those that have a reference rendering of
    // the same stem.
    for (const auto& entry : std::filesystem::directory_iterator(suite / "g")) {
        const std::filesystem::path reference =
            suite / "reference-png" / (entry.path().stem().string() + ".png");
        if (!std::filesystem::exists(reference))
            continue;
        QImage expected(QString::fromStdString(reference.string()));
        ASSERT_FALSE(expected.isNull()) << reference;
        // Converting to RGB32 lets pixel() return a QRgb whatever format the reference PNG was
        // stored in.
        expected = expected.convertToFormat(QImage::Format_RGB32);
        CPicture picture;
        ASSERT_EQ(picture.Load(entry.path().string()), 0) << entry.path();
        ASSERT_EQ(picture.Width(), expected.width()) << entry.path();
        ASSERT_EQ(picture.Height(), expected.height()) << entry.path();
        int worst = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const QRgb want = expected.pixel(x, y);
                // The picture's bytes are blue, green, red, so indices 2, 1 and 0 are compared
                // with red, green and blue. The worst channel difference in the file must stay
                // within 4.
                const std::uint8_t* got = picture.PixelAddress(x, y);
                worst = std::max({worst, std::abs(got[2] - qRed(want)),
                                  std::abs(got[1] - qGreen(want)), std::abs(got[0] - qBlue(want))});
            }
        EXPECT_LE(worst, 4) << entry.path();
        ++compared;
    }
    // Requiring at least ten comparisons keeps a misnamed or empty folder from passing.
    EXPECT_GE(compared, 10);
}

TEST(CorporaConformance, ExifOrientationMatchesExiftool)
{
    SKIP_WITHOUT("unusual-images");
    int checked = 0;
    // Each row must have exactly two columns, a path and an orientation number; std::stoi throws
    // on a non-number.
    for (const auto& row : ReadTsv(kCorpora / "unusual-images" / "expected-orientation.tsv")) {
        ASSERT_EQ(row.size(), 2u);
        if (row[0].rfind("jpeg/", 0) != 0)
            continue;  // the TIFF-tag set: the loader reads orientation from JPEG EXIF only
        std::FILE* file = std::fopen((kCorpora / "unusual-images" / row[0]).c_str(), "rb");
        ASSERT_NE(file, nullptr) << row[0];
        ExifInfo info;
        std::memset(&info, 0, sizeof info);
        JpegExifReader(&info).ReadSections(file);
        std::fclose(file);
        EXPECT_EQ(info.orientation, std::stoi(row[1])) << row[0];
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

// A real camera file whose thumbnail directory says "turned" (8) while the photo itself is
// upright (1): the photo's own orientation and make are the ones read.
TEST(CorporaConformance, ThumbnailOrientationLeavesThePhotoUpright)
{
    SKIP_WITHOUT("exif-jpeg/exif-py");
    const std::filesystem::path path =
        kCorpora / "exif-jpeg" / "exif-py" / "jpg" / "Panasonic_DMC-FZ30.jpg";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ExifInfo info;
    std::memset(&info, 0, sizeof info);
    JpegExifReader reader(&info);
    // ReadSections must report success on this file, not only fill in the fields.
    EXPECT_TRUE(reader.ReadSections(file));
    std::fclose(file);
    EXPECT_EQ(info.orientation, 1);
    EXPECT_STREQ(info.cameraMake, "Panasonic");
    EXPECT_GT(info.thumbnailSize, 0);
}

// Averages the absolute difference over every byte of both pictures: 0 for equal pictures, 255 for
// black against white. Rows are read as three bytes per pixel from PixelAddress(0, y), so both
// pictures must be the same size, which the caller asserts first.
double MeanDifference(const CPicture& a, const CPicture& b)
{
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width() * 3; ++x)
            sum += std::abs(a.PixelAddress(0, y)[x] - b.PixelAddress(0, y)[x]);
    return sum / (3.0 * a.Width() * a.Height());
}

// Orientation 6 and 8 photos come out upright: like the orientation 1 file of the same picture,
// and unlike it turned upside down.
TEST(CorporaConformance, OrientationSixAndEightComeOutUpright)
{
    SKIP_WITHOUT("exif-jpeg/recurser-orientation");
    const std::filesystem::path folder = kCorpora / "exif-jpeg" / "recurser-orientation";
    for (const char* kind : {"Landscape", "Portrait"}) {
        CPicture reference;
        ASSERT_EQ(
            reference.LoadScaled((folder / (std::string(kind) + "_1.jpg")).string(), 300, 0, true),
            0);
        // A reader that turns 6 the way 8 should be turned lands half a turn off, which is exactly
        // this copy, so it must come out far from it.
        CPicture upsideDown;
        upsideDown.CopyFrom(reference);
        upsideDown.RotateQuarter(2);
        for (int n : {6, 8}) {
            const std::string name = std::string(kind) + "_" + std::to_string(n) + ".jpg";
            CPicture picture;
            ASSERT_EQ(picture.LoadScaled((folder / name).string(), 300, 0, true), 0) << name;
            // Matching the reference's width and height shows the quarter turn took place on the
            // non-square photos.
            ASSERT_EQ(picture.Width(), reference.Width()) << name;
            ASSERT_EQ(picture.Height(), reference.Height()) << name;
            EXPECT_LT(MeanDifference(picture, reference), 12.0) << name;
            EXPECT_GT(MeanDifference(picture, upsideDown), 30.0) << name;
        }
    }
}

// Every camera file loads or fails cleanly; the camera make read from EXIF is the one the files'
// source lists in its dump.
TEST(CorporaConformance, CameraFilesLoadAndTheirMakesMatchTheDump)
{
    SKIP_WITHOUT("exif-jpeg/exif-py");
    const std::filesystem::path root = kCorpora / "exif-jpeg" / "exif-py";
    // Each "Opening:" line names the current file. The first Make line after it is kept, and later
    // Make lines for the same file are ignored.
    std::map<std::string, std::string> makes;
    {
        std::ifstream dump(root / "dump.txt");
        std::string line, current;
        const std::string opening = "Opening: tests/resources/", makeKey = "Image Make (ASCII): ";
        while (std::getline(dump, line)) {
            if (line.rfind(opening, 0) == 0)
                current = line.substr(opening.size());
            else if (line.rfind(makeKey, 0) == 0 && !current.empty() && makes.count(current) == 0)
                makes[current] = line.substr(makeKey.size());
        }
    }
    int files = 0, loaded = 0, makesCompared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "jpg")) {
        if (!entry.is_regular_file())
            continue;
        std::string ext = entry.path().extension().string();
        // Lowercasing lets ".JPG" and ".JPEG" files count too.
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext != ".jpg" && ext != ".jpeg")
            continue;
        ++files;
        CPicture picture;
        if (picture.LoadScaled(entry.path().string(), 64, 0, true) == 0)
            ++loaded;
        else
            EXPECT_TRUE(picture.IsEmpty()) << entry.path();
        // The key is the path relative to root, beginning "jpg/", which matches the dump's path
        // after its prefix.
        const std::string key = std::filesystem::relative(entry.path(), root).string();
        const auto make = makes.find(key);
        if (make == makes.end())
            continue;
        ExifInfo info;
        std::memset(&info, 0, sizeof info);
        std::FILE* file = std::fopen(entry.path().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        JpegExifReader reader(&info);
        reader.ReadSections(file);
        std::fclose(file);
        // A first directory offset outside 8..16 is refused as suspicious: no make then.
        std::string expected =
            std::strcmp(reader.LastError(), "Suspicious offset of first IFD value") == 0
                ? std::string()
                : make->second.substr(0, 31);
        // Trailing spaces are trimmed on both sides. An all-space string gives npos + 1, which
        // wraps to 0, leaving it empty.
        expected.erase(expected.find_last_not_of(' ') + 1);
        std::string got = info.cameraMake;
        got.erase(got.find_last_not_of(' ') + 1);
        EXPECT_EQ(got, expected) << key;
        ++makesCompared;
    }
    // With 60 files, "more than 9/10" means at least 55 must load.
    EXPECT_GT(files, 50);
    EXPECT_GT(loaded, files * 9 / 10);
    EXPECT_GT(makesCompared, 30);
}

}  // namespace
