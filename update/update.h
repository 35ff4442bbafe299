// The automatic update as the program calls it: the start-up folder rule and the hand-over at
// program entry, the daily check as the update hook, and the steps they are made of.
//
//   int main(...) {
//       SetStartupFolder();
//       if (!HandOverUpdate("kivrano")) return 0;   // ending at once: the hand-over goes on
//       QApplication app(...);
//       if (!CheckProgramFolder()) return 1;       // the operator has been told why
//       ...
//       // 700 ms after start-up, on the user-interface thread:
//       DailyUpdateCheck(settings.automatic_update);
//   }
#pragma once

#include "update/transfer/update_source.h"

#include <string>
#include <string_view>

namespace kivrano {

// The program folder of the running installation (the folder of the running program, or in a
// package install the one its programmordner.ini names, system/installation.h) becomes the
// current folder and the base folder of the program folders, unless its name ends in "release"
// (any case): a build folder keeps the folder it was started in. Returns the folder made current
// (empty when it was left alone).
std::string SetStartupFolder();

// After the application object exists: true when the current folder (the program folder, made
// current by SetStartupFolder) is short enough to be the base folder (FitsBaseFolder); otherwise
// shows why the program cannot run there and gives false, and the caller ends before anything is
// written.
bool CheckProgramFolder();

// At every start. As the hand-over copy "update": waits (at most 10 s) for the old program to
// end, copies itself over the main program file `internal_name` in its own folder (retrying for
// at most 10 s), starts it and returns false: the caller ends at once. As the main program:
// waits (at most 10 s) for a running "update" to end, deletes a left-over "update" (retrying for
// at most 10 s) and returns true: start-up goes on.
bool HandOverUpdate(std::string_view internal_name);

// The update hook, run once 700 ms after start-up. Does nothing when the automatic update is
// off, or when ini/lastupdate.txt holds today's date; otherwise writes today's date there and
// runs CheckForUpdate, and on its yes DownloadUpdate. Returns false when the program is ending
// for the hand-over (the quit is already posted), true when it goes on.
bool DailyUpdateCheck(bool automatic_update);

// False when the source is a server whose base address the update may not ask
// (IsPermittedUpdateAddress): string 18410 is shown then, and nothing has been sent.
bool UpdateSourcePermitted();

// Compares the program's version text (string resource id) with the source's. A differing
// version asks the operator (string 20006); true when the operator agreed. In a package install
// (system/installation.h) a differing version is not offered: the package manager brings the
// program, and the subfolders are brought in line as for equal versions. Equal versions, or
// an empty one, bring the subfolders in line (SyncSupplementaryFolders) and give false; so does
// a source that cannot be asked, silently. A base address the update may not ask
// (IsPermittedUpdateAddress) shows string 18410 and gives false, with nothing sent or changed.
// The version query waits at most request_seconds.
bool CheckForUpdate(int version_id);

// Downloads the changed files of the source under the progress dialog into the tmp folder,
// checks every size and then installs them into the program folder (the program file as the
// hand-over copy "update"). When "update" is there afterwards, starts it, posts the quit message
// and returns false. A failed or cancelled download, or a source that is not permitted
// (UpdateSourcePermitted), shows string 18410 and returns true; so does
// an "update" that cannot be started (it is removed; the program goes on with its version). Only
// regular files are fetched, none above 256 MiB or above the size the source announced, and
// none of the station's own files (IsStationOwnFile).
bool DownloadUpdate();

// Starts the hand-over copy "update" of the program folder and posts the quit message: true, the
// program ends. When it cannot be started (no execute permission, a folder that forbids running
// programs, a file that is no program) it is removed, the operator is told, and the result is
// false: the program goes on with its own version.
bool StartHandOverCopy();

// Brings the program folder's subfolders in line with the source's subfolders; never deletes.
// Runs on a worker thread under a cancellable progress dialog that shows what it waits for (on
// this thread when there is no application window), and ends after sync_seconds in all
// (InternetTimeouts): what is left waits for the next day's check.
void SyncSupplementaryFolders();

// One-way copy of the source folder's regular files that are missing, differ in size or are newer
// (UTC times on both sides) into target (relative to the program folder), and of its subfolders
// in turn. Nothing is deleted, and the station's own files (IsStationOwnFile) are never written.
void SyncFolder(std::string_view source, std::string_view target, UpdateSourceKind kind);

}  // namespace kivrano
