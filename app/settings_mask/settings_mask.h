// The settings mask (30801): the printers, the print format, the excluded USB drive letters, the
// logo and the certificate, the date-stamp offset, the automatic update, the default rotation and
// the special-format table, edited at the counter and written to the ini folder.
#pragma once

#include <string>

namespace kivrano {

struct AppState;

// What the settings mask needs from the application around it: the application state whose
// settings it edits, the two main masks it replaces while it is open, and the drive letters the
// excluded-letters field explains. The program's composition root makes the station the host
// (app/composition).
class SettingsMaskHost {
public:
    virtual ~SettingsMaskHost() = default;
    virtual AppState& State() = 0;
    virtual void CloseMainMasks() = 0;
    virtual void OpenMainMasks() = 0;
    // One line per removable drive mounted now: "E: /media/kasse/FOTOS" (empty when none).
    virtual std::string DriveLetterHint(const std::string& excludedLetters) = 0;
};

// Closes the host's main masks and opens the settings mask on the host's settings; leaving it
// opens the main masks again.
void OpenSettingsMask(SettingsMaskHost& host);

}  // namespace kivrano
