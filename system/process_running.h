// Whether a program of a given executable file name is running, looked up in /proc.
#pragma once

#include <string>
#include <string_view>

namespace kivrano {

// True when at least one live process runs an executable of that file name, letters compared
// ignoring case. The name is a bare file name ("kivrano", "update"); a name with a folder never
// matches. A process's name is the file name of /proc/<pid>/exe; where that link cannot be read
// (another user's process), the first word of its command line, and last its comm name. Zombie
// processes (ended, not yet reaped) do not count. Without /proc the result is false.
bool ProcessRunning(std::string_view file_name);

// The executable file name of one process by the rule above; empty when it cannot be told or the
// process has ended. For the lookup and its tests.
std::string ProcessFileName(const std::string& proc_folder);

}  // namespace kivrano
