// kivrano-tool update-source: which update source a program folder uses and what version it
// offers, without downloading or changing anything. kivrano-tool process-running: the process
// lookup the hand-over waits with.
#include "cli/arguments.h"
#include "cli/command.h"
#include "system/files.h"
#include "system/process_running.h"
#include "system/program_folders.h"
#include "update/transfer/internet_session.h"
#include "update/transfer/update_source.h"

#include <iostream>

namespace kivrano::cli {

namespace {

int RunUpdateSource(const std::vector<std::string>& args)
{
    std::string base = DefaultBaseFolder(".");
    std::string name = "kivrano";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--base" && i + 1 < args.size()) {
            base = args[++i];
        } else if (args[i] == "--name" && i + 1 < args.size()) {
            name = args[++i];
        } else {
            std::cerr << "kivrano-tool update-source: unknown argument '" << args[i]
                      << "' (see kivrano-tool --help)\n";
            return 2;
        }
    }
    if (!UseBaseFolder("update-source", base))
        return 2;
    SetProgramBaseName(name);
    const std::string folder = ReadUpdateFolder();
    if (!folder.empty()) {
        std::cout << "source: update folder " << folder << "\n";
    } else {
        const UpdateServer server = ReadUpdateServer();
        std::cout << "source: web and FTP server\n"
                  << "version query: " << VersionQueryUrl(server) << "\n"
                  << "host lookup: " << server.base_address << server.host_lookup_path << "\n"
                  << "ftp folder: " << server.ftp_folder << name << "\n";
    }
    std::string version;
    const bool answered = ReadSourceVersion(version);
    CloseInternet();
    if (!answered) {
        std::cout << "version: (no answer)\n";
        return 1;
    }
    std::cout << "version: " << version << "\n";
    return 0;
}

int RunProcessRunning(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        std::cerr << "kivrano-tool process-running: one program file name expected\n";
        return 2;
    }
    const bool running = ProcessRunning(args[0]);
    std::cout << (running ? "running" : "not running") << "\n";
    return running ? 0 : 1;
}

const CommandRegistration update_source{
    "update-source",
    "update-source [--base DIR] [--name NAME]\n"
    "    Shows the update source of the program folder DIR (default: the current directory):\n"
    "    the update folder of ini/updatedir.ini, or the web and FTP server of\n"
    "    ini/updateserver.ini with the version query for program NAME (default kivrano), and\n"
    "    asks it for its version. Downloads and changes nothing. Exit code 1 when the source\n"
    "    gives no version, 2 for bad arguments.",
    RunUpdateSource};

const CommandRegistration process_running{
    "process-running",
    "process-running NAME\n"
    "    Tells whether a program with the file name NAME runs (letters compared ignoring\n"
    "    case; a name with a folder never matches). Exit code 0 when it runs, 1 when not.",
    RunProcessRunning};

}  // namespace

}  // namespace kivrano::cli
