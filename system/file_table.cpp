// Shared file table and folder names; see file_table.h.
#include "system/file_table.h"

#include "system/encoding.h"
#include "system/paths.h"
#include "system/text.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace kivrano {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool ExtensionListed(std::string_view extensions, std::string_view extension)
{
    if (extensions.empty())
        return true;
    if (extension.size() != 3)
        return false;
    std::string wanted = UpperAscii(extension);
    for (std::size_t i = 0; i + 3 <= extensions.size(); i += 3) {
        if (UpperAscii(extensions.substr(i, 3)) == wanted)
            return true;
    }
    return false;
}

std::string FileTableKey(const std::string& name)
{
    PathParts parts = SplitPath(name);
    std::string base = UpperAscii(parts.base_name);
    if (base.size() < 190)
        base.append(190 - base.size(), ' ');
    return base + "." + UpperAscii(parts.extension);
}

bool LessIgnoringCase(std::string_view a, std::string_view b)
{
    return UpperAscii(a) < UpperAscii(b);
}

}  // namespace

SharedFileTable& FileTable()
{
    static SharedFileTable table;
    return table;
}

std::vector<std::string>& FolderNames()
{
    static std::vector<std::string> names;
    return names;
}

int ListFilesByExtensions(std::string_view folder, std::string_view extensions, int start)
{
    SharedFileTable& table = FileTable();
    std::size_t first =
        std::min<std::size_t>(start < 0 ? 0 : static_cast<std::size_t>(start), table.files.size());
    table.files.resize(first);
    if (start == 0) {
        table.total_size = 0;
        table.overflow = false;
    }
    std::string native = NativePath(NormaliseFolder(folder));
    std::unique_ptr<DIR, DirCloser> dir(::opendir(native.empty() ? "." : native.c_str()));
    if (!dir)
        return static_cast<int>(table.files.size());
    while (dirent* found = ::readdir(dir.get())) {
        struct stat status {};
        if (::fstatat(::dirfd(dir.get()), found->d_name, &status, 0) != 0 ||
            S_ISDIR(status.st_mode))
            continue;
        if (!ExtensionListed(extensions, ExtensionOf(found->d_name)))
            continue;
        if (table.files.size() >= static_cast<std::size_t>(kFileTableCapacity)) {
            table.overflow = true;
            break;
        }
        FileTableEntry entry;
        entry.name = found->d_name;
        CutToCharacters(entry.name, kFileTableNameLength);
        entry.size = static_cast<std::uint64_t>(status.st_size);
        table.total_size += static_cast<double>(entry.size);
        table.files.push_back(std::move(entry));
    }
    std::stable_sort(table.files.begin() + static_cast<std::ptrdiff_t>(first), table.files.end(),
                     [](const FileTableEntry& a, const FileTableEntry& b) {
                         std::string key_a = FileTableKey(a.name);
                         std::string key_b = FileTableKey(b.name);
                         return key_a != key_b ? key_a < key_b : a.name < b.name;
                     });
    return static_cast<int>(table.files.size());
}

int ListFolderNames(std::string_view folder)
{
    std::vector<std::string>& names = FolderNames();
    names.clear();
    std::string native = NativePath(NormaliseFolder(folder));
    std::unique_ptr<DIR, DirCloser> dir(::opendir(native.empty() ? "." : native.c_str()));
    if (!dir)
        return 0;
    while (dirent* found = ::readdir(dir.get())) {
        std::string_view name = found->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(dir.get()), found->d_name, &status, 0) != 0 ||
            !S_ISDIR(status.st_mode))
            continue;
        if (names.size() >= static_cast<std::size_t>(kFolderNamesCapacity))
            break;
        std::string kept(name);
        CutToCharacters(kept, kFolderNameLength);
        names.push_back(std::move(kept));
    }
    SortNames(names);
    return static_cast<int>(names.size());
}

void SortNames(std::vector<std::string>& names)
{
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return LessIgnoringCase(a, b);
    });
}

void SortNames(char* names, int count, int width)
{
    if (names == nullptr || count <= 1 || width <= 0)
        return;
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* text = names + static_cast<std::ptrdiff_t>(i) * width;
        texts.emplace_back(text, strnlen(text, static_cast<std::size_t>(width)));
    }
    SortNames(texts);
    for (int i = 0; i < count; ++i) {
        char* slot = names + static_cast<std::ptrdiff_t>(i) * width;
        std::memset(slot, 0, static_cast<std::size_t>(width));
        std::memcpy(slot, texts[static_cast<std::size_t>(i)].data(),
                    texts[static_cast<std::size_t>(i)].size());
    }
}

}  // namespace kivrano
