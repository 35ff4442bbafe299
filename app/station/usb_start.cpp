// The USB import's start folder and the drive letters the dialogs and the settings mask show,
// from the removable-drive lookup.
#include "app/station/usb_start.h"

#include "mask/dialogs/show_message.h"
#include "system/drives.h"

namespace kivrano {

std::string UsbStartFolder(const std::string& excluded_letters)
{
    const char letter = UsbDriveLetter(excluded_letters);
    if (letter == 0)
        return {};
    return std::string(1, letter) + ":";
}

std::string DriveLetterHint()
{
    std::string hint;
    for (const UsbDrive& drive : UsbDrives())
        hint += (hint.empty() ? "" : "\n") + std::string(1, drive.letter) + ": " + drive.mountPath;
    return hint;
}

void InstallDriveRootResolver()
{
    SetDriveRootResolver([](char letter) { return UsbDriveRoot(letter); });
}

}  // namespace kivrano
