// FileStamp of local and remote files, and OpenRegularFile.
#include "update/transfer/source_file.h"

#include "system/date_time.h"
#include "system/paths.h"
#include "update/transfer/ftp_connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivrano {

bool LocalFileStamp(std::string_view path, FileStamp& stamp)
{
    struct stat status {};
    if (::stat(NativePath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.seconds = static_cast<long long>(status.st_mtime);
    return true;
}

bool SourceFileStamp(std::string_view path, UpdateSourceKind kind, FileStamp& stamp)
{
    if (kind == UpdateSourceKind::Folder)
        return LocalFileStamp(path, stamp);
    FileInfoRecord info;
    if (!FtpFileInfo(path, info))
        return false;
    stamp.size = info.size;
    // The record's first time is the server's, in UTC.
    stamp.seconds =
        info.modified.year == 0 ? -1 : SecondsBetween(DateTime{1970, 1, 1, 0, 0, 0}, info.modified);
    return true;
}

bool TargetNeedsCopy(const FileStamp& source, std::string_view target)
{
    FileStamp local;
    if (!LocalFileStamp(target, local))
        return true;
    return local.size != source.size || (source.seconds >= 0 && local.seconds < source.seconds);
}

FilePtr OpenRegularFile(std::string_view path)
{
    const int descriptor = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(descriptor, F_SETFL, 0) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    FilePtr file(::fdopen(descriptor, "rb"));
    if (!file)
        ::close(descriptor);
    return file;
}

}  // namespace kivrano
