// Folder listings; see directory_list.h.
#include "system/directory_list.h"

#include "system/paths.h"
#include "system/text.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace kivrano {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

struct FolderWalk {
    DirPtr dir;
    std::string folder;
    DirectoryEntry current;
};

DirectoryList::DirectoryList() = default;
DirectoryList::~DirectoryList() = default;

namespace {

std::string PadRight(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

DirPtr OpenFolder(std::string_view folder)
{
    std::string native = NativePath(NormaliseFolder(folder));
    return DirPtr(::opendir(native.empty() ? "." : native.c_str()));
}

bool IsDotOrDotDot(const char* name)
{
    return std::string_view(name) == "." || std::string_view(name) == "..";
}

// A found name with its status; false when it vanished or cannot be looked at.
bool Look(DIR* dir, const char* name, struct stat& status)
{
    return ::fstatat(::dirfd(dir), name, &status, 0) == 0;
}

bool PassesAttributeFilter(unsigned filter, const char* name, const struct stat& status)
{
    if ((filter & kSkipHidden) && name[0] == '.')
        return false;
    if ((filter & kSkipSystem) && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return false;
    return true;
}

bool MatchesExtension(const char* name, std::string_view extension)
{
    if (extension == "*")
        return true;
    if (extension.empty())
        return std::string_view(name).find('.') == std::string_view::npos;
    std::string pattern = "*." + std::string(extension);
    return ::fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0;
}

DirectoryEntry MakeEntry(std::string_view folder, const char* name, const struct stat& status,
                         int tag)
{
    DirectoryEntry entry;
    entry.name = name;
    entry.folder = folder;
    if (folder.empty())
        entry.path = name;
    else if (IsSeparator(folder.back()))
        entry.path = std::string(folder) + name;
    else
        entry.path = std::string(folder) + "/" + name;
    entry.size = S_ISDIR(status.st_mode) ? 0 : static_cast<std::uint64_t>(status.st_size);
    entry.tag = tag;
    entry.modified = LocalDateTime(status.st_mtime);
    return entry;
}

void SortEntries(std::vector<DirectoryEntry>::iterator begin,
                 std::vector<DirectoryEntry>::iterator end, int order, bool folders)
{
    if (order == kUnsorted)
        return;
    std::vector<std::pair<std::string, DirectoryEntry>> keyed;
    for (auto it = begin; it != end; ++it)
        keyed.emplace_back(ListSortKey(*it, order, folders), std::move(*it));
    // Names that differ only in case give equal keys on a case-sensitive file system; the name
    // itself then decides, so that no entry is lost or moves at random.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second.name < b.second.name;
    });
    for (auto& [key, entry] : keyed)
        *begin++ = std::move(entry);
}

// Collects the entries of folder that pass keep, into list.entries from start on.
template <typename Keep>
int Collect(DirectoryList& list, std::string_view folder, int start, int tag, Keep keep,
            bool folders)
{
    DirPtr dir = OpenFolder(folder);
    std::size_t first =
        std::min<std::size_t>(start < 0 ? 0 : static_cast<std::size_t>(start), list.entries.size());
    list.entries.resize(first);
    if (start == 0)
        list.total_size = 0;
    if (!dir)
        return 0;
    if (list.capacity_hint != 0)
        list.entries.reserve(first + list.capacity_hint);
    while (dirent* found = ::readdir(dir.get())) {
        if (IsDotOrDotDot(found->d_name))
            continue;
        struct stat status {};
        if (!Look(dir.get(), found->d_name, status) || !keep(found->d_name, status))
            continue;
        list.entries.push_back(MakeEntry(folder, found->d_name, status, tag));
        if (!folders)
            list.total_size += static_cast<double>(list.entries.back().size);
    }
    SortEntries(list.entries.begin() + static_cast<std::ptrdiff_t>(first), list.entries.end(),
                list.sort_order, folders);
    return static_cast<int>(list.entries.size() - first);
}

bool KeepFolder(unsigned filter, const char* name, const struct stat& status)
{
    return S_ISDIR(status.st_mode) && PassesAttributeFilter(filter, name, status);
}

}  // namespace

std::string ListSortKey(const DirectoryEntry& entry, int order, bool folder)
{
    PathParts parts = SplitPath(entry.name);
    std::string base = UpperGerman(folder ? entry.name : parts.base_name);
    std::string extension = UpperGerman(parts.extension);
    std::string time = FormatYYYYMMDDhhmmss(entry.modified);
    if (folder)
        return order == kByTime ? time + " " + PadRight(base, 255) : PadRight(base, 255);
    switch (order) {
        case kByExtension: return PadRight(extension, 8) + " " + PadRight(base, 255);
        case kByTime: return time + " " + PadRight(base, 255) + " " + PadRight(extension, 8);
        case kBySize: {
            char size[32];
            std::snprintf(size, sizeof size, "%020llu",
                          static_cast<unsigned long long>(entry.size));
            return std::string(size) + " " + PadRight(base, 255) + " " + PadRight(extension, 8);
        }
        default: return PadRight(base, 255) + " " + PadRight(extension, 8);
    }
}

int ListFiles(DirectoryList& list, std::string_view folder, int start, std::string_view extension,
              int tag)
{
    unsigned filter = list.filter;
    auto keep = [&](const char* name, const struct stat& status) {
        if (S_ISDIR(status.st_mode) || !MatchesExtension(name, extension))
            return false;
        if (!PassesAttributeFilter(filter, name, status))
            return false;
        if ((filter & kSkipEmptyFiles) && status.st_size == 0)
            return false;
        if ((filter & kSkipDotNames) && name[0] == '.')
            return false;
        return true;
    };
    return Collect(list, folder, start, tag, keep, false);
}

int ListFolders(DirectoryList& list, std::string_view folder, int start)
{
    unsigned filter = list.filter;
    int saved_order = list.sort_order;
    if (list.sort_order != kUnsorted && list.sort_order != kByTime)
        list.sort_order = kByName;
    int count = Collect(
        list, folder, start, 0,
        [&](const char* name, const struct stat& status) {
            return KeepFolder(filter, name, status);
        },
        true);
    list.sort_order = saved_order;
    return count;
}

const DirectoryEntry* FirstFolder(DirectoryList& list, std::string_view folder)
{
    list.walk = std::make_unique<FolderWalk>();
    list.walk->dir = OpenFolder(folder);
    list.walk->folder = folder;
    if (!list.walk->dir) {
        list.walk.reset();
        return nullptr;
    }
    return NextFolder(list);
}

const DirectoryEntry* NextFolder(DirectoryList& list)
{
    if (!list.walk || !list.walk->dir)
        return nullptr;
    DIR* dir = list.walk->dir.get();
    while (dirent* found = ::readdir(dir)) {
        if (IsDotOrDotDot(found->d_name))
            continue;
        struct stat status {};
        if (!Look(dir, found->d_name, status) || !KeepFolder(list.filter, found->d_name, status))
            continue;
        list.walk->current = MakeEntry(list.walk->folder, found->d_name, status, 0);
        return &list.walk->current;
    }
    return nullptr;
}

void CloseFolders(DirectoryList& list)
{
    list.walk.reset();
}

int CountFolders(DirectoryList& list, std::string_view folder)
{
    int count = 0;
    for (const DirectoryEntry* entry = FirstFolder(list, folder); entry != nullptr;
         entry = NextFolder(list))
        ++count;
    CloseFolders(list);
    return count;
}

}  // namespace kivrano
