// ShowMessage, ChooseFiles and ChooseFolder over the dialog service, and the service in use.
#include "mask/dialogs/show_message.h"

#include "mask/dialogs/dialog_service.h"
#include "system/file_table.h"
#include "system/text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kivrano {

namespace {

DialogService* g_service = nullptr;
DriveRootResolver g_driveRoots = nullptr;

// Notes the current folder and puts it back when it goes out of scope, whatever the dialog did.
class CurrentFolderKeeper {
public:
    CurrentFolderKeeper()
    {
        std::error_code error;
        folder_ = std::filesystem::current_path(error);
    }
    ~CurrentFolderKeeper()
    {
        std::error_code error;
        if (!folder_.empty())
            std::filesystem::current_path(folder_, error);
    }

private:
    std::filesystem::path folder_;
};

bool IsDriveLetterText(std::string_view text)
{
    return !text.empty() && text.size() <= 3 && std::isalpha(static_cast<unsigned char>(text[0])) &&
           (text.size() < 2 || text[1] == ':') &&
           (text.size() < 3 || text[2] == '\\' || text[2] == '/');
}

}  // namespace

DialogService& Dialogs()
{
    static QtDialogs qtDialogs;
    return g_service ? *g_service : qtDialogs;
}

void SetDialogService(DialogService* service)
{
    g_service = service;
}

void SetDriveRootResolver(DriveRootResolver resolver)
{
    g_driveRoots = resolver;
}

std::string DriveStartFolder(std::string_view startFolder)
{
    std::string folder(startFolder);
    if (folder.size() == 1)
        folder += ':';
    if (folder.size() == 2)
        folder += '\\';
    return folder;
}

std::string ResolveStartFolder(std::string_view startFolder)
{
    if (!IsDriveLetterText(startFolder))
        return std::string(startFolder);
    const std::string drive = DriveStartFolder(startFolder);
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
    return g_driveRoots ? g_driveRoots(letter) : std::string();
}

int ShowMessage(std::string_view text, unsigned type)
{
    return Dialogs().Message(text, type);
}

int ChooseFiles(std::string_view filter, bool multiple, char* target, int maxCount, int width,
                bool sort, std::string_view startFolder)
{
    if (!target || maxCount <= 0 || width <= 0)
        return 0;
    CurrentFolderKeeper keeper;
    FileDialogRequest request{std::string(filter), multiple, ResolveStartFolder(startFolder)};
    const std::vector<std::string> chosen = Dialogs().OpenFiles(request);
    if (chosen.empty())
        return 0;
    if (!multiple) {
        BoundedCopy(target, static_cast<std::size_t>(width), chosen.front());
        return 1;
    }
    int count = 0;
    for (const auto& path : chosen) {
        BoundedCopy(target + static_cast<std::size_t>(count) * width,
                    static_cast<std::size_t>(width), path);
        if (++count >= maxCount)
            break;
    }
    if (sort)
        SortNames(target, count, width);
    return count;
}

bool ChooseFolder(std::string& target, std::string_view startFolder, bool includeFiles,
                  bool newFolderButton, std::string_view shownFirst)
{
    CurrentFolderKeeper keeper;
    FolderDialogRequest request{ResolveStartFolder(startFolder), includeFiles, newFolderButton,
                                std::string(shownFirst)};
    const std::optional<std::string> chosen = Dialogs().BrowseFolder(request);
    if (!chosen || chosen->empty())
        return false;
    target = *chosen;
    return true;
}

bool ChooseFolder(char* target, std::size_t targetSize, std::string_view startFolder,
                  bool includeFiles, bool newFolderButton)
{
    if (!target || targetSize == 0)
        return false;
    std::string chosen;
    if (!ChooseFolder(chosen, startFolder, includeFiles, newFolderButton))
        return false;
    BoundedCopy(target, targetSize, chosen);
    return true;
}

}  // namespace kivrano
