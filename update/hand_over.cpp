// The start-up folder rule and HandOverUpdate: the new program file takes the place of the old
// one through its copy "update" while neither runs.
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "system/files.h"
#include "system/installation.h"
#include "system/paths.h"
#include "system/process_running.h"
#include "system/process_start.h"
#include "system/program_folders.h"
#include "system/text.h"
#include "update/transfer/install_file.h"
#include "update/transfer/update_source.h"
#include "update/update.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kivrano {
namespace {

constexpr auto kRetryStep = std::chrono::milliseconds(200);
constexpr auto kRetryLimit = std::chrono::milliseconds(10000);

// Tries until done() is true, every 200 ms for at most 10 s. The last result.
bool RetryFor10Seconds(const std::function<bool()>& done)
{
    const auto give_up = std::chrono::steady_clock::now() + kRetryLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= give_up)
            return false;
        std::this_thread::sleep_for(kRetryStep);
    }
    return true;
}

}  // namespace

std::string SetStartupFolder()
{
    const std::string folder = RunningInstallation().program_folder;
    if (folder.empty() || UpperAscii(folder).ends_with("RELEASE") || ::chdir(folder.c_str()) != 0)
        return {};
    SetBaseFolder(folder);
    return folder;
}

bool CheckProgramFolder()
{
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    if (error || FitsBaseFolder(folder))
        return true;
    ShowMessage("Der Programmordner\n" + folder +
                    "\nhat einen zu langen Pfad (höchstens 199 Zeichen).\n"
                    "Bitte das Programm in einen Ordner mit kürzerem Pfad legen.",
                kMessageIconStop);
    return false;
}

bool HandOverUpdate(std::string_view internal_name)
{
    const std::string own_path = OwnProgramPath();
    const std::string folder = FolderOf(own_path);
    const bool is_hand_over = UpperAscii(FileNameOf(own_path)) == UpperAscii(kHandOverFileName);

    // ProcessRunning compares names ignoring case.
    const std::string other(is_hand_over ? internal_name : kHandOverFileName);
    RetryFor10Seconds([&] { return !ProcessRunning(other); });

    if (is_hand_over) {
        const std::string main_path = folder + "/" + std::string(internal_name);
        const bool existed = FileExists(main_path);  // then its permissions stay as they were
        RetryFor10Seconds([&] { return InstallFile(own_path, main_path, true); });
        if (!existed)
            ::chmod(main_path.c_str(), 0755);
        ShowWaitCursorFor(500);
        StartProgram(main_path);
        return false;
    }
    const std::string hand_over = folder + "/" + std::string(kHandOverFileName);
    if (FileExists(hand_over))
        RetryFor10Seconds([&] { return RemoveFile(hand_over) && !FileExists(hand_over); });
    return true;
}

}  // namespace kivrano
