// The shared file table and the shared folder-name array that the framework's file lists fill,
// and the case-blind name sort. Both tables are process-wide and belong to the user-interface
// thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

constexpr int kFileTableCapacity = 2000;
constexpr std::size_t kFileTableNameLength = 199;
constexpr int kFolderNamesCapacity = 2000;
constexpr std::size_t kFolderNameLength = 49;

struct FileTableEntry {
    std::string name;  // file name with extension, up to 199 characters
    std::uint64_t size = 0;
};

struct SharedFileTable {
    std::vector<FileTableEntry> files;  // at most kFileTableCapacity
    double total_size = 0;
    bool overflow = false;  // a listing found more files than fit
};

SharedFileTable& FileTable();
std::vector<std::string>& FolderNames();

// Fills the file table from index start on with the files of folder whose extension is one of the
// three-letter extensions written one after the other in extensions ("jpgbmptif"; letters
// compared ignoring case); an empty text takes every file. Start 0 also resets the total and the
// overflow flag. The new entries are sorted by base name, then extension, ignoring case.
// Returns the number of entries in the table.
int ListFilesByExtensions(std::string_view folder, std::string_view extensions, int start);

// Fills FolderNames with up to 2000 subfolder names of folder (each cut to 49 characters),
// sorted ignoring case. Returns their number.
int ListFolderNames(std::string_view folder);

// Sorts count texts stored every width bytes, ascending, comparing them upper-cased (ASCII).
// Each text ends at its first NUL or at width bytes.
void SortNames(char* names, int count, int width);
void SortNames(std::vector<std::string>& names);

}  // namespace kivrano
