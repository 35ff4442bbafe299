// Process lookup over /proc: every numeric folder is a process; its executable link, command
// line or comm name gives the file name.
#include "system/process_running.h"

#include "system/text.h"

#include <array>
#include <cctype>
#include <dirent.h>
#include <fstream>
#include <unistd.h>

namespace kivrano {
namespace {

std::string ReadSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::array<char, 4096> block;
    in.read(block.data(), block.size());
    text.assign(block.data(), static_cast<std::size_t>(in.gcount()));
    return text;
}

// The state letter of /proc/<pid>/stat: the field after the command in parentheses, which may
// itself contain blanks and parentheses, so the last ')' is searched.
char ProcessState(const std::string& proc_folder)
{
    const std::string stat = ReadSmallFile(proc_folder + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
        return '?';
    return stat[close + 2];
}

bool IsNumber(const char* name)
{
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name)
        if (!std::isdigit(static_cast<unsigned char>(*name)))
            return false;
    return true;
}

}  // namespace

std::string ProcessFileName(const std::string& proc_folder)
{
    const char state = ProcessState(proc_folder);
    if (state == 'Z' || state == 'X' || state == '?')
        return {};
    std::array<char, 4096> target{};
    const ssize_t length =
        ::readlink((proc_folder + "/exe").c_str(), target.data(), target.size() - 1);
    if (length > 0) {
        std::string path(target.data(), static_cast<std::size_t>(length));
        // An executable replaced while it runs shows as "<path> (deleted)".
        constexpr std::string_view kDeleted = " (deleted)";
        if (path.size() > kDeleted.size() && path.ends_with(kDeleted))
            path.resize(path.size() - kDeleted.size());
        return path.substr(path.rfind('/') + 1);
    }
    const std::string command_line = ReadSmallFile(proc_folder + "/cmdline");
    const std::string first_word = command_line.substr(0, command_line.find('\0'));
    if (!first_word.empty())
        return first_word.substr(first_word.rfind('/') + 1);
    std::string comm = ReadSmallFile(proc_folder + "/comm");
    while (!comm.empty() && comm.back() == '\n')
        comm.pop_back();
    return comm;
}

bool ProcessRunning(std::string_view file_name)
{
    if (file_name.empty() || file_name.find('/') != std::string_view::npos ||
        file_name.find('\\') != std::string_view::npos)
        return false;
    const std::string wanted = UpperAscii(file_name);
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(proc)) {
        if (!IsNumber(entry->d_name))
            continue;
        if (UpperAscii(ProcessFileName(std::string("/proc/") + entry->d_name)) == wanted) {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

}  // namespace kivrano
