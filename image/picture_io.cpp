// CPicture's file input and output: Load (with EXIF orientation and the RAW format), LoadScaled,
// the reduced thumbnail load, bitmap resources, Save by extension and ProbeFileSize.
#include "image/bitmap_resources.h"
#include "image/codecs/bmp_codec.h"
#include "image/codecs/file_bytes.h"
#include "image/codecs/gif_codec.h"
#include "image/codecs/jpeg_codec.h"
#include "image/codecs/raw_codec.h"
#include "image/codecs/tiff_codec.h"
#include "image/exif/jpeg_exif_reader.h"
#include "image/geometry/resample.h"
#include "image/picture.h"
#include "system/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kivrano {

namespace {

std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

bool IsJpegName(const std::string& upper)
{
    return upper.size() > 4 && (EndsWith(upper, ".JPG") || EndsWith(upper, ".JPEG"));
}

bool IsRawName(const std::string& upper)
{
    return upper.size() >= 5 && EndsWith(upper, ".RAW");
}

// The quarter turns with the EXIF orientation of the file's header sections added: 6 turns
// clockwise once more, 8 once less; anything else, or no EXIF block, changes nothing.
int WithExifOrientation(const std::vector<std::uint8_t>& bytes, int quarterTurns)
{
    ExifInfo info;
    std::memset(&info, 0, sizeof info);
    JpegExifReader reader(&info);
    reader.ReadSections(bytes.data(), bytes.size());
    if (info.orientation == 6)
        return (quarterTurns + 1) % 4;
    if (info.orientation == 8)
        return (quarterTurns + 3) % 4;
    return quarterTurns;
}

enum class FileKind { kUnknown, kJpeg, kBmp, kTiff, kGif };

FileKind KindOf(const std::vector<std::uint8_t>& bytes)
{
    const std::uint8_t* b = bytes.data();
    if (bytes.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return FileKind::kJpeg;
    if (bytes.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        return FileKind::kBmp;
    if (bytes.size() >= 4 &&
        ((b[0] == 'I' && b[1] == 'I' && (b[2] == 42 || b[2] == 43) && b[3] == 0) ||
         (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && (b[3] == 42 || b[3] == 43))))
        return FileKind::kTiff;
    if (bytes.size() >= 6 && std::memcmp(b, "GIF8", 4) == 0)
        return FileKind::kGif;
    return FileKind::kUnknown;
}

// Decodes any supported file into `store` at full size, or JPEGs reduced when `jpeg` asks.
bool DecodeFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                PixelStore& store, const JpegDecodeOptions& jpeg = {},
                JpegDecodeResult* jpegResult = nullptr)
{
    switch (KindOf(bytes)) {
        case FileKind::kJpeg:
            return DecodeJpeg(bytes.data(), bytes.size(), store, jpeg, jpegResult);
        case FileKind::kBmp: return DecodeBmp(bytes.data(), bytes.size(), store);
        case FileKind::kTiff: return DecodeTiffFile(fileName, store);
        case FileKind::kGif: return DecodeGifFile(fileName, store);
        default: return false;
    }
}

}  // namespace

// Decodes the file unturned into the store and works out the quarter turns still to apply
// (the caller's plus the EXIF correction). Shared by Load, LoadScaled and LoadReduced.
static bool LoadUnturned(const std::string& fileName, bool exifOrientation, int& quarterTurns,
                         PixelStore& store, const JpegDecodeOptions& jpeg = {},
                         JpegDecodeResult* jpegResult = nullptr)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(fileName, bytes))
        return false;
    const std::string upper = UpperCase(fileName);
    if (exifOrientation && IsJpegName(upper))
        quarterTurns = WithExifOrientation(bytes, quarterTurns);
    if (IsRawName(upper))
        return DecodeRaw(bytes.data(), bytes.size(), 0, store);
    return DecodeFile(fileName, bytes, store, jpeg, jpegResult);
}

int CPicture::Load(const std::string& fileName, int quarterTurns, bool exifOrientation)
{
    Release();
    if (quarterTurns < 0 || quarterTurns > 3)
        return 1;
    if (!LoadUnturned(fileName, exifOrientation, quarterTurns, store_) ||
        RotateQuarter(quarterTurns) != 0) {
        Release();
        return 1;
    }
    return 0;
}

int CPicture::LoadScaled(const std::string& fileName, int longSide, int quarterTurns,
                         bool exifOrientation)
{
    if (longSide < 1)
        return Load(fileName, quarterTurns, exifOrientation);
    Release();
    if (quarterTurns < 0 || quarterTurns > 3)
        return 1;
    if (IsRawName(UpperCase(fileName))) {
        // A RAW file is resampled straight from its pixels, without a full-size store first.
        std::vector<std::uint8_t> bytes;
        int width = 0, height = 0;
        if (!ReadFileBytes(fileName, bytes) || bytes.size() < kRawHeaderSize ||
            !ReadRawSize(bytes.data(), bytes.size(), width, height) || width <= 0 || height <= 0 ||
            (bytes.size() - kRawHeaderSize) / 3 / static_cast<std::size_t>(width) <
                static_cast<std::size_t>(height))
            return 1;
        const SourcePixels pixels{bytes.data() + kRawHeaderSize,
                                  static_cast<std::size_t>(width) * 3, width, height, true};
        if (!TurnAndResampleInto(pixels, quarterTurns, longSide, store_)) {
            Release();
            return 1;
        }
        return 0;
    }
    if (!LoadUnturned(fileName, exifOrientation, quarterTurns, store_) ||
        TurnAndResample(quarterTurns, longSide) != 0) {
        Release();
        return 1;
    }
    return 0;
}

int CPicture::LoadReduced(const std::string& fileName, int minLongSide, int& photoWidth,
                          int& photoHeight)
{
    photoWidth = photoHeight = 0;
    Release();
    int quarterTurns = 0;
    JpegDecodeOptions options;
    options.minLongSide = minLongSide;
    JpegDecodeResult header;
    if (!LoadUnturned(fileName, true, quarterTurns, store_, options, &header) ||
        RotateQuarter(quarterTurns) != 0) {
        Release();
        return 1;
    }
    const bool odd = quarterTurns % 2 != 0;
    if (header.fullWidth > 0) {
        photoWidth = odd ? header.fullHeight : header.fullWidth;
        photoHeight = odd ? header.fullWidth : header.fullHeight;
    } else {
        photoWidth = Width();
        photoHeight = Height();
    }
    return 0;
}

bool CPicture::CanLoadReduced(const std::string& fileName)
{
    return IsJpegName(UpperCase(fileName));
}

int CPicture::LoadResource(int resourceId)
{
    Release();
    const std::span<const std::uint8_t> bytes = BitmapResourceBytes(resourceId);
    if (bytes.empty() || !DecodeBmp(bytes.data(), bytes.size(), store_)) {
        Release();
        return 1;
    }
    return 0;
}

namespace {

// Writes the encoded picture so that it replaces an older file whole or not at all (see
// WriteFileAtomically: the permissions of the replaced file stay, the file is synced).
int WriteThenRename(const std::string& fileName, bool jpeg, const PixelStore& store,
                    FileSync sync)
{
    auto encode = [&](std::FILE* file) {
        if (jpeg)
            return EncodeJpeg(store, file);
        const std::vector<std::uint8_t> bytes = EncodeBmp(store);
        return !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    };
    switch (WriteFileAtomically(fileName, encode, sync)) {
        case kAtomicWritten: return 0;
        case kAtomicCannotCreate: return CPicture::kSaveCannotCreate;
        case kAtomicRenameFailed: return CPicture::kSaveRenameFailed;
        default: return CPicture::kSaveWriteFailed;
    }
}

}  // namespace

int CPicture::Save(const std::string& fileName, FileSync sync) const
{
    const std::string upper = UpperCase(fileName);
    const bool jpeg = EndsWith(upper, ".JPG") || EndsWith(upper, ".JPEG");
    if (!jpeg && !EndsWith(upper, ".BMP"))
        return kSaveUnknownExtension;
    if (IsEmpty())
        return kSaveEmptyPicture;
    return WriteThenRename(fileName, jpeg, store_, sync);
}

CPicture::Size CPicture::ProbeFileSize(const std::string& fileName)
{
    Size size;
    const std::string upper = UpperCase(fileName);
    const std::string last = upper.size() >= 3 ? upper.substr(upper.size() - 3) : upper;
    if (last == "RAW" || last == "BMP") {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
        std::uint8_t header[54];
        const std::size_t need = last == "RAW" ? 12 : 54;
        if (!file || std::fread(header, 1, need, file.get()) != need)
            return size;
        if (last == "RAW") {
            ReadRawSize(header, need, size.width, size.height);
        } else {
            size.width = static_cast<std::int32_t>(header[18] | header[19] << 8 | header[20] << 16 |
                                                   static_cast<std::uint32_t>(header[21]) << 24);
            size.height =
                static_cast<std::int32_t>(header[22] | header[23] << 8 | header[24] << 16 |
                                          static_cast<std::uint32_t>(header[25]) << 24);
        }
        return size;
    }
    if (last == "JPG" || last == "PEG" || last == "TIF" || last == "IFF") {
        CPicture picture;
        if (picture.Load(fileName) == 0)
            size = {picture.Width(), picture.Height()};
    }
    return size;
}

}  // namespace kivrano
