// The USB import's start folder and the drive letters the dialogs and the settings mask show,
// from the removable-drive lookup, with the letters kept in ini/laufwerke.txt.
#include "app/station/usb_start.h"

#include "mask/dialogs/show_message.h"
#include "system/drives.h"
#include "system/drives_letters.h"
#include "system/program_folders.h"

namespace kivrano {

namespace {

// The system's roots, with the letters kept in the ini folder.
SystemRoots StationDriveRoots()
{
    SystemRoots roots;
    roots.letters = FolderPath(kDriveLettersFileName, kFolderIni);
    return roots;
}

}  // namespace

std::string UsbStartFolder(const std::string& excluded_letters)
{
    const char letter = UsbDriveLetter(excluded_letters, StationDriveRoots());
    if (letter == 0)
        return {};
    return std::string(1, letter) + ":";
}

std::string DriveLetterHint()
{
    std::string hint;
    for (const UsbDrive& drive : UsbDrives(StationDriveRoots()))
        hint += (hint.empty() ? "" : "\n") + std::string(1, drive.letter) + ": " + drive.mountPath;
    return hint;
}

void InstallDriveRootResolver()
{
    SetDriveRootResolver([](char letter) { return UsbDriveRoot(letter, StationDriveRoots()); });
}

}  // namespace kivrano
