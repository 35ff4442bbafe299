// The command runner of the tests (see run_command.h).
#include "tests/support/run_command.h"

#include <array>
#include <stdio.h>
#include <sys/wait.h>

namespace kivrano::test {

CommandRun RunCommand(const std::string& command)
{
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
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

std::string ShellQuoted(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool HaveProgram(const std::string& name)
{
    return RunCommand("command -v " + ShellQuoted(name) + " >/dev/null 2>&1").exitCode == 0;
}

}  // namespace kivrano::test
