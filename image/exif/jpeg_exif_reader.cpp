// The JPEG section walk and the EXIF directory interpretation of JpegExifReader.
#include "image/exif/jpeg_exif_reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

namespace kivrano {

// The one interface the section walk reads through, so the file and memory overloads of
// ReadSections share a single walk. Read returns how many bytes it copied, which is fewer than
// asked only at the end.
class ExifByteSource {
public:
    virtual ~ExifByteSource() = default;
    virtual int Get() = 0;  // the next byte, or -1 at the end
    virtual std::size_t Read(std::uint8_t* to, std::size_t count) = 0;
};

namespace {

// Reads from the file's current position. fgetc's EOF is negative, and the walk treats any
// negative byte as the end.
class FileBytes final : public ExifByteSource {
public:
    explicit FileBytes(std::FILE* file) : file_(file) {}
    int Get() override { return std::fgetc(file_); }
    std::size_t Read(std::uint8_t* to, std::size_t count) override
    {
        return std::fread(to, 1, count, file_);
    }

private:
    std::FILE* file_;
};

class MemoryBytes final : public ExifByteSource {
public:
    MemoryBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // pos_ never passes size_ because Read clamps its count to the bytes left. After the end, Get
    // keeps returning -1 and Read keeps returning 0.
    int Get() override { return pos_ < size_ ? data_[pos_++] : -1; }
    std::size_t Read(std::uint8_t* to, std::size_t count) override
    {
        // size_ - pos_ cannot wrap, since pos_ <= size_ holds after every call.
        const std::size_t n = std::min(count, size_ - pos_);
        if (n > 0)
            std::memcpy(to, data_ + pos_, n);
        pos_ += n;
        return n;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Bytes per component of the TIFF formats 0..12.
constexpr int kBytesPerFormat[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// More directories than this in one EXIF block are taken as a loop or a hostile file.
constexpr int kMaxDirectories = 64;

// Clamps into the int32 range before the cast, because casting an out-of-range double is
// undefined. NaN, which clamp cannot order, becomes 0. Example: 3e9 gives 2147483647.
std::int32_t ToInt(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// The same for float: 1e300 or infinity becomes FLT_MAX instead of overflowing, and NaN becomes 0.
float ToFloat(double v)
{
    if (std::isnan(v))
        return 0.0f;
    return static_cast<float>(
        std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Copies at most `cap` characters of a tag's text, stopping at a zero byte and at the value's end.
template <std::size_t N>
void CopyText(char (&field)[N], const std::uint8_t* value, std::uint64_t byteCount, std::size_t cap)
{
    std::size_t n = 0;
    // N - 1 keeps room for the terminator even when cap exceeds the field, and byteCount keeps the
    // copy within the tag's own bytes.
    while (n < cap && n < N - 1 && n < byteCount && value[n] != 0) {
        field[n] = static_cast<char>(value[n]);
        ++n;
    }
    field[n] = '\0';
}

// The factor that turns a length in the tag's unit into inches. Codes 1 and 2 give 1, code 3 gives
// the inches in a centimetre, and codes 4 and 5 give a tenth and a ten-thousandth of that. An
// unknown code returns `unchanged`, the factor already held, which is 0 in a zeroed record.
float ResolutionUnitFactor(int unit, float unchanged)
{
    switch (unit) {
        case 1:
        case 2: return 1.0f;
        case 3: return 0.3937008f;
        case 4: return 0.03937008f;
        case 5: return 0.00003937008f;
        default: return unchanged;
    }
}

bool IsStartOfFrame(int marker)
{
    // Takes 0xC0..0xCF except 0xC4, 0xC8 and 0xCC, which are not start-of-frame markers.
    return (marker >= 0xC0 && marker <= 0xC3) || (marker >= 0xC5 && marker <= 0xC7) ||
           (marker >= 0xC9 && marker <= 0xCB) || (marker >= 0xCD && marker <= 0xCF);
}

// The EXIF tags the reader interprets, by name.
enum ExifTag : int {
    kTagMake = 0x010F,
    kTagModel = 0x0110,
    kTagOrientation = 0x0112,
    kTagXResolution = 0x011A,
    kTagYResolution = 0x011B,
    kTagResolutionUnit = 0x0128,
    kTagThumbnailOffset = 0x0201,
    kTagThumbnailLength = 0x0202,
    kTagExposureTime = 0x829A,
    kTagFNumber = 0x829D,
    kTagExifDirectory = 0x8769,
    kTagExposureProgram = 0x8822,
    kTagIsoSpeed = 0x8827,
    kTagExifVersion = 0x9000,
    kTagDateTimeOriginal = 0x9003,
    kTagCompressedBitsPerPixel = 0x9102,
    kTagShutterSpeedValue = 0x9201,
    kTagApertureValue = 0x9202,
    kTagExposureBias = 0x9204,
    kTagMaxApertureValue = 0x9205,
    kTagSubjectDistance = 0x9206,
    kTagMeteringMode = 0x9207,
    kTagLightSource = 0x9208,
    kTagFlash = 0x9209,
    kTagFocalLength = 0x920A,
    kTagUserComment = 0x9286,
    kTagPixelXDimension = 0xA002,
    kTagPixelYDimension = 0xA003,
    kTagInteroperabilityDirectory = 0xA005,
    kTagFocalPlaneXResolution = 0xA20E,
    kTagFocalPlaneYResolution = 0xA20F,
    kTagFocalPlaneResolutionUnit = 0xA210,
};

constexpr int kMarkerEndOfImage = 0xD9;
constexpr int kMarkerStartOfScan = 0xDA;
constexpr int kMarkerApp0 = 0xE0;
constexpr int kMarkerApp1 = 0xE1;
constexpr int kMarkerComment = 0xFE;

}  // namespace

JpegExifReader::JpegExifReader(ExifInfo* info) : info_(info)
{
    // With no record given, the reader owns one and zeroes it itself. info_ is never null
    // afterwards, so every method writes through it unchecked.
    if (info_ == nullptr) {
        ownInfo_ = std::make_unique<ExifInfo>();
        std::memset(ownInfo_.get(), 0, sizeof(ExifInfo));
        info_ = ownInfo_.get();
    }
}

void JpegExifReader::SetError(const char* text)
{
    // Longer texts are truncated to 99 characters plus the terminator.
    std::snprintf(lastError_, sizeof lastError_, "%s", text);
}

bool JpegExifReader::ReadSections(std::FILE* file)
{
    // A null file fails without setting any error text.
    if (file == nullptr)
        return false;
    FileBytes source(file);
    return ReadSectionsFrom(source);
}

bool JpegExifReader::ReadSections(const std::uint8_t* data, std::size_t size)
{
    // Null data is read as an empty source. The first Get returns -1, so the start-marker check
    // fails.
    MemoryBytes source(data, data == nullptr ? 0 : size);
    return ReadSectionsFrom(source);
}

// Longer than most: the JPEG marker walk is one loop whose cases (APP1 EXIF, APP0, start of
// frame, start of scan, padding) share its position and its error exits.
bool JpegExifReader::ReadSectionsFrom(ExifByteSource& source)
{
    if (source.Get() != 0xFF || source.Get() != 0xD8)
        return false;
    bool haveComment = false;
    for (;;) {
        // Only kept sections count toward the limit. Dropped APP0, non-EXIF APP1 and repeated
        // comment sections do not.
        if (static_cast<int>(sections_.size()) >= kMaxSections) {
            SetError("Too many sections in jpg file");
            return false;
        }
        int marker = 0;
        int padding = 0;
        // Consumes the 0xFF prefix and any fill bytes, leaving marker as the first byte that is
        // not 0xFF. padding counts every 0xFF, the prefix included, so six are accepted and a
        // seventh fails.
        for (;;) {
            marker = source.Get();
            if (marker != 0xFF)
                break;
            if (++padding >= 7) {
                std::fputs("too many padding unsigned chars\n", stdout);
                return false;
            }
        }
        const int high = source.Get();
        // The low byte is read only when both earlier reads succeeded, so a -1 from any of the
        // three reads reaches the check below.
        const int low = marker < 0 || high < 0 ? -1 : source.Get();
        if (low < 0) {
            SetError("Premature end of file?");
            return false;
        }
        // The length is big-endian and counts its own two bytes: 0x00 0x10 gives 16, with 14
        // payload bytes. Below 2 there is no room for the length field itself, and length - 2
        // would wrap.
        const unsigned length = static_cast<unsigned>(high) << 8 | static_cast<unsigned>(low);
        if (length < 2) {
            SetError("invalid marker");
            return false;
        }
        Section section;
        try {
            // The length is at most 65535, but resize can still throw. The exception is caught so
            // the failure comes back through the result and the error text.
            section.data.resize(length);
        } catch (const std::bad_alloc&) {
            SetError("Could not allocate memory");
            return false;
        }
        // The length bytes are stored first so that the data matches the section as it appears in
        // the file, with the payload at offset 2.
        section.data[0] = static_cast<std::uint8_t>(high);
        section.data[1] = static_cast<std::uint8_t>(low);
        section.marker = marker;
        section.length = length;
        // A short read means the source ended inside the section.
        if (source.Read(section.data.data() + 2, length - 2) != length - 2) {
            SetError("Premature end of file?");
            return false;
        }
        const std::uint8_t* payload = section.data.data() + 2;
        const unsigned payloadSize = length - 2;

        if (IsStartOfFrame(marker)) {
            ProcessFrame(section);
        } else if (marker == kMarkerEndOfImage) {
            std::fputs("No image in jpeg!\n", stdout);
            return false;
        } else if (marker == kMarkerStartOfScan) {
            // The start of scan is kept and ends the walk. The compressed data after it is never
            // read here.
            sections_.push_back(std::move(section));
            return true;
        } else if (marker == kMarkerApp0) {
            // APP0 sections are dropped without being kept or counted.
            continue;
        } else if (marker == kMarkerApp1) {
            // An APP1 without the "Exif" prefix is dropped too. ProcessExif gets the section's
            // length field, not the payload size, because it subtracts the two length bytes
            // itself.
            if (payloadSize < 4 || std::memcmp(payload, "Exif", 4) != 0)
                continue;
            info_->isExif = ProcessExif(payload, length);
        } else if (marker == kMarkerComment) {
            // Only the first comment section is interpreted and kept; later ones are dropped.
            if (haveComment)
                continue;
            haveComment = true;
            ProcessComment(payload, length);
        }
        // Sections with any other marker are kept uninterpreted.
        sections_.push_back(std::move(section));
    }
}

void JpegExifReader::ProcessFrame(const Section& section)
{
    // A frame header too short for its six fixed bytes tells nothing; it is kept uninterpreted.
    if (section.length < 2 + 6)
        return;
    // The payload holds a precision byte, the height and width (both big-endian), then the
    // component count. Example: 08 01 E0 02 80 03 gives height 480, width 640, colour.
    const std::uint8_t* payload = section.data.data() + 2;
    info_->height = payload[1] << 8 | payload[2];
    info_->width = payload[3] << 8 | payload[4];
    info_->isColour = payload[5] == 3 ? 1 : 0;
    info_->process = section.marker;
}

void JpegExifReader::ProcessComment(const std::uint8_t* payload, unsigned length)
{
    // Reads at most 998 payload bytes even from a longer section. The walk guarantees length >= 2,
    // so the subtraction does not wrap.
    const unsigned count = std::min(length, 1000u) - 2;
    std::size_t n = 0;
    for (unsigned a = 0; a < count && n < sizeof info_->comments - 1; ++a) {
        const std::uint8_t ch = payload[a];
        // A CR directly followed by LF is dropped, so each such line end becomes a single '\n'.
        if (ch == '\r' && a + 1 < count && payload[a + 1] == '\n')
            continue;
        // Every other control character except newline and tab becomes '?'.
        info_->comments[n++] = ch < 32 && ch != '\n' && ch != '\t' ? '?' : static_cast<char>(ch);
    }
    info_->comments[n] = '\0';
}

unsigned JpegExifReader::Get16(const std::uint8_t* p) const
{
    // Motorola order is big-endian and Intel order little-endian. motorolaOrder_ is set by
    // ProcessExif from the block's header, so reads are right only after that point.
    return motorolaOrder_ ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
}

std::uint32_t JpegExifReader::Get32(const std::uint8_t* p) const
{
    if (motorolaOrder_)
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
               p[3];
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// Converts only the first component to a double. Formats 0, 2 and 7 fall through to 0.
double JpegExifReader::Number(const std::uint8_t* value, int format, std::uint64_t byteCount) const
{
    // A value with fewer bytes than one component of its format (a count of 0) reads as 0
    // rather than reaching into the bytes after it.
    if (format < 0 || format > 12 ||
        byteCount < static_cast<std::uint64_t>(kBytesPerFormat[format]))
        return 0;
    switch (format) {
        case 1: return value[0];
        case 3: return Get16(value);
        case 4: return Get32(value);
        case 5:
        case 10: {
            const auto numerator = static_cast<std::int32_t>(Get32(value));
            const auto denominator = static_cast<std::int32_t>(Get32(value + 4));
            // A zero denominator reads as 0 instead of dividing by zero.
            return denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator;
        }
        case 6: return static_cast<std::int8_t>(value[0]);
        case 8: return static_cast<std::int16_t>(Get16(value));
        case 9: return static_cast<std::int32_t>(Get32(value));
        case 11: {
            float f;
            std::memcpy(&f, value, sizeof f);
            return f;
        }
        case 12: {
            double d;
            std::memcpy(&d, value, sizeof d);
            return d;
        }
        default: return 0;
    }
}

bool JpegExifReader::ProcessExif(const std::uint8_t* p, unsigned length)
{
    // Resets the state of any earlier block, so a second EXIF section gets a fresh loop guard and
    // width. Clearing comments also wipes text taken from a comment section read before this one.
    info_->flashUsed = 0;
    std::memset(info_->comments, 0, sizeof info_->comments);
    largestImageWidth_ = 0;
    directoriesWalked_ = 0;
    visitedDirectories_.clear();

    // available is the payload size, and every header check below tests it before reading.
    const std::size_t available = length >= 2 ? length - 2 : 0;
    if (available < 6 || std::memcmp(p, "Exif\0\0", 6) != 0) {
        SetError("Incorrect Exif header");
        return false;
    }
    // The two bytes after "Exif\0\0" give the byte order, which must be set before the Get16
    // below.
    if (available >= 8 && p[6] == 'I' && p[7] == 'I') {
        motorolaOrder_ = false;
    } else if (available >= 8 && p[6] == 'M' && p[7] == 'M') {
        motorolaOrder_ = true;
    } else {
        SetError("Invalid Exif alignment marker.");
        return false;
    }
    if (available < 10 || Get16(p + 8) != 42) {
        SetError("Invalid Exif start (1)");
        return false;
    }
    if (available < 14) {
        SetError("Suspicious offset of first IFD value");
        return false;
    }
    const std::uint32_t firstOffset = Get32(p + 10);
    // The stated offset must lie between 8 and 16. The walk itself begins at 8, directly after the
    // 8-byte TIFF header.
    if (firstOffset < 8 || firstOffset > 16) {
        SetError("Suspicious offset of first IFD value");
        return false;
    }
    // Offsets inside the block are relative to base, just after "Exif\0\0". limit is the byte
    // count from base to the section's end: length - 2 payload bytes minus those 6.
    const std::uint8_t* base = p + 6;
    const std::size_t limit = length - 8;
    if (!WalkDirectory(8, base, limit, false))
        return false;
    // Largest pixel dimension times unit factor over focal-plane resolution. Example: 3000 px at
    // 1000 per centimetre with factor 0.3937008 gives about 1.18. Without a unit tag the factor
    // stays 0, and so does the width.
    if (info_->focalPlaneXResolution != 0)
        info_->sensorWidth = ToFloat(static_cast<double>(largestImageWidth_) *
                                     info_->focalPlaneUnit / info_->focalPlaneXResolution);
    return true;
}

// Longer than most: the bounds checks of one directory entry, the loop guard and the
// next-directory link belong together, so that no check can be skipped between them.
bool JpegExifReader::WalkDirectory(std::size_t dir, const std::uint8_t* base, std::size_t limit,
                                   bool thumbnailChain)
{
    // A directory met a second time closes a loop; walking it again would never end.
    if (++directoriesWalked_ > kMaxDirectories ||
        std::find(visitedDirectories_.begin(), visitedDirectories_.end(), dir) !=
            visitedDirectories_.end()) {
        SetError("Illegal subdirectory link");
        return false;
    }
    // Recorded before the entries are read, so a subdirectory tag that points back at this
    // directory is caught too.
    visitedDirectories_.push_back(dir);
    if (dir + 2 > limit) {
        SetError("Illegally sized directory");
        return false;
    }
    const unsigned count = Get16(base + dir);
    // Each entry is 12 bytes: tag, format, component count, then a 4-byte value or offset. The
    // next-directory link follows the last entry. Example: 3 entries at offset 8 put it at 8 + 2 +
    // 36 = 46.
    const std::size_t linkPos = dir + 2 + 12 * static_cast<std::size_t>(count);
    if (linkPos > limit) {
        SetError("Illegally sized directory");
        return false;
    }
    bool haveThumbOffset = false, haveThumbLength = false;
    std::uint32_t thumbOffset = 0, thumbLength = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* entry = base + dir + 2 + 12 * static_cast<std::size_t>(i);
        const int tag = static_cast<int>(Get16(entry));
        const int format = static_cast<int>(Get16(entry + 2));
        const std::uint32_t components = Get32(entry + 4);
        // format comes from an unsigned 16-bit read, so only the upper bound needs checking before
        // indexing kBytesPerFormat.
        if (format > 12) {
            SetError("Illegal format code in EXIF dir");
            return false;
        }
        // 64 bits keep components times 8 from overflowing.
        const std::uint64_t byteCount = std::uint64_t{components} * kBytesPerFormat[format];
        const std::uint8_t* value = entry + 8;
        // Values of up to 4 bytes sit in the entry's own field; longer ones lie at an offset from
        // base, checked to end within the block. Example: one rational is 8 bytes, so it is always
        // stored at an offset.
        if (byteCount > 4) {
            const std::uint32_t offset = Get32(entry + 8);
            if (offset + byteCount > limit) {
                SetError("Illegal pointer offset value in EXIF.");
                return false;
            }
            value = base + offset;
        }
        // The thumbnail tags are collected in every directory, including those on the thumbnail
        // chain, where they are the only tags used.
        if (tag == kTagThumbnailOffset) {
            haveThumbOffset = true;
            thumbOffset = static_cast<std::uint32_t>(ToInt(Number(value, format, byteCount)));
        } else if (tag == kTagThumbnailLength) {
            haveThumbLength = true;
            thumbLength = static_cast<std::uint32_t>(ToInt(Number(value, format, byteCount)));
        }
        // A directory reached through a next-directory link describes the thumbnail: it gives the
        // thumbnail's place and nothing else, so its orientation, camera or size never replaces
        // the photo's own.
        if (!thumbnailChain && !HandleTag(tag, format, value, byteCount, base, limit))
            return false;
    }
    // The link to the next directory is read as 16 bits from the start of its 4-byte field, so
    // in Motorola order (high half first) it is normally 0 and the chain ends here.
    if (linkPos + 2 <= limit) {
        const std::size_t next = Get16(base + linkPos);
        if (next != 0) {
            if (next > limit) {
                SetError("Illegal subdirectory link");
                return false;
            }
            WalkDirectory(next, base, limit, true);
        }
    }
    // A thumbnail is recorded only when both tags came from this same directory and the range
    // fits; otherwise any earlier record stays.
    if (haveThumbOffset && haveThumbLength && std::uint64_t{thumbOffset} + thumbLength <= limit) {
        info_->thumbnailPointer = base + thumbOffset;
        info_->thumbnailSize = static_cast<std::int32_t>(thumbLength);
    }
    return true;
}

// One case per tag the reader keeps: long because the EXIF tag list is long, and a case per tag
// reads better than a table of member pointers with their conversions.
bool JpegExifReader::HandleTag(int tag, int format, const std::uint8_t* value,
                               std::uint64_t byteCount, const std::uint8_t* base, std::size_t limit)
{
    // Returns false only for a subdirectory offset outside the block. An odd value elsewhere
    // leaves the walk going.
    ExifInfo& info = *info_;
    auto number = [&] { return Number(value, format, byteCount); };
    switch (tag) {
        case kTagMake: CopyText(info.cameraMake, value, byteCount, 31); break;
        case kTagModel: CopyText(info.cameraModel, value, byteCount, 39); break;
        case kTagDateTimeOriginal: CopyText(info.dateTime, value, byteCount, 19); break;
        case kTagExifVersion: {
            // Cleared first so a shorter value stays terminated; the field holds 4 bytes plus the
            // terminator.
            std::memset(info.version, 0, sizeof info.version);
            std::memcpy(info.version, value,
                        static_cast<std::size_t>(std::min<std::uint64_t>(byteCount, 4)));
            break;
        }
        case kTagOrientation: {
            const std::int32_t orientation = ToInt(number());
            // An out-of-range orientation sets the error text but does not fail the walk; the
            // record gets 0.
            if (orientation < 1 || orientation > 8) {
                SetError("Undefined rotation value");
                info.orientation = 0;
            } else {
                info.orientation = orientation;
            }
            break;
        }
        case kTagFlash: info.flashUsed = (ToInt(number()) & 7) != 0 ? 1 : 0; break;
        case kTagFocalLength: info.focalLength = ToFloat(number()); break;
        case kTagExposureTime: info.exposureTime = ToFloat(number()); break;
        case kTagShutterSpeedValue:
            // APEX: exposure is 1/2^v, used only while no ExposureTime has been read. A later
            // ExposureTime entry overwrites it, so ExposureTime wins in either order. v = 6 gives
            // 1/64 s.
            if (info.exposureTime == 0)
                info.exposureTime = ToFloat(1.0 / std::pow(2.0, number()));
            break;
        case kTagFNumber: info.apertureNumber = ToFloat(number()); break;
        case kTagApertureValue:
        case kTagMaxApertureValue:
            // The f-number is 2^(v/2), so v = 4 gives f/4. FNumber takes precedence in the same
            // way, and otherwise the first of the two aperture tags read fills the field.
            if (info.apertureNumber == 0)
                info.apertureNumber = ToFloat(std::pow(2.0, number() / 2));
            break;
        case kTagSubjectDistance: info.distance = ToFloat(number()); break;
        case kTagExposureBias: info.exposureBias = ToFloat(number()); break;
        case kTagLightSource: info.whiteBalance = ToInt(number()); break;
        case kTagMeteringMode: info.meteringMode = ToInt(number()); break;
        case kTagExposureProgram: info.exposureProgram = ToInt(number()); break;
        case kTagIsoSpeed: {
            const std::int32_t iso = ToInt(number());
            // Example: an ISO value of 2 is stored as 400.
            info.isoEquivalent = iso < 50 ? ToInt(iso * 200.0) : iso;
            break;
        }
        case kTagCompressedBitsPerPixel: info.compressionLevel = ToInt(number()); break;
        case kTagFocalPlaneXResolution: info.focalPlaneXResolution = ToFloat(number()); break;
        case kTagFocalPlaneYResolution: info.focalPlaneYResolution = ToFloat(number()); break;
        case kTagFocalPlaneResolutionUnit:
            info.focalPlaneUnit = ResolutionUnitFactor(ToInt(number()), info.focalPlaneUnit);
            break;
        case kTagXResolution: info.xResolution = ToFloat(number()); break;
        case kTagYResolution: info.yResolution = ToFloat(number()); break;
        case kTagResolutionUnit:
            info.resolutionUnit = ResolutionUnitFactor(ToInt(number()), info.resolutionUnit);
            break;
        case kTagUserComment: {
            // Trailing spaces are trimmed before any prefix test.
            std::uint64_t end = byteCount;
            while (end > 0 && value[end - 1] == ' ')
                --end;
            std::uint64_t start = 0;
            // An "ASCII" character-code prefix is skipped: the text starts at the first byte at
            // positions 5 to 9 that is neither zero nor a space. Example: "ASCII\0\0\0Hi" starts
            // at 8. Without the prefix the whole value is copied.
            if (end >= 5 && std::memcmp(value, "ASCII", 5) == 0) {
                start = end;  // nothing to copy unless a character follows the prefix
                for (std::uint64_t a = 5; a <= 9 && a < end; ++a) {
                    if (value[a] != 0 && value[a] != ' ') {
                        start = a;
                        break;
                    }
                }
            }
            CopyText(info.comments, value + start, end - start, 199);
            break;
        }
        case kTagPixelXDimension:
        case kTagPixelYDimension:
            // The larger of the two pixel dimensions is kept for the sensor-width computation in
            // ProcessExif.
            largestImageWidth_ = std::max(largestImageWidth_, ToInt(number()));
            break;
        case kTagExifDirectory:
        case kTagInteroperabilityDirectory: {
            // The subdirectory offset is read from the value; its 4 bytes lie in the entry's own
            // field or at the checked offset.
            const std::uint32_t target = Get32(value);
            if (target > limit) {
                SetError("Illegal subdirectory link");
                return false;
            }
            // Walked as part of the main chain, so its tags fill the record; it shares the same
            // loop guard.
            WalkDirectory(target, base, limit, false);
            break;
        }
        default: break;
    }
    return true;
}

}  // namespace kivrano
