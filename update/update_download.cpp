// DownloadUpdate and its worker: list what changed, copy it into the tmp folder block by block,
// check every size, then install it into the program folder.
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/progress_runner.h"
#include "mask/dialogs/show_message.h"
#include "resources/resources.h"
#include "system/file_table.h"
#include "system/files.h"
#include "system/process_start.h"
#include "system/program_folders.h"
#include "system/text.h"
#include "update/download_status.h"
#include "update/ftp_connection.h"
#include "update/install_file.h"
#include "update/internet_session.h"
#include "update/update.h"
#include "update/update_source.h"
#include "update/wait_cursor.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace kivrano {
namespace {

constexpr std::size_t kBlockSize = 10000;

struct DownloadItem {
    std::string name;
    std::uint64_t size = 0;
};

struct DownloadJob {
    UpdateSourceKind kind = UpdateSourceKind::Ftp;
    std::string source;  // the update folder, or the FTP source folder
    std::vector<DownloadItem> items;
    std::uint64_t total = 0;
};

// Reads a source file block by block: a local file of the update folder or a remote file.
class SourceReader {
public:
    SourceReader(const DownloadJob& job, const std::string& name)
    {
        if (job.kind == UpdateSourceKind::Folder)
            local_ = FileOpen(job.source + "/" + name, "rb");
        else
            remote_ = FtpOpenFile(job.source + "/" + name);
    }
    bool IsOpen() const { return local_ != nullptr || remote_ != nullptr; }
    // Bytes read, 0 at the end, -1 on a failure.
    long Read(char* buffer, std::size_t size)
    {
        if (remote_)
            return remote_->Read(buffer, size);
        const std::size_t read = std::fread(buffer, 1, size, local_.get());
        return read == 0 && std::ferror(local_.get()) ? -1 : static_cast<long>(read);
    }

private:
    FilePtr local_;
    std::unique_ptr<FtpRemoteFile> remote_;
};

// True when a file of the program folder must be replaced by the source's.
bool NeedsUpdate(const std::string& local_path, const FileInfoRecord& source,
                 const DateTime& source_time)
{
    FileInfoRecord local;
    if (!FileInfo(local_path, local))
        return true;
    return local.size != source.size || SecondsBetween(local.modified, source_time) > 0;
}

// The top-level files of the source that are new or changed, with their sizes and total.
void ListChangedFiles(DownloadJob& job)
{
    const int count = job.kind == UpdateSourceKind::Folder
                          ? ListFilesByExtensions(job.source, "", 0)
                          : FtpListFiles(job.source, "", 0);
    const std::vector<FileTableEntry> listed(
        FileTable().files.begin(),
        FileTable().files.begin() + std::min<std::size_t>(count, FileTable().files.size()));
    for (const FileTableEntry& entry : listed) {
        if (!IsSafeEntryName(entry.name))
            continue;
        FileInfoRecord info;
        const std::string path = job.source + "/" + entry.name;
        const bool found =
            job.kind == UpdateSourceKind::Folder ? FileInfo(path, info) : FtpFileInfo(path, info);
        const DateTime& time = job.kind == UpdateSourceKind::Folder ? info.modified : info.written;
        if (found && NeedsUpdate(ProgramFolderPath(entry.name), info, time)) {
            job.items.push_back(DownloadItem{entry.name, info.size});
            job.total += info.size;
        }
    }
}

void ShowCopyProgress(const DownloadJob& job, std::size_t index, std::uint64_t copied_before,
                      std::uint64_t copied)
{
    if (!ProgressRunning())
        return;
    const DownloadItem& item = job.items[index];
    const std::uint64_t so_far = copied_before + std::min(copied, item.size);
    SetProgressStatus(DownloadStatusText(static_cast<int>(index) + 1,
                                         static_cast<int>(job.items.size()), so_far, job.total),
                      10 + PartOf(so_far, job.total, 80));
    SetProgressStatus2(item.name, PartOf(copied, item.size, 100));
    SendProgressMessage(kProgressRefresh);
}

// Copies one listed file into the tmp folder. Reads until the source ends, so a source longer
// than listed shows in the size check instead of being cut to the listed size.
bool CopyToTemporary(const DownloadJob& job, std::size_t index, std::uint64_t copied_before)
{
    const DownloadItem& item = job.items[index];
    SourceReader source(job, item.name);
    FilePtr target = FileOpen(FolderPath(item.name, kFolderTemporary), "wb");
    if (!source.IsOpen() || !target)
        return false;
    std::vector<char> block(kBlockSize);
    std::uint64_t copied = 0;
    while (copied <= item.size) {
        if (!ProgressRunning())
            return false;
        const long read = source.Read(block.data(), block.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (std::fwrite(block.data(), 1, static_cast<std::size_t>(read), target.get()) !=
            static_cast<std::size_t>(read))
            return false;
        copied += static_cast<std::uint64_t>(read);
        ShowCopyProgress(job, index, copied_before, copied);
    }
    return std::fclose(target.release()) == 0;
}

bool AllSizesMatch(const DownloadJob& job)
{
    for (const DownloadItem& item : job.items) {
        const std::string path = FolderPath(item.name, kFolderTemporary);
        if (!FileExists(path) || FileSize(path) != item.size)
            return false;
    }
    return true;
}

// Moves each copy into the program folder; the program file becomes the hand-over copy, with
// the program's permissions. A file that cannot be replaced keeps its old content and its copy
// stays in the tmp folder.
void InstallAll(const DownloadJob& job)
{
    for (const DownloadItem& item : job.items) {
        const std::string copy = FolderPath(item.name, kFolderTemporary);
        const bool program = UpperAscii(item.name) == UpperAscii(ProgramFileName());
        const std::string target =
            ProgramFolderPath(program ? kHandOverFileName : std::string_view(item.name));
        if (!InstallFile(copy, target, true))
            continue;
        RemoveFile(copy);
        if (program)
            ::chmod(target.c_str(), 0755);
    }
}

bool ConnectToFtpSource()
{
    FtpLogin login;
    if (OpenInternet() && HostLookup(login) &&
        FtpConnect(login.host, login.user, login.password, login.passive))
        return true;
    CloseInternet();
    return false;
}

// The steps after the connection; false on a failure or a cancel.
bool DownloadAndInstall(DownloadJob& job)
{
    SetProgressStatus("", 5);
    SendProgressMessage(kProgressRefresh);
    ListChangedFiles(job);
    SetProgressStatus(ResourceString(18411), 10);
    SendProgressMessage(kProgressRefresh);
    std::uint64_t copied = 0;
    for (std::size_t i = 0; i < job.items.size(); ++i) {
        if (!CopyToTemporary(job, i, copied))
            return false;
        copied += job.items[i].size;
    }
    if (!AllSizesMatch(job) || !ProgressRunning())
        return false;
    InstallAll(job);
    if (ProgressRunning()) {
        SetProgressStatus2("", 0);
        SetProgressStatus(ResourceString(20001), 90);
        SendProgressMessage(kProgressRefresh);
    }
    return true;
}

void DownloadWorker(DownloadJob& job)
{
    WaitUntilProgressShown();
    SetProgressStatus(ResourceString(20000), 0);
    SendProgressMessage(kProgressRefresh);
    const bool connected = job.kind == UpdateSourceKind::Folder || ConnectToFtpSource();
    const bool ok = !connected || DownloadAndInstall(job);
    if (job.kind == UpdateSourceKind::Ftp)
        CloseInternet();
    if (!ok) {
        StopProgressRunning();
        SendProgressCancel();
        return;
    }
    SendProgressMessage(kProgressFinished);
}

}  // namespace

bool DownloadUpdate()
{
    auto job = std::make_shared<DownloadJob>();
    job->source = ReadUpdateFolder();
    job->kind = job->source.empty() ? UpdateSourceKind::Ftp : UpdateSourceKind::Folder;
    if (job->kind == UpdateSourceKind::Ftp)
        job->source = ReadUpdateServer().ftp_folder + ProgramBaseName();

    const bool completed =
        RunWithProgress2([job](void*) { DownloadWorker(*job); }, "... Update-Download", true);
    // A cancelled worker may still be between two steps: it ends before anything is decided here.
    JoinProgressWorkers();
    if (!completed) {
        ShowMessage(ResourceString(18410), kMessageIconStop);
        return true;
    }
    const std::string hand_over = ProgramFolderPath(kHandOverFileName);
    if (!FileExists(hand_over))
        return true;
    ShowWaitCursorFor(500);
    StartProgram(hand_over);
    if (QCoreApplication::instance() != nullptr)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    return false;
}

}  // namespace kivrano
