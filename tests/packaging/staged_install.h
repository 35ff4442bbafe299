// The install rules of packaging/ carried out into a temporary staging folder (prefix /usr), once
// per test program: the files of the Debian package as they lie on an installed system.
#pragma once

#include <string>

namespace kivrano::test {

// The staging folder; empty (with the reason in `problem`) when the install failed.
const std::string& StagedInstall(std::string* problem = nullptr);

// The path of an installed file in the staging folder ("/usr/lib/kivrano/kivrano-tool").
std::string Staged(const std::string& installed_path);

}  // namespace kivrano::test
