// FindInstallation and the running installation; see installation.h.
#include "system/installation.h"

#include "system/files.h"
#include "system/paths.h"
#include "system/process_start.h"
#include "system/program_folders.h"
#include "system/text.h"
#include "system/text_file.h"

#include <sys/stat.h>

namespace kivrano {

namespace {

constexpr int kMaxFolderLine = 300;
constexpr mode_t kGroupUmask = 002;
constexpr unsigned kGroupFilePermissions = 0664;

// The program folder named in programmordner.ini; empty when the line names none that fits.
std::string NamedProgramFolder(std::FILE* file)
{
    std::string line;
    if (ReadConfigLine(file, line, kMaxFolderLine) != 0)
        return {};
    Trim(line);
    const std::string folder = NativePath(line);
    if (folder.empty() || folder[0] != '/' || !FitsBaseFolder(folder))
        return {};
    return folder;
}

}  // namespace

Installation FindInstallation(std::string_view program_files)
{
    Installation installation;
    installation.program_files = std::string(program_files);
    installation.program_folder = installation.program_files;
    if (program_files.empty())
        return installation;
    const FilePtr file =
        FileOpen(std::string(program_files) + "/" + std::string(kProgramFolderFile), "rb");
    if (!file)
        return installation;
    installation.packaged = true;
    installation.program_folder = NamedProgramFolder(file.get());
    return installation;
}

const Installation& RunningInstallation()
{
    static const Installation running = FindInstallation(FolderOf(OwnProgramPath()));
    return running;
}

const Installation& EnterInstallation()
{
    const Installation& running = RunningInstallation();
    if (running.packaged) {
        ::umask(kGroupUmask);
        SetNewFilePermissions(kGroupFilePermissions);
    }
    return running;
}

}  // namespace kivrano
