// SyncSupplementaryFolders and SyncFolder: one-way copies of the source's subfolders into the
// program folder. Nothing is ever deleted, and the station's own files (IsStationOwnFile) are
// never written. The daily synchronisation runs on a worker thread under a progress dialog that
// names what it waits for, and stops at the operator's cancel or when its time budget is spent;
// what it did not reach is synchronised the next day.
#include "image/qt/qt_application.h"
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/progress_runner.h"
#include "resources/resources.h"
#include "system/file_table.h"
#include "system/files.h"
#include "update/transfer/ftp_connection.h"
#include "update/transfer/install_file.h"
#include "update/transfer/internet_session.h"
#include "update/transfer/source_file.h"
#include "update/transfer/station_files.h"
#include "update/transfer/update_source.h"
#include "update/update.h"

#include <atomic>
#include <memory>
#include <vector>

namespace kivrano {
namespace {

// Deeper trees are not followed: a folder link pointing at its own parent would recurse forever.
constexpr int kMaxDepth = 32;

// Set on the thread that runs the synchronisation under the progress dialog.
thread_local bool t_in_dialog = false;

// The dialog's status line holds about 40 characters: a longer path keeps its start and its end
// around "...", never split inside a UTF-8 character.
std::string ShortenedPath(std::string_view path)
{
    constexpr std::size_t kMaxCharacters = 30;
    if (path.size() <= kMaxCharacters)
        return std::string(path);
    const auto is_continuation = [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    };
    std::size_t head = kMaxCharacters / 2 - 2;
    while (head > 0 && is_continuation(path[head]))
        --head;
    std::size_t tail = path.size() - (kMaxCharacters - kMaxCharacters / 2 - 1);
    while (tail < path.size() && is_continuation(path[tail]))
        ++tail;
    return std::string(path.substr(0, head)) + "..." + std::string(path.substr(tail));
}

// Shows what the synchronisation is doing (or waits for) in its dialog.
void ShowSyncStatus(const std::string& text, int percent)
{
    if (!t_in_dialog || !ProgressRunning())
        return;
    SetProgressStatus(text, percent);
    SendProgressMessage(kProgressRefresh);
}

std::vector<FileTableEntry> ListSourceFiles(std::string_view source, UpdateSourceKind kind)
{
    const int count = kind == UpdateSourceKind::Folder ? ListFilesByExtensions(source, "", 0)
                                                       : FtpListFiles(source, "", 0);
    const auto& files = FileTable().files;
    return {files.begin(),
            files.begin() +
                std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), files.size())};
}

std::vector<std::string> ListSourceFolders(std::string_view source, UpdateSourceKind kind)
{
    if (kind == UpdateSourceKind::Folder)
        ListFolderNames(source);
    else
        FtpListFolders(source);
    return FolderNames();
}

void SyncFile(const std::string& source, const std::string& target, UpdateSourceKind kind)
{
    FileStamp stamp;
    if (!SourceFileStamp(source, kind, stamp) || !TargetNeedsCopy(stamp, target))
        return;
    if (kind == UpdateSourceKind::Folder)
        InstallFile(source, target, true);
    else
        FtpDownload(true, source, target);
}

void SyncFolderAt(std::string_view source, std::string_view target, UpdateSourceKind kind,
                  int depth)
{
    const std::string target_path = ProgramFolderPath(target);
    if (depth > kMaxDepth || TransferStopped() || MakeFolder(target_path) != 0)
        return;
    const std::string from(source);
    for (const FileTableEntry& file : ListSourceFiles(source, kind)) {
        if (TransferStopped())
            return;
        const std::string relative = std::string(target) + "/" + file.name;
        if (!IsSafeEntryName(file.name) || IsStationOwnFile(relative))
            continue;
        ShowSyncStatus("Abgleich: " + ShortenedPath(relative), Progress().percent.load());
        SyncFile(from + "/" + file.name, target_path + "/" + file.name, kind);
    }
    for (const std::string& folder : ListSourceFolders(source, kind))
        if (IsSafeEntryName(folder))
            SyncFolderAt(from + "/" + folder, std::string(target) + "/" + folder, kind, depth + 1);
}

// Each subfolder of the source in turn, the bar counting them. Takes its own copy of the names:
// the listings below overwrite the shared folder-name array.
void SyncSubfolders(const std::string& source, std::vector<std::string> subfolders,
                    UpdateSourceKind kind)
{
    for (std::size_t i = 0; i < subfolders.size() && !TransferStopped(); ++i) {
        const std::string& name = subfolders[i];
        if (!IsSafeEntryName(name))
            continue;
        ShowSyncStatus("Abgleich: " + ShortenedPath(name),
                       static_cast<int>(i * 100 / std::max<std::size_t>(subfolders.size(), 1)));
        SyncFolder(source + "/" + name, name, kind);
    }
}

void SyncAll()
{
    const std::string folder = ReadUpdateFolder();
    if (!folder.empty()) {
        ListFolderNames(folder);
        SyncSubfolders(folder, FolderNames(), UpdateSourceKind::Folder);
        return;
    }
    ShowSyncStatus(std::string(ResourceString(20000)), 0);
    FtpLogin login;
    if (!OpenInternet() || !HostLookup(login) ||
        !FtpConnect(login.host, login.user, login.password, login.passive))
        return;
    const std::string source = ReadUpdateServer().ftp_folder + ProgramBaseName();
    FtpListFolders(source);
    SyncSubfolders(source, FolderNames(), UpdateSourceKind::Ftp);
    FtpDisconnect();
}

// The synchronisation within its budget; with in_dialog, also until the dialog is cancelled.
// Nothing leaves it, not even a failed allocation.
void SyncWithin(ScopedTransferLimit::Clock::time_point deadline, bool in_dialog)
{
    t_in_dialog = in_dialog;
    try {
        ScopedTransferLimit limit([in_dialog] { return in_dialog && !ProgressRunning(); },
                                  deadline);
        SyncAll();
    } catch (...) {
    }
    t_in_dialog = false;
}

}  // namespace

void SyncFolder(std::string_view source, std::string_view target, UpdateSourceKind kind)
{
    SyncFolderAt(source, target, kind, 0);
}

void SyncSupplementaryFolders()
{
    const auto deadline = ScopedTransferLimit::Clock::now() +
                          std::chrono::seconds(CurrentInternetTimeouts().sync_seconds);
    // Without a window there is nothing to keep responsive: the steps run on this thread.
    if (!IsWidgetApplication()) {
        SyncWithin(deadline, false);
        return;
    }
    auto started = std::make_shared<std::atomic<bool>>(false);
    RunWithProgress(
        [deadline, started](void*) {
            started->store(true);
            WaitUntilProgressShown();
            SyncWithin(deadline, true);
            SendProgressMessage(kProgressFinished);
        },
        "... Update-Abgleich", true);
    {
        // After a cancel the worker ends within a second: its transfers check the cancel.
        WaitCursor cursor;
        JoinProgressWorkers();
    }
    if (!started->load())
        SyncWithin(deadline, false);  // no dialog could be shown (one is open already)
}

}  // namespace kivrano
