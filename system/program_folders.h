// The program folders below the base folder ("daten", "ini", "msk", "drf", "exp", "tmp",
// numbers 11201 to 11206) and FolderPath, which makes a file name into a full path in one of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kivrano {

enum ProgramFolder : int {
    kFolderData = 11201,       // "daten"
    kFolderIni = 11202,        // "ini"
    kFolderMasks = 11203,      // "msk"
    kFolderForms = 11204,      // "drf"
    kFolderExport = 11205,     // "exp"
    kFolderTemporary = 11206,  // "tmp"
};

// The longest base folder path the program holds, in bytes.
inline constexpr std::size_t kMaxBaseFolderBytes = 199;

// The base folder: set once at start-up (the program's own folder); until then the current
// directory. A path is never cut: a cut one would name another folder, where the tmp folder and
// the update would then land. SetBaseFolder refuses a folder longer than kMaxBaseFolderBytes
// (false, the base folder stays as it was); the start-up refuses to run in one.
bool SetBaseFolder(std::string_view folder);
std::string BaseFolder();
// True when a folder path is short enough to be the base folder.
bool FitsBaseFolder(std::string_view folder);

// An override replaces the folder name of a number (empty: back to the default name). A number
// outside 11201..11206 is ignored.
void SetFolderOverride(int number, std::string_view folder);

// The full path of name in the program folder of that number. The folder is made first if it is
// missing (a failure shows later, when the file is opened). An absolute override (beginning with
// a separator, or a drive) is used as it is; a relative one lies below the base folder. An
// unknown number gives the name unchanged.
std::string FolderPath(std::string_view name, int number);

}  // namespace kivrano
