// Runs a shell command as a user would (the program's tool, mostly) and keeps what it printed.
#pragma once

#include <string>
#include <string_view>

namespace kivrano::test {

struct CommandRun {
    int exitCode = -1;   // -1 when the command could not be started or did not exit normally
    std::string output;  // its standard output (add 2>&1 to the command for its errors too)
};

CommandRun RunCommand(const std::string& command);

// `text` in single quotes for the shell, whatever it holds.
std::string ShellQuoted(std::string_view text);

// True when `name` is a program on the search path.
bool HaveProgram(const std::string& name);

#ifdef KIVRANO_TOOL
// The command line that runs kivrano-tool with `arguments` (quoted as the shell needs them) on
// the offscreen platform. Only test programs built with RUNS_TOOL have it.
inline std::string ToolCommand(const std::string& arguments)
{
    return "QT_QPA_PLATFORM=offscreen " + ShellQuoted(KIVRANO_TOOL) + " " + arguments;
}
#endif

}  // namespace kivrano::test
