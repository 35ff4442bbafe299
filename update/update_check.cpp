// DailyUpdateCheck and CheckForUpdate: once a day, the program's version text against the
// source's.
#include "update/update.h"

#include "update/framed_text.h"
#include "update/internet_session.h"
#include "update/update_source.h"
#include "update/wait_cursor.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "resources/resources.h"
#include "system/date_time.h"
#include "system/files.h"
#include "system/program_folders.h"
#include "system/text_file.h"

#include <array>

namespace kivrano {
namespace {

constexpr int kAskForUpdate = 20006;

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
    WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(today.data()), today.size()));
    return false;
}

// The first line of a file (line end removed), up to max_length - 1 characters; empty when the
// file is missing or empty.
std::string FirstLine(const std::string& path, int max_length)
{
    std::string line;
    FilePtr file = FileOpen(path, "rb");
    if (file)
        ReadLine(file.get(), line, max_length);
    return line;
}

// The source's version text; false when the source cannot be asked.
bool SourceVersion(std::string& version)
{
    const std::string folder = ReadUpdateFolder();
    if (!folder.empty()) {
        version = FirstLine(folder + "/version.ini", 100);
        return !version.empty();
    }
    const std::string answer = FolderPath("version.txt", kFolderTemporary);
    RemoveFile(answer);
    if (!OpenInternet())
        return false;
    const bool fetched = FetchFramedText(VersionQueryUrl(ReadUpdateServer()), answer);
    if (fetched)
        version = FirstLine(answer, 100);
    RemoveFile(answer);
    return fetched;
}

}  // namespace

bool CheckForUpdate(int version_id)
{
    const std::string own(ResourceString(version_id));
    std::string source;
    {
        UpdateWaitCursor cursor;
        if (!SourceVersion(source))
            return false;
    }
    if (!own.empty() && !source.empty() && own != source)
        return ShowMessage(ResourceString(kAskForUpdate), kMessageYesNo | kMessageIconQuestion) == kIdYes;
    UpdateWaitCursor cursor;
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
