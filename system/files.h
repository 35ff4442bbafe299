// File and folder queries and changes. Paths may use '/' or '\'. Lookups that fail on a path
// beginning with a drive letter ask ReconnectDrive once and look again; Linux has no remembered
// network drives, so that retry never finds anything new, but the rule stays in one place.
#pragma once

#include "system/date_time.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kivrano {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file in a stream mode ("r", "w", "rb", "wb", ...); null when it cannot be opened.
FilePtr FileOpen(std::string_view path, const char* mode);

// Attribute bits in the Windows layout the listings filter on. On Linux a name beginning with
// '.' is hidden, anything but a regular file or folder (device, socket, pipe) counts as system,
// and a file without write permission for its owner is read-only.
enum FileAttribute : std::uint32_t {
    kAttributeReadOnly = 0x01,
    kAttributeHidden = 0x02,
    kAttributeSystem = 0x04,
    kAttributeDirectory = 0x10,
    kAttributeArchive = 0x20,
};
constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFFu;

bool FileExists(std::string_view path);  // an existing file; a folder gives false
// A drive ("D:", "D:\") is true without looking; else an existing folder other than "." and "..".
bool FolderExists(std::string_view path);
std::uint64_t FileSize(std::string_view path);        // 0 when not found
std::uint32_t FileAttributes(std::string_view path);  // kInvalidAttributes when not found

struct FileInfoRecord {
    std::string name;  // the file name, up to 299 characters
    std::uint64_t size = 0;
    DateTime modified;  // last write time, local time
    DateTime written;   // the same time again
};
bool FileInfo(std::string_view path, FileInfoRecord& info);

// Result codes of CopyOneFile.
enum CopyResult : int {
    kCopied = 0,
    kCopyFailed = 1,        // source not readable, or a read or write failed
    kCopySizeMismatch = 2,  // source missing, or its or the copy's size differs from expected
};
int CopyOneFile(std::string_view source, std::string_view target, bool keep_times = false,
                bool keep_attributes = false, std::uint64_t expected_size = 0);

// True when the file is gone afterwards (also when it never existed).
bool RemoveFile(std::string_view path);

// 0 when the folder exists afterwards (missing parents are made first), 1 when it cannot be made.
int MakeFolder(std::string_view path);

// 0 reconnected, 1 already connected, 2 not a network drive or the connection failed, 3 no
// letter given. Linux keeps no remembered network drives: every letter gives 2.
int ReconnectDrive(char letter);

// Writes a file so that the old one is replaced whole or not at all. The content goes to a
// temporary file of a unique name in the same folder (two writers of one file never meet there),
// which takes the permissions of the file it replaces (NewFilePermissions for a new file), is
// synced to the disk (see FileSync) and renamed over the path; the folder is synced after the
// rename. On any failure the temporary file is removed and the old file stays untouched.
enum AtomicWriteResult : int {
    kAtomicWritten = 0,
    kAtomicCannotCreate = 1,  // no temporary file could be made (no folder, no name, no space)
    kAtomicWriteFailed = 2,   // the writer or the flush, sync or close failed
    kAtomicRenameFailed = 3,  // the temporary file could not take the path's place
};
// Whether the written file must survive a power cut: settings and the operator's photos do;
// working files of the tmp folder (thumbnails, the editor's picture), which are made again when
// missing, skip the two syncs, which cost more than the writing itself on a slow disk.
enum class FileSync { kDurable, kWorkingFile };
// The writer puts the content into the open stream and returns false when it failed.
using FileWriter = std::function<bool(std::FILE*)>;
int WriteFileAtomically(std::string_view path, const FileWriter& write,
                        FileSync sync = FileSync::kDurable);  // an AtomicWriteResult

// The same for bytes in memory: 0 when written, 1 on any failure.
int WriteFileAtomically(std::string_view path, std::string_view bytes);

// The permissions WriteFileAtomically gives a file it makes new: 0644 until changed. A station
// installed by the package shares its program folder with the station's group and sets 0664.
void SetNewFilePermissions(unsigned mode);
unsigned NewFilePermissions();

// Puts a finished file in the place of `path` by a rename within one file system, durably: the
// file's bytes are synced before and its folder after the rename (the last step of
// WriteFileAtomically, for a file written elsewhere first, such as a download). The moved file
// keeps the permissions of the file it replaces. False when the file cannot be opened or the rename
// fails; errno then tells why (EXDEV: the two are on different file systems).
bool RenameIntoPlace(std::string_view file, std::string_view path);

}  // namespace kivrano
