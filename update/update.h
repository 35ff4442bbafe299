// The automatic update as the program calls it: the start-up folder rule and the hand-over at
// program entry, the daily check as the update hook, and the steps they are made of.
//
//   int main(...) {
//       SetStartupFolder();
//       if (!HandOverUpdate("kivrano")) return 0;   // ending at once: the hand-over goes on
//       ...
//       // 700 ms after start-up, on the user-interface thread:
//       DailyUpdateCheck(settings.automatic_update);
//   }
#pragma once

#include <string>
#include <string_view>

namespace kivrano {

// The folder of the running program becomes the current folder and the base folder of the
// program folders, unless its name ends in "release" (any case): a build folder keeps the
// folder it was started in. Returns the folder made current (empty when it was left alone).
std::string SetStartupFolder();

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

// Compares the program's version text (string resource id) with the source's. A differing
// version asks the operator (string 20006); true when the operator agreed. Equal versions, or
// an empty one, bring the subfolders in line (SyncSupplementaryFolders) and give false; so does
// a source that cannot be asked, silently.
bool CheckForUpdate(int version_id);

// Downloads the changed files of the source under the progress dialog into the tmp folder,
// checks every size and then installs them into the program folder (the program file as the
// hand-over copy "update"). When "update" is there afterwards, starts it, posts the quit message
// and returns false. A failed or cancelled download shows string 18410 and returns true.
bool DownloadUpdate();

// Brings the program folder's subfolders in line with the source's subfolders; never deletes.
void SyncSupplementaryFolders();

enum class UpdateSourceKind { Folder, Ftp };
// One-way copy of the source folder's files that are missing, differ in size or are newer into
// target (relative to the program folder), and of its subfolders in turn. Nothing is deleted.
void SyncFolder(std::string_view source, std::string_view target, UpdateSourceKind kind);

}  // namespace kivrano
