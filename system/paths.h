// Path splitting. Both '/' and '\' separate folders, so paths stored by earlier installations
// and texts that carry '\' work as they stand.
#pragma once

#include <string>
#include <string_view>

namespace kivrano {

struct PathParts {
    std::string folder;     // everything before the last separator
    std::string base_name;  // the rest up to its last '.'
    std::string extension;  // what follows that '.'
};

PathParts SplitPath(std::string_view path);
std::string FileNameOf(std::string_view path);  // base name '.' extension, or the base name
std::string FolderOf(std::string_view path);
std::string BaseNameOf(std::string_view path);
std::string ExtensionOf(std::string_view path);
// folder '/' base name, without the extension (the base name alone when there is no folder)
std::string JoinPath(std::string_view path);

// A path with every '\' turned into '/', the form handed to the system.
std::string NativePath(std::string_view path);

// A drive alone ("D:") gets a separator appended; a doubled separator at the third and fourth
// character ("C:\\x") loses one.
std::string NormaliseFolder(std::string_view path);

bool IsSeparator(char c);

}  // namespace kivrano
