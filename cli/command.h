// The command registry of kivrano-tool. Each command lives in a file of its own under cli/ and
// registers itself with a static CommandRegistration, so adding a command touches no other file.
#pragma once

#include <string>
#include <vector>

namespace kivrano::cli {

// A command gets its arguments without the program and command names and returns the exit code.
using CommandFunction = int (*)(const std::vector<std::string>& args);

struct Command {
    std::string name;
    std::string usage;  // one or more lines for --help, starting with the command's synopsis
    CommandFunction run;
};

std::vector<Command>& Commands();

struct CommandRegistration {
    CommandRegistration(std::string name, std::string usage, CommandFunction run)
    {
        Commands().push_back({std::move(name), std::move(usage), run});
    }
};

}  // namespace kivrano::cli
