// Where the USB import starts: the first removable drive that is not excluded, as a drive text
// ("E:") the file dialog resolves to the drive's mount folder.
#pragma once

#include <string>

namespace kivrano {

// "D:", "E:", ... or empty when no usable removable drive is there.
std::string UsbStartFolder(const std::string& excluded_letters);

// One line per removable drive that is mounted now: "E: /media/kasse/FOTOS" (empty when none).
// A drive seen for the first time takes none of the excluded letters.
std::string DriveLetterHint(const std::string& excluded_letters);

// Lets the file and folder dialogs resolve drive letters to the mounted drives.
void InstallDriveRootResolver();

}  // namespace kivrano
