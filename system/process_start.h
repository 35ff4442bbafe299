// Starting another program and finding the running program's own file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

// Starts the program file at path with the given arguments (the program name is added as the
// first argument) and the current folder and environment of this process, without waiting for
// it. The child is not reaped by anyone here: it runs on when this process ends. True when it was
// started.
bool StartProgram(std::string_view path, const std::vector<std::string>& arguments = {});

// The full path of the running program's file (/proc/self/exe); empty when it cannot be read.
std::string OwnProgramPath();

}  // namespace kivrano
