// ProgramFolderLock and ProbeFolderWriting; see program_folder_guard.h.
#include "system/program_folder_guard.h"

#include "system/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace kivrano {

namespace {

constexpr std::size_t kProbeBytes = 64 * 1024;

FolderWriting WritingFromError(int error)
{
    switch (error) {
        case ENOENT:
        case ENOTDIR: return FolderWriting::kMissing;
        case EACCES:
        case EPERM: return FolderWriting::kNoPermission;
        case EROFS: return FolderWriting::kReadOnly;
        case ENOSPC:
        case EDQUOT: return FolderWriting::kFull;
        default: return FolderWriting::kFailed;
    }
}

// Writes the probe's bytes and syncs them; 0 or the errno of the failure.
int WriteProbe(int descriptor)
{
    const std::vector<char> bytes(kProbeBytes, '\0');
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return step < 0 ? errno : ENOSPC;
        written += static_cast<std::size_t>(step);
    }
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

}  // namespace

ProgramFolderLock::~ProgramFolderLock()
{
    Release();
}

ProgramFolderLock::Result ProgramFolderLock::Acquire(std::string_view folder)
{
    Release();
    const std::string native = NativePath(folder);
    const int descriptor = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return kCannotOpen;
    int result;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return kInUse;
    }
    descriptor_ = descriptor;
    return kHeld;
}

void ProgramFolderLock::Release()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);  // closing the only descriptor ends the lock
    descriptor_ = -1;
}

FolderWriting ProbeFolderWriting(std::string_view folder)
{
    std::string probe = NativePath(folder) + "/.schreibprobe.XXXXXX";
    const int descriptor = ::mkostemp(probe.data(), O_CLOEXEC);
    if (descriptor < 0)
        return WritingFromError(errno);
    const int error = WriteProbe(descriptor);
    const int close_error = ::close(descriptor) == 0 ? 0 : errno;
    ::unlink(probe.c_str());
    if (error != 0)
        return WritingFromError(error);
    return close_error == 0 ? FolderWriting::kWritable : WritingFromError(close_error);
}

}  // namespace kivrano
