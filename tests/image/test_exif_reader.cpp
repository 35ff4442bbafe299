// The JPEG section walk and EXIF interpretation on hand-made header streams: the error texts,
// the section table limits, the directory quirks and every conversion the loader relies on, plus
// hostile blocks (offsets outside the section, loops) that must end cleanly.
#include "exif_builder.h"
#include "image/exif/jpeg_exif_reader.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using kivrano::ExifInfo;
using kivrano::JpegExifReader;
using kivrano::test::Bytes;
using kivrano::test::ExifBuilder;
using kivrano::test::ExifDirectory;
using kivrano::test::ExifTag;

namespace {

// Marker codes for the APP0, APP1 and comment sections, given to ExifBuilder::Jpeg as the type of
// each section it writes.
constexpr int kApp0 = 0xE0, kApp1 = 0xE1, kComment = 0xFE;

// Wraps the directories in a TIFF block (little-endian when motorola is false, big-endian when
// true), prefixes the EXIF header and puts the result in a single APP1 section. firstOffset is
// written into the TIFF header as the first directory's position; the default 8 is right after the
// 8-byte header.
Bytes ExifJpeg(bool motorola, const std::vector<ExifDirectory>& dirs, std::uint32_t firstOffset = 8)
{
    const ExifBuilder b(motorola);
    return ExifBuilder::Jpeg({{kApp1, ExifBuilder::ExifPayload(b.Tiff(dirs, firstOffset))}});
}

// One read captured by value: the return of ReadSections, the last error text and the filled
// record. This lets the table test compare all three after the reader has been destroyed.
struct ReadResult {
    bool result = false;
    std::string error;
    ExifInfo info{};
};

// Zeroes the record before the reader fills it, so any field the stream never sets compares as 0
// or as an empty string. This is why cases without an orientation tag expect orientation 0 and an
// empty make.
ReadResult Read(const Bytes& bytes)
{
    ReadResult r;
    std::memset(&r.info, 0, sizeof r.info);
    JpegExifReader reader(&r.info);
    r.result = reader.ReadSections(bytes.data(), bytes.size());
    r.error = reader.LastError();
    // Tests that need the thumbnail bytes read them from a reader that is still alive, as in
    // ThumbnailPointerAddressesTheThumbnailBytes.
    r.info.thumbnailPointer = nullptr;  // points into the reader, which is gone
    return r;
}

// make builds the stream only when the test runs. result, error and orientation are compared for
// every case; check is nullptr unless other fields need checking.
struct ReaderCase {
    const char* name;
    std::function<Bytes()> make;
    bool result;
    const char* error;
    int orientation;
    std::function<void(const ExifInfo&)> check;
};

// Shared builders for the table lambdas. Each tag is built with the builder whose byte order
// matches the flag given to ExifJpeg.
const ExifBuilder intel(false), motorola(true);

// The table of reader cases. It is long because it is data: one entry per file layout, kept in
// one list so that the cases read side by side.
std::vector<ReaderCase> ReaderCases()
{
    // Each entry gives a name, a stream, the expected return, the error text ("" for none), the
    // orientation and an optional field check.
    return {
        {"NotAJpeg", [] { return Bytes{0x89, 'P', 'N', 'G', 0, 0, 0, 0}; }, false, "", 0, nullptr},
        {"OrientationSixIntel", [] { return ExifJpeg(false, {{{intel.Short(0x0112, 6)}}}); }, true,
         "", 6, nullptr},
        {"OrientationEightMotorola", [] { return ExifJpeg(true, {{{motorola.Short(0x0112, 8)}}}); },
         true, "", 8, nullptr},
        {"OrientationNineIsUndefinedButLaterTagsAreRead",
         [] {
             // 9 is outside the defined orientation values 1 to 8. The error is recorded and
             // orientation stays 0, yet the read returns true and still picks up the model tag
             // that follows.
             return ExifJpeg(false, {{{intel.Short(0x0112, 9), intel.Ascii(0x0110, "Model X")}}});
         },
         true, "Undefined rotation value", 0,
         [](const ExifInfo& i) { EXPECT_STREQ(i.cameraModel, "Model X"); }},
        {"OrientationStoredAsSLong", [] { return ExifJpeg(false, {{{intel.SLong(0x0112, 3)}}}); },
         true, "", 3, nullptr},
        {"FirstDirectoryOffsetTwentyIsSuspicious",
         [] { return ExifJpeg(false, {{{intel.Short(0x0112, 6)}}}, 20); }, true,
         "Suspicious offset of first IFD value", 0,
         [](const ExifInfo& i) { EXPECT_FALSE(i.isExif); }},
        {"FirstDirectoryOffsetTwelveIsReadAtEight",
         [] { return ExifJpeg(false, {{{intel.Short(0x0112, 6)}}}, 12); }, true, "", 6,
         [](const ExifInfo& i) { EXPECT_TRUE(i.isExif); }},
        {"BadAlignmentMarker",
         [] {
             Bytes tiff = intel.Tiff({{{intel.Short(0x0112, 6)}}});
             // Both bytes become 0xFF, which is neither the "II" nor the "MM" byte-order marker.
             tiff[0] = tiff[1] = 0xFF;
             return ExifBuilder::Jpeg({{kApp1, ExifBuilder::ExifPayload(tiff)}});
         },
         true, "Invalid Exif alignment marker.", 0, nullptr},
        {"BadTiffMagic",
         [] {
             Bytes tiff = intel.Tiff({{{intel.Short(0x0112, 6)}}});
             // The two bytes after the byte-order marker must hold 42, the TIFF magic number; 43
             // is rejected.
             tiff[2] = 43;
             return ExifBuilder::Jpeg({{kApp1, ExifBuilder::ExifPayload(tiff)}});
         },
         true, "Invalid Exif start (1)", 0, nullptr},
        {"ExifHeaderWithoutZeroBytes",
         [] {
             Bytes payload = ExifBuilder::ExifPayload(intel.Tiff({{{intel.Short(0x0112, 6)}}}));
             // Payload bytes 0 to 3 are "Exif" and bytes 4 and 5 must be zero; spoiling byte 5
             // alone is enough for the header error.
             payload[5] = 'x';
             return ExifBuilder::Jpeg({{kApp1, payload}});
         },
         true, "Incorrect Exif header", 0, nullptr},
        {"ExifBlockTooShortForItsHeader",
         [] {
             // After the six header bytes there are only three TIFF bytes, fewer than the 8-byte
             // TIFF header needs. The reader reports the same error as for a wrong magic number.
             return ExifBuilder::Jpeg({{kApp1, Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42}}});
         },
         true, "Invalid Exif start (1)", 0, nullptr},
        {"ThumbnailDirectoryGivesOnlyTheThumbnail",
         [] {
             // The 1 after the first directory's tags makes the second directory its successor.
             // From that directory only the thumbnail offset and length are used; its orientation
             // 3, make, model and 72 dpi do not replace the first directory's values.
             return ExifJpeg(false, {{{intel.Short(0x0112, 6), intel.Ascii(0x010F, "Canon"),
                                       intel.Ascii(0x0110, "EOS"), intel.Rational(0x011A, 300, 1)},
                                      1},
                                     {{intel.Short(0x0112, 3), intel.Ascii(0x010F, "Thumb"),
                                       intel.Ascii(0x0110, "Small"), intel.Rational(0x011A, 72, 1),
                                       intel.Long(0x0201, 0), intel.Long(0x0202, 4)}}});
         },
         true, "", 6,
         [](const ExifInfo& i) {
             EXPECT_STREQ(i.cameraMake, "Canon");
             EXPECT_STREQ(i.cameraModel, "EOS");
             EXPECT_FLOAT_EQ(i.xResolution, 300.0f);
             EXPECT_EQ(i.thumbnailSize, 4);
         }},
        {"ThumbnailOrientationNeverStandsInForAMissingOne",
         [] {
             // The main directory has no orientation and no date. The successor's orientation 8
             // and date are not taken over, so orientation stays 0 and the date stays empty.
             return ExifJpeg(
                 false, {{{intel.Ascii(0x010F, "Canon")}, 1},
                         {{intel.Short(0x0112, 8), intel.Ascii(0x9003, "2001:01:01 00:00:00")}}});
         },
         true, "", 0, [](const ExifInfo& i) { EXPECT_STREQ(i.dateTime, ""); }},
        {"MotorolaLeavesTheThumbnailDirectoryAlone",
         [] {
             // The same two-directory layout in big-endian order: the main orientation 6 is read,
             // but the thumbnail size stays 0.
             return ExifJpeg(true, {{{motorola.Short(0x0112, 6)}, 1},
                                    {{motorola.Short(0x0112, 3), motorola.Long(0x0201, 0),
                                      motorola.Long(0x0202, 4)}}});
         },
         true, "", 6, [](const ExifInfo& i) { EXPECT_EQ(i.thumbnailSize, 0); }},
        {"ThumbnailPastTheBlockIsIgnored",
         [] {
             // Offset 60000 plus length 10 lies far beyond the EXIF block, so no thumbnail is
             // recorded.
             return ExifJpeg(false, {{{intel.Long(0x0201, 60000), intel.Long(0x0202, 10)}}});
         },
         true, "", 0, [](const ExifInfo& i) { EXPECT_EQ(i.thumbnailSize, 0); }},
        {"SubDirectoryValuesAreRead",
         [] {
             // Link(0x8769, 1) makes directory 1 a sub-directory of the first. Its values are read
             // into the same record as the main directory's make.
             return ExifJpeg(false, {{{intel.Ascii(0x010F, "Canon"), intel.Link(0x8769, 1)}},
                                     {{intel.Short(0x8827, 2), intel.Rational(0x829A, 1, 250),
                                       intel.Rational(0x829D, 28, 10), intel.Short(0x9209, 0x19),
                                       intel.Ascii(0x9003, "2024:05:06 07:08:09"),
                                       intel.Undefined(0x9000, {'0', '2', '3', '0'})}}});
         },
         true, "", 0,
         [](const ExifInfo& i) {
             EXPECT_STREQ(i.cameraMake, "Canon");
             EXPECT_EQ(i.isoEquivalent, 400);  // ISO values below 50 are multiplied by 200
             // 1/250 = 0.004 and 28/10 = 2.8. The flash value 0x19 gives flashUsed 1, and the four
             // undefined bytes come back as the string "0230".
             EXPECT_FLOAT_EQ(i.exposureTime, 0.004f);
             EXPECT_FLOAT_EQ(i.apertureNumber, 2.8f);
             EXPECT_EQ(i.flashUsed, 1);
             EXPECT_STREQ(i.dateTime, "2024:05:06 07:08:09");
             EXPECT_STREQ(i.version, "0230");
         }},
        {"ApexValuesFillOnlyEmptyFields",
         [] {
             // The fourth argument 10 sets the entry's format code, so the shutter-speed entry is
             // stored as a signed rational.
             return ExifJpeg(false,
                             {{{intel.Rational(0x9201, 8, 1, 10), intel.Rational(0x9202, 4, 1),
                                intel.Rational(0x829D, 56, 10), intel.Rational(0x9205, 2, 1)}}});
         },
         true, "", 0,
         [](const ExifInfo& i) {
             // A shutter-speed value of 8 gives an exposure time of 2 to the power -8, which is
             // 1/256.
             EXPECT_FLOAT_EQ(i.exposureTime, 1.0f / 256);
             // ApertureValue 4 gives f/4, FNumber then replaces it, MaxApertureValue finds it set.
             EXPECT_FLOAT_EQ(i.apertureNumber, 5.6f);
         }},
        {"ZeroDenominatorGivesZero",
         [] { return ExifJpeg(false, {{{intel.Rational(0x011A, 72, 0)}}}); }, true, "", 0,
         [](const ExifInfo& i) { EXPECT_EQ(i.xResolution, 0.0f); }},
        {"ResolutionUnitsAndSensorWidth",
         [] {
             return ExifJpeg(false, {{{intel.Short(0x0128, 3), intel.Link(0x8769, 1)}},
                                     {{intel.Long(0xA002, 3000), intel.Long(0xA003, 2000),
                                       intel.Rational(0xA20E, 1000, 1), intel.Short(0xA210, 4)}}});
         },
         true, "", 0,
         [](const ExifInfo& i) {
             // Unit 3 gives 1/2.54 = 0.3937008 per unit. Focal-plane unit 4 gives a tenth of that,
             // 0.03937008.
             EXPECT_FLOAT_EQ(i.resolutionUnit, 0.3937008f);
             EXPECT_FLOAT_EQ(i.focalPlaneUnit, 0.03937008f);
             // Width 3000 pixels times 0.03937008 divided by the focal-plane resolution 1000 is
             // about 0.118.
             EXPECT_NEAR(i.sensorWidth, 3000 * 0.03937008 / 1000, 1e-6);
         }},
        {"UnknownResolutionUnitLeavesTheField",
         [] {
             // The record starts zeroed, so the 1.0 comes from the first tag (unit 2). The second
             // tag's unknown unit 9 leaves that value in place.
             return ExifJpeg(false, {{{intel.Short(0x0128, 2), intel.Short(0x0128, 9)}}});
         },
         true, "", 0, [](const ExifInfo& i) { EXPECT_FLOAT_EQ(i.resolutionUnit, 1.0f); }},
        {"UserCommentWithAsciiPrefix",
         [] {
             // The 8-byte character-code prefix is skipped and the trailing blanks are dropped,
             // leaving "Hallo".
             Bytes v{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'H', 'a', 'l', 'l', 'o', ' ', ' ', ' '};
             return ExifJpeg(false, {{{intel.Undefined(0x9286, v)}}});
         },
         true, "", 0, [](const ExifInfo& i) { EXPECT_STREQ(i.comments, "Hallo"); }},
        {"UserCommentAllBlankAfterPrefixCopiesNothing",
         [] {
             // With nothing but blanks after the prefix, the comment stays empty.
             Bytes v{'A', 'S', 'C', 'I', 'I', 0, 0, 0, ' ', ' '};
             return ExifJpeg(false, {{{intel.Undefined(0x9286, v)}}});
         },
         true, "", 0, [](const ExifInfo& i) { EXPECT_STREQ(i.comments, ""); }},
        {"IllegalFormatStopsTheWalk",
         [] {
             ExifTag bad = intel.Short(0x0112, 6);
             // 13 is past the highest TIFF format code, 12. The walk stops at this first entry, so
             // the make tag after it is never read and isExif stays false.
             bad.format = 13;
             return ExifJpeg(false, {{{bad, intel.Ascii(0x010F, "Never")}}});
         },
         true, "Illegal format code in EXIF dir", 0,
         [](const ExifInfo& i) {
             EXPECT_STREQ(i.cameraMake, "");
             EXPECT_FALSE(i.isExif);
         }},
        {"ValueOffsetOutsideTheBlock",
         [] {
             ExifTag far = intel.Ascii(0x010F, "Canon EOS");
             // The offset points far outside the block: the value is refused and the make stays
             // empty, while ReadSections still returns true.
             far.rawOffset = 0x7FFFFFF0;
             return ExifJpeg(false, {{{far}}});
         },
         true, "Illegal pointer offset value in EXIF.", 0,
         [](const ExifInfo& i) { EXPECT_STREQ(i.cameraMake, ""); }},
        {"HugeComponentCountDoesNotWrap",
         [] {
             ExifTag far = intel.Ascii(0x010F, "Canon EOS");
             far.count = 0xFFFFFFFF;
             // Count 0xFFFFFFFF entries of format 12 at 8 bytes each needs more than 32 bits to
             // size. With offset 8 the value must still be refused, not accepted.
             far.format = 12;
             far.rawOffset = 8;
             return ExifJpeg(false, {{{far}}});
         },
         true, "Illegal pointer offset value in EXIF.", 0, nullptr},
        {"SubDirectoryLinkOutsideTheBlock",
         [] {
             // This target lies outside the block, so the sub-directory is not entered.
             ExifTag link = intel.Long(0x8769, 0x00FFFFFF);
             return ExifJpeg(false, {{{link}}});
         },
         true, "Illegal subdirectory link", 0, nullptr},
        {"DirectoryCountLargerThanTheBlock",
         [] {
             Bytes tiff = intel.Tiff({{{intel.Short(0x0112, 6)}}});
             // Bytes 8 and 9 hold the little-endian entry count of the directory at offset 8.
             // 0x0FFF entries of 12 bytes each exceed the block.
             tiff[8] = 0xFF;
             tiff[9] = 0x0F;
             return ExifBuilder::Jpeg({{kApp1, ExifBuilder::ExifPayload(tiff)}});
         },
         true, "Illegally sized directory", 0, nullptr},
        {"DirectoryThatLinksToItselfEnds",
         [] {
             // The sub-directory link points back at this same directory. The walk must end with
             // the link error while keeping orientation 8, which was read before the link.
             ExifDirectory self{{intel.Short(0x0112, 8), intel.Link(0x8769, 0)}, 0};
             return ExifJpeg(false, {self});
         },
         true, "Illegal subdirectory link", 8, nullptr},
        {"ZeroCountDoubleReadsAsZero",
         [] {
             // A format-12 entry with count 0 and no bytes must read as 0.0, and the orientation
             // entry after it is still read.
             ExifTag focal{0x920A, 12, 0, {}};
             return ExifJpeg(false, {{{focal, intel.Short(0x0112, 6)}}});
         },
         true, "", 6, [](const ExifInfo& i) { EXPECT_EQ(i.focalLength, 0.0f); }},
        {"StartOfFrameFillsSizeAndColour", [] { return ExifBuilder::Jpeg({}, 1234, 567); }, true,
         "", 0,
         [](const ExifInfo& i) {
             // A stream with no application sections, only the start-of-frame for 1234 by 567.
             // process records that frame's marker code 0xC0.
             EXPECT_EQ(i.width, 1234);
             EXPECT_EQ(i.height, 567);
             EXPECT_EQ(i.isColour, 1);
             EXPECT_EQ(i.process, 0xC0);
         }},
        {"CommentSectionDropsCrBeforeLfAndMasksControls",
         [] {
             // "\r\n" becomes "\n", the control byte 0x01 becomes '?' and the tab is kept. The
             // second comment section neither replaces nor extends the first.
             const std::string text = "a\r\nb\x01\tc";
             return ExifBuilder::Jpeg({{kComment, Bytes(text.begin(), text.end())},
                                       {kComment, Bytes{'s', 'e', 'c', 'o', 'n', 'd'}}});
         },
         true, "", 0, [](const ExifInfo& i) { EXPECT_STREQ(i.comments, "a\nb?\tc"); }},
        {"LongCommentIsCutToTheField",
         [] {
             // The 900 bytes are cut to the field size minus one, which leaves room for the
             // terminating zero.
             return ExifBuilder::Jpeg({{kComment, Bytes(900, 'x')}});
         },
         true, "", 0,
         [](const ExifInfo& i) { EXPECT_EQ(std::strlen(i.comments), sizeof i.comments - 1); }},
        {"MarkerLengthBelowTwo", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xE2, 0x00, 0x01}; }, false,
         "invalid marker", 0, nullptr},
        {"SectionCutShort", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xE2, 0x01, 0x00, 1, 2, 3}; },
         false, "Premature end of file?", 0, nullptr},
        {"EndOfImageBeforeAnyScan", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xD9, 0x00, 0x02}; }, false,
         "", 0, nullptr},
        {"SevenPaddingBytes",
         [] { return Bytes{0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xE2, 0, 2}; },
         false, "", 0, nullptr},
        {"ShortFrameHeaderIsKeptUninterpreted",
         [] {
             Bytes out{0xFF, 0xD8};
             // A two-byte frame section is too short to hold the height and width, so width and
             // process stay 0. The scan section that follows still lets the read return true.
             ExifBuilder::AppendSection(out, 0xC0, {8, 1});
             ExifBuilder::AppendSection(out, 0xDA, {0});
             return out;
         },
         true, "", 0,
         [](const ExifInfo& i) {
             EXPECT_EQ(i.width, 0);
             EXPECT_EQ(i.process, 0);
         }},
    };
}

// Google Test finds this PrintTo by argument-dependent lookup and prints only the case name, not
// the std::function members.
void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTable, ResultErrorAndFields)
{
    const ReaderCase& c = GetParam();
    const ReadResult r = Read(c.make());
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.error, c.error);
    // Orientation is compared for every case; 0 where the tag is missing or rejected.
    EXPECT_EQ(r.info.orientation, c.orientation);
    if (c.check)
        c.check(r.info);
}

// The test names come from the case names, so each name must be unique and consist only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ExifReader, ReaderTable, ::testing::ValuesIn(ReaderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Twenty kept sections are the limit; APP0 and non-EXIF APP1 sections are dropped and do not
// count, and an orientation met before the limit stays recorded.
TEST(ExifReader, SectionLimitCountsOnlyKeptSections)
{
    const ExifBuilder b(false);
    std::vector<std::pair<int, Bytes>> sections{
        {kApp1, ExifBuilder::ExifPayload(b.Tiff({{{b.Short(0x0112, 6)}}}))}};
    for (int i = 0; i < 30; ++i) {
        // Thirty APP0 sections and thirty APP1 sections without the EXIF header are dropped. If
        // they were counted, these sixty would exceed the limit on their own.
        sections.push_back({kApp0, Bytes{'J', 'F', 'I', 'F', 0}});
        sections.push_back({kApp1, Bytes{'h', 't', 't', 'p', ':'}});
    }
    for (int i = 0; i < 17; ++i)
        sections.push_back({0xE2, Bytes{1, 2, 3}});
    // EXIF + 17 APP2 + frame + scan = 20 kept sections: still fine.
    ReadResult r = Read(ExifBuilder::Jpeg(sections));
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.error, "");

    // A 21st kept section crosses the limit.
    sections.push_back({0xE2, Bytes{4}});
    r = Read(ExifBuilder::Jpeg(sections));
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.error, "Too many sections in jpg file");
    // The orientation from the first section survives the failed read.
    EXPECT_EQ(r.info.orientation, 6);
}

// The thumbnail pointer points into the reader's own copy of the EXIF section.
TEST(ExifReader, ThumbnailPointerAddressesTheThumbnailBytes)
{
    const ExifBuilder b(false);
    // The tag number only carries six bytes that are stored out of line in the block; the
    // thumbnail offset below is made to point at them.
    ExifTag thumbBytes = b.Undefined(0x9999, {0xFF, 0xD8, 0xAB, 0xCD, 0xFF, 0xD9});
    const Bytes tiff = b.Tiff({{{thumbBytes}, 1}, {{b.Long(0x0201, 0), b.Long(0x0202, 6)}}});
    // The out-of-line value sits right after the two directories: 8 + (2+12+4) + (2+24+4).
    const std::uint32_t valueOffset = 8 + 18 + 30;
    // The first block, with offset 0, is built only to check the layout; the assertion below
    // confirms that changing the offset value does not shift the computed position.
    const Bytes fixed =
        b.Tiff({{{thumbBytes}, 1}, {{b.Long(0x0201, valueOffset), b.Long(0x0202, 6)}}});
    ASSERT_EQ(tiff.size(), fixed.size());
    const Bytes jpeg = ExifBuilder::Jpeg({{kApp1, ExifBuilder::ExifPayload(fixed)}});
    ExifInfo info;
    std::memset(&info, 0, sizeof info);
    JpegExifReader reader(&info);
    ASSERT_TRUE(reader.ReadSections(jpeg.data(), jpeg.size()));
    ASSERT_NE(info.thumbnailPointer, nullptr);
    ASSERT_EQ(info.thumbnailSize, 6);
    // Bytes 2 and 3 of the stored thumbnail are 0xAB and 0xCD, so the pointer lands exactly on the
    // value.
    EXPECT_EQ(info.thumbnailPointer[2], 0xAB);
    EXPECT_EQ(info.thumbnailPointer[3], 0xCD);
}

// A reader without a record keeps its own; reading from a FILE gives the same as from memory.
TEST(ExifReader, OwnRecordAndFileSource)
{
    const ExifBuilder b(true);
    const Bytes jpeg =
        ExifJpeg(true, {{{b.Short(0x0112, 8), b.Ascii(0x010F, "NIKON CORPORATION")}}});
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(jpeg.data(), 1, jpeg.size(), file);
    // Rewinding is needed so that the reader starts at the first byte written, not at the end of
    // the file.
    std::rewind(file);
    // A reader built without a record fills its own, which Info() returns.
    JpegExifReader reader;
    EXPECT_TRUE(reader.ReadSections(file));
    std::fclose(file);
    EXPECT_EQ(reader.Info().orientation, 8);
    EXPECT_STREQ(reader.Info().cameraMake, "NIKON CORPORATION");
    EXPECT_TRUE(reader.Info().isExif);
}

// Every prefix of a valid stream ends cleanly, and the orientation survives a cut after the
// EXIF section.
TEST(ExifReader, EveryTruncationEndsCleanly)
{
    const ExifBuilder b(false);
    const Bytes jpeg = ExifJpeg(
        false, {{{b.Short(0x0112, 6), b.Ascii(0x010F, "Canon")}, 1}, {{b.Short(0x0112, 6)}}});
    // 2 bytes for the start-of-image marker, 4 for the APP1 marker and its length, and 6 for
    // "Exif" and its two zero bytes, plus the TIFF block: the shortest prefix that holds the whole
    // EXIF section.
    const std::size_t exifEnd =
        2 + 4 + 6 +
        b.Tiff({{{b.Short(0x0112, 6), b.Ascii(0x010F, "Canon")}, 1}, {{b.Short(0x0112, 6)}}})
            .size();
    // Every strict prefix, including the empty one, lacks at least part of the stream, so each
    // read must return false.
    for (std::size_t n = 0; n < jpeg.size(); ++n) {
        const ReadResult r = Read(Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(n)));
        EXPECT_FALSE(r.result) << n;
        // Once the EXIF section is complete, orientation 6 stays recorded even though the read
        // then fails.
        if (n >= exifEnd) {
            EXPECT_EQ(r.info.orientation, 6) << n;
        }
    }
}

}  // namespace
