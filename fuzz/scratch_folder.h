// A fuzz target's scratch folder for the files it writes and reads back: made once per run, on a
// memory file system when there is one (every write is synced, and a disk would make each input
// slow), never removed (the run ends with the process).
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace kivrano::fuzz {

inline const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/dev/shm/kivrano-fuzz-XXXXXX";
        if (::access("/dev/shm", W_OK) != 0)
            std::memcpy(pattern, "/tmp/kivrano-fuzz-XXXXXX", sizeof "/tmp/kivrano-fuzz-XXXXXX");
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        return std::string(made);
    }();
    return folder;
}

}  // namespace kivrano::fuzz
