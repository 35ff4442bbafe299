// InstallFile over WriteFileAtomically.
#include "update/install_file.h"

#include "system/files.h"
#include "system/paths.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace kivrano {

bool InstallFile(std::string_view source, std::string_view target, bool keep_time)
{
    const std::string native_source = NativePath(source);
    struct stat status {};
    if (::stat(native_source.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    FilePtr in = FileOpen(native_source, "rb");
    if (!in)
        return false;
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), in.get());
    if (read != bytes.size() || std::fgetc(in.get()) != EOF)
        return false;  // the file changed while it was read
    if (WriteFileAtomically(target, bytes) != 0)
        return false;
    if (keep_time) {
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        ::utimensat(AT_FDCWD, NativePath(target).c_str(), times, 0);
    }
    return true;
}

}  // namespace kivrano
