// What the update compares before it copies a file: the size and the last write time in UTC
// seconds, of a file of the update folder, of the FTP server or of the program folder. Only
// regular files take part; pipes, devices and links to them are skipped.
#pragma once

#include "system/files.h"
#include "update/transfer/update_source.h"

#include <cstdint>
#include <string_view>

namespace kivrano {

struct FileStamp {
    std::uint64_t size = 0;
    long long seconds = -1;  // last write time, seconds since 1970 UTC; -1 when unknown
};

// A regular file (links followed); false for a missing file, a folder, a pipe or a device.
bool LocalFileStamp(std::string_view path, FileStamp& stamp);
// A file of the source: LocalFileStamp for an update folder, the file query for the FTP server.
bool SourceFileStamp(std::string_view path, UpdateSourceKind kind, FileStamp& stamp);

// True when target must take the source's file: it is missing or no regular file, its size
// differs, or it was last written before the source. Both times are UTC seconds, so the time of
// year (summer or winter time) and the time zone never make a file look changed.
bool TargetNeedsCopy(const FileStamp& source, std::string_view target);

// Opens a regular file for binary reading; null for anything else. A pipe is never waited on.
FilePtr OpenRegularFile(std::string_view path);

}  // namespace kivrano
