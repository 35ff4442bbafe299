// StartProgram over posix_spawn, OwnProgramPath over /proc/self/exe.
#include "system/process_start.h"

#include "system/paths.h"

#include <array>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace kivrano {

bool StartProgram(std::string_view path, const std::vector<std::string>& arguments)
{
    const std::string program = NativePath(path);
    if (program.empty())
        return false;
    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // A group of its own, so a signal meant for this program's group (Ctrl+C in a terminal, a
    // test killing its child's group) does not reach the started program.
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
        return false;
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int result =
        ::posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    return result == 0;
}

std::string OwnProgramPath()
{
    std::array<char, 4096> target{};
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size() - 1);
    if (length <= 0)
        return {};
    std::string path(target.data(), static_cast<std::size_t>(length));
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted))
        path.resize(path.size() - kDeleted.size());
    return path;
}

}  // namespace kivrano
