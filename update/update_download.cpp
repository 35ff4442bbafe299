// DownloadUpdate and its worker: list what changed, copy it into the tmp folder block by block,
// check every size, then install it into the program folder.
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/progress_runner.h"
#include "mask/dialogs/show_message.h"
#include "resources/resources.h"
#include "system/file_table.h"
#include "system/files.h"
#include "system/process_start.h"
#include "system/program_folders.h"
#include "system/text.h"
#include "update/transfer/download_status.h"
#include "update/transfer/ftp_connection.h"
#include "update/transfer/install_file.h"
#include "update/transfer/internet_session.h"
#include "update/transfer/source_file.h"
#include "update/transfer/station_files.h"
#include "update/transfer/update_source.h"
#include "update/update.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace kivrano {
namespace {

constexpr std::size_t kBlockSize = 10000;

// What the operator reads when the new program cannot be started (a file that is not a program,
// a program folder that forbids starting programs).
constexpr std::string_view kHandOverFailed =
    "Das Update konnte nicht gestartet werden !\n"
    "Das Programm läuft mit der bisherigen Version weiter.";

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

// Reads a source file block by block: a regular file of the update folder or a remote file.
class SourceReader {
public:
    SourceReader(const DownloadJob& job, const std::string& name)
    {
        if (job.kind == UpdateSourceKind::Folder)
            local_ = OpenRegularFile(job.source + "/" + name);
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

// The top-level files of the source that are new or changed, with their sizes and total. Only
// regular files count. False when the operator cancelled while the list was made (each file
// costs a query on an FTP server) or a file is larger than any download may be.
bool ListChangedFiles(DownloadJob& job)
{
    const int count = job.kind == UpdateSourceKind::Folder
                          ? ListFilesByExtensions(job.source, "", 0)
                          : FtpListFiles(job.source, "", 0);
    const std::vector<FileTableEntry> listed(
        FileTable().files.begin(),
        FileTable().files.begin() + std::min<std::size_t>(count, FileTable().files.size()));
    for (const FileTableEntry& entry : listed) {
        if (!ProgressRunning())
            return false;
        if (!IsSafeEntryName(entry.name) || IsStationOwnFile(entry.name))
            continue;
        FileStamp stamp;
        if (!SourceFileStamp(job.source + "/" + entry.name, job.kind, stamp) ||
            !TargetNeedsCopy(stamp, ProgramFolderPath(entry.name)))
            continue;
        if (stamp.size > kMaxTransferBytes)
            return false;
        job.items.push_back(DownloadItem{entry.name, stamp.size});
        job.total += stamp.size;
    }
    return true;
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

// Copies one listed file into the tmp folder. A source that sends more than its listed size is
// refused as soon as it does (the copy never grows beyond the announced size); one that ends
// early shows in the size check.
bool CopyToTemporary(const DownloadJob& job, std::size_t index, std::uint64_t copied_before)
{
    const DownloadItem& item = job.items[index];
    SourceReader source(job, item.name);
    FilePtr target = FileOpen(FolderPath(item.name, kFolderTemporary), "wb");
    if (!source.IsOpen() || !target)
        return false;
    std::vector<char> block(kBlockSize);
    std::uint64_t copied = 0;
    while (true) {
        if (!ProgressRunning())
            return false;
        const long read = source.Read(block.data(), block.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        copied += static_cast<std::uint64_t>(read);
        if (copied > item.size)
            return false;
        if (std::fwrite(block.data(), 1, static_cast<std::size_t>(read), target.get()) !=
            static_cast<std::size_t>(read))
            return false;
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

// A failed or cancelled download leaves nothing of its own in the tmp folder.
void RemoveCopies(const DownloadJob& job)
{
    for (const DownloadItem& item : job.items)
        RemoveFile(FolderPath(item.name, kFolderTemporary));
}

// Moves each copy into the program folder with one rename; the program file becomes the
// hand-over copy, made executable. A file that cannot be replaced keeps its old content and its
// copy stays in the tmp folder.
void InstallAll(const DownloadJob& job)
{
    for (const DownloadItem& item : job.items) {
        const std::string copy = FolderPath(item.name, kFolderTemporary);
        const bool program = UpperAscii(item.name) == UpperAscii(ProgramFileName());
        const std::string target =
            ProgramFolderPath(program ? kHandOverFileName : std::string_view(item.name));
        if (MoveFileIntoPlace(copy, target) && program)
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
    if (!ListChangedFiles(job))
        return false;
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

// The worker's steps; nothing leaves it, not even a failed allocation.
bool RunDownload(DownloadJob& job)
{
    try {
        SetProgressStatus(ResourceString(20000), 0);
        SendProgressMessage(kProgressRefresh);
        // Every transfer ends within a second of the operator's cancel.
        ScopedTransferLimit limit([] { return !ProgressRunning(); },
                                  ScopedTransferLimit::Clock::time_point::max());
        const bool connected = job.kind == UpdateSourceKind::Folder || ConnectToFtpSource();
        const bool ok = !connected || DownloadAndInstall(job);
        if (!ok)
            RemoveCopies(job);
        return ok;
    } catch (...) {
        RemoveCopies(job);
        return false;
    }
}

void DownloadWorker(DownloadJob& job)
{
    WaitUntilProgressShown();
    const bool ok = RunDownload(job);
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
    if (!UpdateSourcePermitted())
        return true;
    auto job = std::make_shared<DownloadJob>();
    job->source = ReadUpdateFolder();
    job->kind = job->source.empty() ? UpdateSourceKind::Ftp : UpdateSourceKind::Folder;
    if (job->kind == UpdateSourceKind::Ftp)
        job->source = ReadUpdateServer().ftp_folder + ProgramBaseName();

    const bool completed =
        RunWithProgress2([job](void*) { DownloadWorker(*job); }, "... Update-Download", true);
    // A cancelled worker may still be between two steps: it ends before anything is decided here.
    // Its transfers end within a second of the cancel, its other steps are local.
    {
        WaitCursor cursor;
        JoinProgressWorkers();
    }
    if (!completed) {
        ShowMessage(ResourceString(18410), kMessageIconStop);
        return true;
    }
    if (!FileExists(ProgramFolderPath(kHandOverFileName)))
        return true;
    return !StartHandOverCopy();
}

bool StartHandOverCopy()
{
    const std::string hand_over = ProgramFolderPath(kHandOverFileName);
    ShowWaitCursorFor(500);
    if (!StartProgram(hand_over)) {
        // The station goes on with the program it has; tomorrow's check offers the update again.
        RemoveFile(hand_over);
        ShowMessage(kHandOverFailed, kMessageIconStop);
        return false;
    }
    if (QCoreApplication::instance() != nullptr)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    return true;
}

}  // namespace kivrano
