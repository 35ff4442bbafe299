// DailyUpdateCheck and CheckForUpdate: once a day, the program's version text against the
// source's.
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "resources/resources.h"
#include "system/date_time.h"
#include "system/files.h"
#include "system/installation.h"
#include "system/program_folders.h"
#include "update/transfer/update_source.h"
#include "update/update.h"

#include <array>

namespace kivrano {
namespace {

constexpr int kAskForUpdate = 20006;
constexpr int kUpdateFailed = 18410;

// True when lastupdate.txt holds today's date; otherwise writes it there.
bool CheckedToday()
{
    const std::string path = FolderPath("lastupdate.txt", kFolderIni);
    const std::array<std::uint8_t, 4> today = DateRecord(Today());
    if (FileSize(path) == today.size()) {
        std::array<std::uint8_t, 4> stored{};
        FilePtr file = FileOpen(path, "rb");
        if (file && std::fread(stored.data(), 1, stored.size(), file.get()) == stored.size() &&
            DaysBetween(DateFromRecord(stored), Today()) == 0)
            return true;
    }
    WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(today.data()), today.size()));
    return false;
}

}  // namespace

bool UpdateSourcePermitted()
{
    // A server asked in plain text away from this machine is refused before anything is sent:
    // the operator reads that the update failed, and nothing changes.
    if (ReadUpdateFolder().empty() && !IsPermittedUpdateAddress(ReadUpdateServer().base_address)) {
        ShowMessage(ResourceString(kUpdateFailed), kMessageIconStop);
        return false;
    }
    return true;
}

bool CheckForUpdate(int version_id)
{
    const std::string own(ResourceString(version_id));
    if (!UpdateSourcePermitted())
        return false;
    std::string source;
    {
        WaitCursor cursor;
        if (!ReadSourceVersion(source))
            return false;
    }
    // A station installed by the package gets its program from the package manager: the update
    // only brings its data folders in line, whatever version the source offers.
    const bool program_updates = !RunningInstallation().packaged;
    if (program_updates && !own.empty() && !source.empty() && own != source)
        return ShowMessage(ResourceString(kAskForUpdate), kMessageYesNo | kMessageIconQuestion) ==
               kIdYes;
    WaitCursor cursor;
    SyncSupplementaryFolders();
    return false;
}

bool DailyUpdateCheck(bool automatic_update)
{
    if (!automatic_update || CheckedToday())
        return true;
    if (CheckForUpdate(30201))
        return DownloadUpdate();
    return true;
}

}  // namespace kivrano
