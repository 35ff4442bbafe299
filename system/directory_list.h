// Folder listings: files of one extension or subfolders, filtered and sorted, into a
// DirectoryList; and the one-by-one walk over subfolders.
#pragma once

#include "system/date_time.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

struct DirectoryEntry {
    std::string name;        // file name with extension
    std::string folder;      // the listed folder, as the caller gave it
    std::string path;        // folder '/' name, or the name alone when the folder is empty
    std::uint64_t size = 0;  // bytes; 0 for folders
    int tag = 0;             // the value the caller passed to the listing
    DateTime modified;       // last write time, local time
};

// Filter bits of DirectoryList::filter.
enum ListFilter : unsigned {
    kSkipHidden = 1,      // names beginning with '.' (the hidden entries of Linux)
    kSkipSystem = 2,      // anything but regular files and folders: devices, sockets, pipes
    kSkipEmptyFiles = 4,  // files of size 0 (file listings only)
    kSkipDotNames = 8,    // names beginning with '.' (file listings only)
};

// Sort orders of DirectoryList::sort_order.
enum ListOrder : int {
    kByName = 0,       // base name, then extension
    kByExtension = 1,  // extension, then base name
    kByTime = 2,       // modification time, then base name, then extension
    kBySize = 3,       // size, then base name, then extension
    kUnsorted = 4,     // as the file system returns them
};

struct FolderWalk;

class DirectoryList {
public:
    DirectoryList();
    ~DirectoryList();
    DirectoryList(const DirectoryList&) = delete;
    DirectoryList& operator=(const DirectoryList&) = delete;

    std::vector<DirectoryEntry> entries;  // the result of the last listing, in the chosen order
    unsigned filter = 0;
    int sort_order = kByName;
    std::size_t capacity_hint = 0;  // entries to reserve; 0 reserves what was found
    double total_size = 0;          // bytes of all files listed since the last reset

    std::unique_ptr<FolderWalk> walk;  // state of FirstFolder / NextFolder
};

// The files of folder whose names end in '.' and extension (letters compared ignoring case;
// "*" takes every file, an empty extension the files without one), filtered and sorted as the
// list says, stored from entries[start] on with the caller's tag. Start 0 also resets the total
// size; a start beyond the end appends. Returns the number of files found; a folder that cannot
// be opened gives 0.
int ListFiles(DirectoryList& list, std::string_view folder, int start, std::string_view extension,
              int tag);

// The subfolders of folder ("." and ".." excluded), filtered by bits 1 and 2, in order kUnsorted,
// kByTime (time, then name) or else by name; stored from entries[start] on. Returns their number.
int ListFolders(DirectoryList& list, std::string_view folder, int start);

// Walks the subfolders one at a time with the filter of the list; null when there are no more.
// The entry stays valid until the next call on the list.
const DirectoryEntry* FirstFolder(DirectoryList& list, std::string_view folder);
const DirectoryEntry* NextFolder(DirectoryList& list);
void CloseFolders(DirectoryList& list);
int CountFolders(DirectoryList& list, std::string_view folder);

// The sort keys, upper-cased with the German umlauts: exposed for the tests of the orders.
std::string ListSortKey(const DirectoryEntry& entry, int order, bool folder);

}  // namespace kivrano
