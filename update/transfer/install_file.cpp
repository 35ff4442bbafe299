// InstallFile over WriteFileAtomically, and MoveFileIntoPlace over RenameIntoPlace.
#include "update/transfer/install_file.h"

#include "system/files.h"
#include "system/paths.h"
#include "update/transfer/source_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kivrano {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// Copies in to out block by block; false on a read or write failure or when in does not hold
// exactly size bytes (it changed while it was read).
bool CopyBlocks(std::FILE* in, std::FILE* out, std::uint64_t size)
{
    std::vector<char> block(kBlockSize);
    std::uint64_t copied = 0;
    while (true) {
        const std::size_t read = std::fread(block.data(), 1, block.size(), in);
        if (read == 0)
            break;
        if (std::fwrite(block.data(), 1, read, out) != read)
            return false;
        copied += read;
        if (copied > size)
            return false;
    }
    return !std::ferror(in) && copied == size;
}

}  // namespace

bool InstallFile(std::string_view source, std::string_view target, bool keep_time)
{
    FilePtr in = OpenRegularFile(source);
    if (!in)
        return false;
    struct stat status {};
    if (::fstat(::fileno(in.get()), &status) != 0)
        return false;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (WriteFileAtomically(target, [&](std::FILE* out) {
            return CopyBlocks(in.get(), out, size);
        }) != kAtomicWritten)
        return false;
    if (keep_time) {
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        ::utimensat(AT_FDCWD, NativePath(target).c_str(), times, 0);
    }
    return true;
}

bool MoveFileIntoPlace(std::string_view source, std::string_view target)
{
    const std::string from = NativePath(source);
    const std::string to = NativePath(target);
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if (RenameIntoPlace(from, to))
        return true;
    if (errno != EXDEV || !InstallFile(from, to, true))
        return false;
    RemoveFile(from);
    return true;
}

}  // namespace kivrano
