// The program folders below the base folder ("daten", "ini", "msk", "drf", "exp", "tmp",
// numbers 11201 to 11206) and FolderPath, which makes a file name into a full path in one of them.
#pragma once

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

// The base folder: set once at start-up (the program's own folder); until then the current
// directory. Cut to 199 bytes.
void SetBaseFolder(std::string_view folder);
std::string BaseFolder();

// An override replaces the folder name of a number (empty: back to the default name). A number
// outside 11201..11206 is ignored.
void SetFolderOverride(int number, std::string_view folder);

// The full path of name in the program folder of that number. The folder is made first if it is
// missing (a failure shows later, when the file is opened). An absolute override (beginning with
// a separator, or a drive) is used as it is; a relative one lies below the base folder. An
// unknown number gives the name unchanged.
std::string FolderPath(std::string_view name, int number);

}  // namespace kivrano
