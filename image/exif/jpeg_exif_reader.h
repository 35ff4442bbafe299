// JpegExifReader: walks the header sections of a JPEG file up to the start of the compressed
// data, keeps them, and interprets the start-of-frame, comment and EXIF (APP1 "Exif") sections
// into an ExifInfo record. The image loader uses it to learn the camera's orientation tag.
//
// Every error is reported through the result and the kept error text only. The reader never reads
// outside a section it holds: offsets are checked against the section, directory loops and
// nesting are cut off, and values shorter than their format are taken as 0.
#pragma once

#include "image/exif/exif_info.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace kivrano {

class ExifByteSource;  // where the sections come from: a file or bytes in memory

class JpegExifReader {
public:
    static constexpr int kMaxSections = 20;

    // Fills `info` (zeroed by the caller); without one the reader keeps a zeroed record of its own.
    explicit JpegExifReader(ExifInfo* info = nullptr);
    JpegExifReader(const JpegExifReader&) = delete;
    JpegExifReader& operator=(const JpegExifReader&) = delete;

    // Reads sections from an open file positioned at its start. True when the start-of-scan
    // section was reached; false on any error, with the error text kept (none when the file does
    // not start with 0xFF 0xD8). The record keeps whatever was found before the error.
    bool ReadSections(std::FILE* file);
    // The same over bytes in memory.
    bool ReadSections(const std::uint8_t* data, std::size_t size);

    // Interprets an EXIF block: `p` points at "Exif" and holds length - 2 bytes, `length` being the
    // section's length field (which counts its own two bytes). True when read without a fatal
    // error.
    bool ProcessExif(const std::uint8_t* p, unsigned length);

    const char* LastError() const { return lastError_; }
    const ExifInfo& Info() const { return *info_; }
    int SectionCount() const { return static_cast<int>(sections_.size()); }

private:
    struct Section {
        std::vector<std::uint8_t> data;  // the two length bytes, then the payload
        int marker = 0;
        unsigned length = 0;
    };

    bool ReadSectionsFrom(ExifByteSource& source);
    void ProcessFrame(const Section& section);
    void ProcessComment(const std::uint8_t* payload, unsigned length);
    // thumbnailChain: the directory was reached through a next-directory link (the thumbnail's).
    bool WalkDirectory(std::size_t dir, const std::uint8_t* base, std::size_t limit,
                       bool thumbnailChain);
    bool HandleTag(int tag, int format, const std::uint8_t* value, std::uint64_t byteCount,
                   const std::uint8_t* base, std::size_t limit);
    double Number(const std::uint8_t* value, int format, std::uint64_t byteCount) const;
    unsigned Get16(const std::uint8_t* p) const;
    std::uint32_t Get32(const std::uint8_t* p) const;
    void SetError(const char* text);

    std::unique_ptr<ExifInfo> ownInfo_;
    ExifInfo* info_;
    char lastError_[100] = {};
    bool motorolaOrder_ = false;
    int largestImageWidth_ = 0;
    int directoriesWalked_ = 0;
    std::vector<std::size_t> visitedDirectories_;
    std::vector<Section> sections_;
};

}  // namespace kivrano
