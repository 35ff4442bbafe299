// Path splitting; see paths.h.
#include "system/paths.h"

namespace kivrano {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

PathParts SplitPath(std::string_view path)
{
    PathParts parts;
    std::size_t separator = path.find_last_of("/\\");
    std::string_view name = path;
    if (separator != std::string_view::npos) {
        parts.folder = path.substr(0, separator);
        name = path.substr(separator + 1);
    }
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) {
        parts.base_name = name;
    } else {
        parts.base_name = name.substr(0, dot);
        parts.extension = name.substr(dot + 1);
    }
    return parts;
}

std::string FileNameOf(std::string_view path)
{
    PathParts parts = SplitPath(path);
    return parts.extension.empty() ? parts.base_name : parts.base_name + "." + parts.extension;
}

std::string FolderOf(std::string_view path)
{
    return SplitPath(path).folder;
}

std::string BaseNameOf(std::string_view path)
{
    return SplitPath(path).base_name;
}

std::string ExtensionOf(std::string_view path)
{
    return SplitPath(path).extension;
}

std::string JoinPath(std::string_view path)
{
    PathParts parts = SplitPath(path);
    // A name without a folder stays relative; "/" + name would make it a path at the root.
    return parts.folder.empty() ? parts.base_name : parts.folder + "/" + parts.base_name;
}

std::string NativePath(std::string_view path)
{
    std::string native(path);
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
    return native;
}

std::string NormaliseFolder(std::string_view path)
{
    std::string folder(path);
    if (folder.size() == 2 && folder[1] == ':')
        return folder + "/";
    if (folder.size() >= 4 && IsSeparator(folder[2]) && IsSeparator(folder[3]))
        folder.erase(3, 1);
    return folder;
}

}  // namespace kivrano
