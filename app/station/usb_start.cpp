// The USB import's start folder and the drive letters the dialogs and the settings mask show,
// from the removable-drive lookup, with the letters kept in ini/laufwerke.txt.
#include "app/station/usb_start.h"

#include "app/station/station.h"
#include "mask/dialogs/show_message.h"
#include "system/drives.h"
#include "system/drives_letters.h"
#include "system/program_folders.h"

namespace kivrano {

namespace {

// The system's roots, with the letters kept in the ini folder; the excluded letters are never
// handed to a drive seen for the first time.
SystemRoots StationDriveRoots(const std::string& excluded_letters)
{
    SystemRoots roots;
    roots.letters = FolderPath(kDriveLettersFileName, kFolderIni);
    roots.excluded = excluded_letters;
    return roots;
}

}  // namespace

std::string UsbStartFolder(const std::string& excluded_letters)
{
    const char letter = UsbDriveLetter(excluded_letters, StationDriveRoots(excluded_letters));
    if (letter == 0)
        return {};
    return std::string(1, letter) + ":";
}

std::string DriveLetterHint(const std::string& excluded_letters)
{
    std::string hint;
    for (const UsbDrive& drive : UsbDrives(StationDriveRoots(excluded_letters)))
        hint += (hint.empty() ? "" : "\n") + std::string(1, drive.letter) + ": " + drive.mountPath;
    return hint;
}

void InstallDriveRootResolver()
{
    SetDriveRootResolver([](char letter) {
        const std::string& excluded = Station::Instance().State().settings.excluded_usb_letters;
        return UsbDriveRoot(letter, StationDriveRoots(excluded));
    });
}

}  // namespace kivrano
