// ClaimProgramFolder: the program folder held and written once, with the operator's messages.
#include "app/start/start_checks.h"

#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "system/installation.h"
#include "system/program_folder_guard.h"
#include "system/program_folders.h"

#include <pwd.h>
#include <string>
#include <unistd.h>

namespace kivrano {

namespace {

constexpr const char* kReinstall =
    "Bitte Kivrano neu installieren (sudo apt install --reinstall kivrano).";

// The name of the user the station runs as, for the command that lets it write.
std::string UserName()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_name ? std::string(entry->pw_name) : std::string("BENUTZER");
}

std::string WritingProblemText(FolderWriting problem, const std::string& folder, bool packaged)
{
    switch (problem) {
        case FolderWriting::kWritable: return {};
        case FolderWriting::kMissing:
            return "Der Programmordner\n" + folder + "\nfehlt.\n" +
                   (packaged ? kReinstall : "Kivrano wird beendet.");
        case FolderWriting::kNoPermission:
            return "In den Programmordner\n" + folder +
                   "\ndarf dieser Benutzer nicht schreiben.\n" +
                   (packaged ? "Er muss zur Gruppe „kivrano“ gehören: sudo adduser " + UserName() +
                                   " kivrano, danach neu anmelden."
                             : std::string("Kivrano wird beendet."));
        case FolderWriting::kReadOnly:
            return "Der Programmordner\n" + folder +
                   "\nliegt auf einem schreibgeschützten Datenträger.\n"
                   "Kivrano kann dort nichts speichern und wird beendet.";
        case FolderWriting::kFull:
            return "Der Datenträger des Programmordners\n" + folder +
                   "\nist voll.\nBitte Platz schaffen (zum Beispiel alte Dateien im Ordner exp "
                   "löschen) und Kivrano neu starten.";
        case FolderWriting::kFailed: break;
    }
    return "In den Programmordner\n" + folder +
           "\nkann nicht geschrieben werden.\n"
           "Kivrano wird beendet.";
}

}  // namespace

bool ClaimProgramFolder(ProgramFolderLock& lock)
{
    const Installation& installation = RunningInstallation();
    const std::string folder = installation.packaged ? installation.program_folder : BaseFolder();
    if (folder.empty()) {
        ShowMessage(
            std::string("Die Installation nennt keinen gültigen Programmordner.\n") + kReinstall,
            kMessageIconStop);
        return false;
    }
    const ProgramFolderLock::Result held = lock.Acquire(folder);
    if (held == ProgramFolderLock::kInUse) {
        ShowMessage("Kivrano läuft bereits mit dem Programmordner\n" + folder +
                        "\nBitte im geöffneten Fenster weiterarbeiten.",
                    kMessageIconInformation);
        return false;
    }
    const FolderWriting writing = ProbeFolderWriting(folder);
    if (writing != FolderWriting::kWritable) {
        ShowMessage(WritingProblemText(writing, folder, installation.packaged), kMessageIconStop);
        return false;
    }
    return true;
}

}  // namespace kivrano
