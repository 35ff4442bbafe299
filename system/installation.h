// How the running program is installed, and so where its program folder lies.
//
// A build or a copied folder is portable: the program folder (ini/, tmp/, daten/, ...) is the
// program's own folder, as it always was. The package puts the program's files into a folder of
// their own (/usr/lib/kivrano) that no operator may write, with the file "programmordner.ini"
// beside them; its first line names the program folder the station writes (/var/lib/kivrano),
// which belongs to the station's group.
#pragma once

#include <string>
#include <string_view>

namespace kivrano {

// The file beside the program that makes it an installed one.
inline constexpr std::string_view kProgramFolderFile = "programmordner.ini";

struct Installation {
    std::string program_files;   // the folder of the program's own files (empty: unknown)
    std::string program_folder;  // where ini/, tmp/ and the other program folders lie
    bool packaged = false;       // installed by the package (programmordner.ini found)
};

// The installation of a program whose files lie in `program_files`. Without programmordner.ini
// it is portable and the program folder is `program_files`. With it, the program folder is the
// file's first line (Windows-1252 settings-line rules, so ';' starts a comment); a line that does
// not name an absolute path short enough for a base folder leaves the program folder empty, and
// the start-up refuses to run rather than write somewhere else.
Installation FindInstallation(std::string_view program_files);

// The installation of the running program (the folder of /proc/self/exe), found at the first
// call.
const Installation& RunningInstallation();

// What both programs do first: finds the running installation and, in a packaged one, has every
// file and folder this process makes writable for the group as well (umask 002, and
// WriteFileAtomically's new files 0664), so each operator of the station's group can go on with
// the files another one made. The program folder's setgid folders give them the group.
const Installation& EnterInstallation();

}  // namespace kivrano
