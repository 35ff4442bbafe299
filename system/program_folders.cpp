// Program folders and FolderPath; see program_folders.h.
#include "system/program_folders.h"

#include "system/files.h"
#include "system/paths.h"

#include <array>
#include <filesystem>
#include <mutex>

namespace kivrano {

namespace {

constexpr int kFirstFolder = kFolderData;
constexpr std::array<const char*, 6> kFolderNames = {"daten", "ini", "msk", "drf", "exp", "tmp"};

struct FolderTable {
    std::mutex mutex;
    bool base_set = false;
    std::string base;
    std::array<std::string, 6> overrides;
};

FolderTable& Table()
{
    static FolderTable table;
    return table;
}

bool IsAbsoluteFolder(std::string_view folder)
{
    return (!folder.empty() && IsSeparator(folder[0])) || (folder.size() > 2 && folder[1] == ':');
}

}  // namespace

bool SetBaseFolder(std::string_view folder)
{
    if (!FitsBaseFolder(folder))
        return false;
    std::string base = NativePath(folder);
    FolderTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.base = std::move(base);
    table.base_set = true;
    return true;
}

std::string BaseFolder()
{
    FolderTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (!table.base_set) {
        std::error_code error;
        table.base = std::filesystem::current_path(error).string();
        table.base_set = true;
    }
    return table.base;
}

bool FitsBaseFolder(std::string_view folder)
{
    return NativePath(folder).size() <= kMaxBaseFolderBytes;
}

void SetFolderOverride(int number, std::string_view folder)
{
    if (number < kFirstFolder || number >= kFirstFolder + static_cast<int>(kFolderNames.size()))
        return;
    FolderTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.overrides[number - kFirstFolder] = folder;
}

std::string FolderPath(std::string_view name, int number)
{
    if (number < kFirstFolder || number >= kFirstFolder + static_cast<int>(kFolderNames.size()))
        return std::string(name);
    std::string folder;
    {
        FolderTable& table = Table();
        std::lock_guard lock(table.mutex);
        folder = table.overrides[number - kFirstFolder];
    }
    if (folder.empty())
        folder = kFolderNames[number - kFirstFolder];
    folder = NativePath(folder);

    std::string full_folder;
    if (IsAbsoluteFolder(folder)) {
        full_folder = folder;
    } else {
        std::string base = BaseFolder();
        if (base.empty())
            full_folder = folder;
        else if (IsSeparator(base.back()))
            full_folder = base + folder;
        else
            full_folder = base + "/" + folder;
    }
    MakeFolder(full_folder);
    return full_folder + "/" + std::string(name);
}

}  // namespace kivrano
