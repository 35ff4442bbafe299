// The folder listing an FTP server sends for LIST: the Unix "ls -l" form most servers write, and
// the DOS form of Windows servers. Lines in neither form are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

struct FtpListEntry {
    std::string name;
    std::uint64_t size = 0;
    bool folder = false;
};

// Unix:  "-rw-r--r--   1 owner group   12345 Jan 02 10:00 name with blanks"
//        "drwxr-xr-x   2 owner group    4096 Jan 02  2023 folder"
//        "lrwxrwxrwx   1 owner group       7 Jan 02 10:00 link -> target" (the name is "link")
// DOS:   "01-02-23  10:00AM       <DIR>          folder"
//        "01-02-23  10:00AM                12345 name"
// Names "." and ".." and empty names are dropped, and so are names holding a control character; a
// size that is not a number or overflows 64 bits drops the line.
std::vector<FtpListEntry> ParseFtpListing(std::string_view listing);

}  // namespace kivrano
