// StagedInstall: cmake --install into a temporary folder.
#include "tests/packaging/staged_install.h"

#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <memory>

namespace kivrano::test {

namespace {

struct Staging {
    std::unique_ptr<TempFolder> folder = std::make_unique<TempFolder>();
    std::string root;
    std::string problem;
};

Staging& TheStaging()
{
    static Staging staging = [] {
        Staging made;
        const std::string root = *made.folder / "root";
        const CommandRun install =
            RunCommand("DESTDIR=" + ShellQuoted(root) + " cmake --install " +
                       ShellQuoted(KIVRANO_BUILD_FOLDER) + " --prefix /usr 2>&1");
        if (install.exitCode == 0)
            made.root = root;
        else
            made.problem = "cmake --install failed: " + install.output;
        return made;
    }();
    return staging;
}

}  // namespace

const std::string& StagedInstall(std::string* problem)
{
    Staging& staging = TheStaging();
    if (problem)
        *problem = staging.problem;
    return staging.root;
}

std::string Staged(const std::string& installed_path)
{
    return StagedInstall() + installed_path;
}

}  // namespace kivrano::test
