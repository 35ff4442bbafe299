// SyncSupplementaryFolders and SyncFolder: one-way copies of the source's subfolders into the
// program folder. Nothing is ever deleted.
#include "system/file_table.h"
#include "system/files.h"
#include "update/ftp_connection.h"
#include "update/install_file.h"
#include "update/internet_session.h"
#include "update/update.h"
#include "update/update_source.h"

#include <vector>

namespace kivrano {
namespace {

// Deeper trees are not followed: a folder link pointing at its own parent would recurse forever.
constexpr int kMaxDepth = 32;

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
    FileInfoRecord info;
    const bool found =
        kind == UpdateSourceKind::Folder ? FileInfo(source, info) : FtpFileInfo(source, info);
    if (!found)
        return;
    const DateTime& source_time = kind == UpdateSourceKind::Folder ? info.modified : info.written;
    FileInfoRecord local;
    if (FileInfo(target, local) && local.size == info.size &&
        SecondsBetween(local.modified, source_time) <= 0)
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
    if (depth > kMaxDepth || MakeFolder(target_path) != 0)
        return;
    const std::string from(source);
    for (const FileTableEntry& file : ListSourceFiles(source, kind))
        if (IsSafeEntryName(file.name))
            SyncFile(from + "/" + file.name, target_path + "/" + file.name, kind);
    for (const std::string& folder : ListSourceFolders(source, kind))
        if (IsSafeEntryName(folder))
            SyncFolderAt(from + "/" + folder, std::string(target) + "/" + folder, kind, depth + 1);
}

}  // namespace

void SyncFolder(std::string_view source, std::string_view target, UpdateSourceKind kind)
{
    SyncFolderAt(source, target, kind, 0);
}

void SyncSupplementaryFolders()
{
    const std::string folder = ReadUpdateFolder();
    if (!folder.empty()) {
        ListFolderNames(folder);
        const std::vector<std::string> subfolders = FolderNames();
        for (const std::string& name : subfolders)
            if (IsSafeEntryName(name))
                SyncFolder(folder + "/" + name, name, UpdateSourceKind::Folder);
        return;
    }
    FtpLogin login;
    if (!OpenInternet() || !HostLookup(login) ||
        !FtpConnect(login.host, login.user, login.password, login.passive))
        return;
    const std::string source = ReadUpdateServer().ftp_folder + ProgramBaseName();
    FtpListFolders(source);
    const std::vector<std::string> subfolders = FolderNames();
    for (const std::string& name : subfolders)
        if (IsSafeEntryName(name))
            SyncFolder(source + "/" + name, name, UpdateSourceKind::Ftp);
    FtpDisconnect();
}

}  // namespace kivrano
