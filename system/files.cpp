// File and folder queries and changes; see files.h.
#include "system/files.h"

#include "system/encoding.h"
#include "system/paths.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kivrano {

namespace {

std::atomic<unsigned> new_file_permissions{0644};

bool StartsWithDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// stat with the reconnect rule: a failed lookup on a drive path reconnects the drive once.
bool StatWithReconnect(std::string_view path, struct stat& status)
{
    std::string native = NativePath(path);
    if (native.empty())
        return false;
    if (::stat(native.c_str(), &status) == 0)
        return true;
    if (StartsWithDriveLetter(path) && ReconnectDrive(path[0]) == 0)
        return ::stat(native.c_str(), &status) == 0;
    return false;
}

std::uint32_t AttributesOf(std::string_view path, const struct stat& status)
{
    std::uint32_t attributes = 0;
    std::string name = FileNameOf(path);
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= kAttributeHidden;
    if (S_ISDIR(status.st_mode))
        attributes |= kAttributeDirectory;
    else if (S_ISREG(status.st_mode))
        attributes |= kAttributeArchive;
    else
        attributes |= kAttributeSystem;
    if ((status.st_mode & S_IWUSR) == 0)
        attributes |= kAttributeReadOnly;
    return attributes;
}

}  // namespace

FilePtr FileOpen(std::string_view path, const char* mode)
{
    std::string native = NativePath(path);
    if (native.empty() || mode == nullptr)
        return nullptr;
    FilePtr file(std::fopen(native.c_str(), mode));
    if (!file && StartsWithDriveLetter(path) && ReconnectDrive(path[0]) == 0)
        file.reset(std::fopen(native.c_str(), mode));
    // A folder opens for reading on Linux; it is no file.
    if (file) {
        struct stat status {};
        if (::fstat(::fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode))
            file.reset();
    }
    return file;
}

bool FileExists(std::string_view path)
{
    struct stat status {};
    return StatWithReconnect(path, status) && !S_ISDIR(status.st_mode);
}

bool FolderExists(std::string_view path)
{
    if (path.size() <= 3 && path.size() >= 2 && path[1] == ':')
        return true;
    if (path == "." || path == "..")
        return false;
    struct stat status {};
    return StatWithReconnect(path, status) && S_ISDIR(status.st_mode);
}

std::uint64_t FileSize(std::string_view path)
{
    struct stat status {};
    if (!StatWithReconnect(path, status) || S_ISDIR(status.st_mode))
        return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

std::uint32_t FileAttributes(std::string_view path)
{
    struct stat status {};
    if (!StatWithReconnect(path, status))
        return kInvalidAttributes;
    return AttributesOf(path, status);
}

bool FileInfo(std::string_view path, FileInfoRecord& info)
{
    struct stat status {};
    if (!StatWithReconnect(path, status))
        return false;
    info.name = FileNameOf(path);
    CutToCharacters(info.name, 299);
    info.size = S_ISDIR(status.st_mode) ? 0 : static_cast<std::uint64_t>(status.st_size);
    info.modified = LocalDateTime(status.st_mtime);
    info.written = info.modified;
    return true;
}

int CopyOneFile(std::string_view source, std::string_view target, bool keep_times,
                bool keep_attributes, std::uint64_t expected_size)
{
    struct stat source_status {};
    if (!StatWithReconnect(source, source_status) || S_ISDIR(source_status.st_mode))
        return kCopySizeMismatch;
    if (expected_size != 0 && static_cast<std::uint64_t>(source_status.st_size) != expected_size)
        return kCopySizeMismatch;
    std::string native_target = NativePath(target);
    struct stat target_status {};
    if (::stat(native_target.c_str(), &target_status) == 0 &&
        target_status.st_dev == source_status.st_dev &&
        target_status.st_ino == source_status.st_ino)
        return kCopyFailed;  // copying a file onto itself would truncate it
    if (keep_attributes && FileExists(target))
        ::chmod(native_target.c_str(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);

    FilePtr in = FileOpen(source, "rb");
    if (!in)
        return kCopyFailed;
    FilePtr out = FileOpen(target, "wb");
    if (!out)
        return kCopyFailed;

    // Copy in blocks of 10000 bytes until the end of the source; a short write is a failure.
    std::vector<char> block(10000);
    bool failed = false;
    for (;;) {
        std::size_t read = std::fread(block.data(), 1, block.size(), in.get());
        if (read > 0 && std::fwrite(block.data(), 1, read, out.get()) != read) {
            failed = true;
            break;
        }
        if (read < block.size()) {
            failed = std::ferror(in.get()) != 0;
            break;
        }
    }
    if (std::fclose(out.release()) != 0)
        failed = true;
    if (failed) {
        ::unlink(native_target.c_str());
        return kCopyFailed;
    }
    if (keep_times) {
        struct timespec times[2] = {source_status.st_atim, source_status.st_mtim};
        ::utimensat(AT_FDCWD, native_target.c_str(), times, 0);
    }
    if (keep_attributes)
        ::chmod(native_target.c_str(), source_status.st_mode & 07777);

    if (::stat(native_target.c_str(), &target_status) != 0)
        return kCopyFailed;
    if (expected_size != 0 && static_cast<std::uint64_t>(target_status.st_size) != expected_size) {
        ::unlink(native_target.c_str());
        return kCopySizeMismatch;
    }
    return kCopied;
}

bool RemoveFile(std::string_view path)
{
    std::string native = NativePath(path);
    if (native.empty())
        return false;
    struct stat status {};
    if (::lstat(native.c_str(), &status) != 0)
        return errno == ENOENT;
    if (S_ISDIR(status.st_mode))
        return false;  // a folder is never removed as a file
    ::unlink(native.c_str());
    return ::lstat(native.c_str(), &status) != 0 && errno == ENOENT;
}

int MakeFolder(std::string_view path)
{
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (native.empty())
        return 1;
    if (FolderExists(native))
        return 0;
    if (::mkdir(native.c_str(), 0777) == 0 || FolderExists(native))
        return 0;
    if (errno != ENOENT)
        return 1;
    std::size_t separator = native.find_last_of('/');
    if (separator == std::string::npos || separator == 0)
        return 1;
    if (MakeFolder(native.substr(0, separator)) != 0)
        return 1;
    ::mkdir(native.c_str(), 0777);
    return FolderExists(native) ? 0 : 1;
}

int ReconnectDrive(char letter)
{
    bool is_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return is_letter ? 2 : 3;
}

namespace {

// The folder a path's file lives in, for the temporary file and the sync of the rename.
std::string FolderOfFile(const std::string& native)
{
    if (native.find('/') == std::string::npos)
        return ".";
    PathParts parts = SplitPath(native);
    return parts.folder.empty() ? std::string("/") : parts.folder;
}

void SyncFolder(const std::string& folder)
{
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// Renames `from` to `to`; a durable rename syncs the folder afterwards, which makes the rename
// itself survive a power cut.
bool Rename(const std::string& from, const std::string& to, FileSync sync)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    if (sync == FileSync::kDurable)
        SyncFolder(FolderOfFile(to));
    return true;
}

}  // namespace

int WriteFileAtomically(std::string_view path, const FileWriter& write, FileSync sync)
{
    const bool durable = sync == FileSync::kDurable;
    std::string native = NativePath(path);
    if (FileNameOf(native).empty() || !write)
        return kAtomicCannotCreate;
    const std::string folder = FolderOfFile(native);
    // A unique name per writer, so two writers of the same file never share a temporary file.
    std::string temporary = folder + "/." + FileNameOf(native) + ".XXXXXX";
    int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return kAtomicCannotCreate;
    std::FILE* stream = ::fdopen(descriptor, "wb");
    if (stream == nullptr) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return kAtomicCannotCreate;
    }

    // Keep the permissions of the file being replaced; a new file gets NewFilePermissions.
    struct stat old_status {};
    mode_t mode = ::stat(native.c_str(), &old_status) == 0 ? (old_status.st_mode & 07777)
                                                           : NewFilePermissions();
    bool ok = write(stream) && std::fflush(stream) == 0 && std::ferror(stream) == 0 &&
              ::fchmod(descriptor, mode) == 0 && (!durable || ::fsync(descriptor) == 0);
    ok = std::fclose(stream) == 0 && ok;
    if (!ok) {
        ::unlink(temporary.c_str());
        return kAtomicWriteFailed;
    }
    if (!Rename(temporary, native, sync)) {
        ::unlink(temporary.c_str());
        return kAtomicRenameFailed;
    }
    return kAtomicWritten;
}

int WriteFileAtomically(std::string_view path, std::string_view bytes)
{
    auto write_bytes = [bytes](std::FILE* stream) {
        return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    };
    return WriteFileAtomically(path, write_bytes) == kAtomicWritten ? 0 : 1;
}

void SetNewFilePermissions(unsigned mode)
{
    new_file_permissions = mode & 0777;
}

unsigned NewFilePermissions()
{
    return new_file_permissions;
}

bool RenameIntoPlace(std::string_view file, std::string_view path)
{
    const std::string from = NativePath(file);
    const std::string to = NativePath(path);
    const int descriptor = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct stat old_status {};
    if (::stat(to.c_str(), &old_status) == 0)
        ::fchmod(descriptor, old_status.st_mode & 07777);
    ::fsync(descriptor);
    ::close(descriptor);
    return Rename(from, to, FileSync::kDurable);
}

}  // namespace kivrano
