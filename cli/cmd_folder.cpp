// kivrano-tool folder: the program folder the commands work on when --base is left out.
#include "cli/arguments.h"
#include "cli/command.h"

#include <iostream>

namespace kivrano::cli {

namespace {

int RunFolder(const std::vector<std::string>& args)
{
    if (!args.empty()) {
        std::cerr << "kivrano-tool folder: takes no arguments\n";
        return 2;
    }
    const std::string folder = DefaultBaseFolder("");
    if (folder.empty()) {
        std::cerr << "kivrano-tool folder: not an installed station (its programmordner.ini "
                     "names no program folder); give --base to the commands\n";
        return 1;
    }
    std::cout << folder << "\n";
    return 0;
}

const CommandRegistration registration{
    "folder",
    "folder\n"
    "    Prints the program folder of an installed station (the folder its programmordner.ini\n"
    "    names, e.g. /var/lib/kivrano), which the commands work on when --base is left out.\n"
    "    Exit code 1 for a tool that is not installed (a build or a copied folder), where the\n"
    "    commands take --base (settings and update-source: the current directory).",
    RunFolder};

}  // namespace

}  // namespace kivrano::cli
