// Runs a shell command as a user would (the program's tool, mostly) and keeps what it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace kivrano::testing {

struct CommandRun {
    int exitCode = -1;  // -1 when the command could not be started or did not exit normally
    std::string output;  // its standard output
};

inline CommandRun RunCommand(const std::string& command)
{
    CommandRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer;
    std::size_t read;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace kivrano::testing
