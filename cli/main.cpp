// kivrano-tool: the command-line companion of the station. It runs the same libraries as the
// program on files, for batch work, inspection and tests.
#include "cli/command.h"
#include "system/installation.h"

#include <algorithm>
#include <iostream>

namespace kivrano::cli {

std::vector<Command>& Commands()
{
    static std::vector<Command> commands;
    return commands;
}

}  // namespace kivrano::cli

namespace {

void PrintHelp(std::ostream& out)
{
    using kivrano::cli::Commands;
    auto commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    out << "usage: kivrano-tool COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const auto& command : commands)
        out << "\n" << command.usage << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    using kivrano::cli::Commands;
    kivrano::EnterInstallation();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? 2 : 0;
    }
    for (const auto& command : Commands()) {
        if (command.name == args[0])
            return command.run({args.begin() + 1, args.end()});
    }
    std::cerr << "kivrano-tool: unknown command '" << args[0] << "' (see --help)\n";
    return 2;
}
