// kivrano-tool operate [--base DIR] [--fixed NAME] [--size WxH | --maximised] SCRIPT: runs the
// station (offscreen unless QT_QPA_PLATFORM names another platform) in program folder DIR and
// carries out a script of operator actions, one a line, with the dialogs answered by the script.
// The language is described in docs/operate.md.
#include "app/composition/start_up.h"
#include "app/start/qt_translations.h"
#include "app/station/station.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/operate_script.h"
#include "mask/dialogs/progress_runner.h"
#include "mask/ui/main_window.h"
#include "mask/ui/mask_manager.h"

#include <QApplication>

#include <fstream>
#include <iostream>

namespace kivrano::cli {

namespace {

constexpr const char* kUsage =
    "operate [--base DIR] [--fixed NAME] [--size WxH | --maximised] SCRIPT\n"
    "    Runs the station offscreen in program folder DIR (optionally locked to the special\n"
    "    format NAME) and carries out the operator actions of SCRIPT (see docs/operate.md).\n"
    "    Without --base: an installed station's program folder (kivrano-tool folder).\n"
    "    --maximised shows the main window as the program does, filling the screen.\n"
    "    Exit code 0 when every action could be taken, 1 otherwise, 2 for bad arguments.";

struct OperateArguments {
    std::string base;
    std::string fixed;
    std::string script;
    int width = 1280;
    int height = 1024;
    bool maximised = false;
};

bool ParseArguments(const std::vector<std::string>& args, OperateArguments& parsed)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--base" && has_value) {
            parsed.base = args[++i];
        } else if (args[i] == "--fixed" && has_value) {
            parsed.fixed = args[++i];
        } else if (args[i] == "--maximised") {
            parsed.maximised = true;
        } else if (args[i] == "--size" && has_value) {
            if (std::sscanf(args[++i].c_str(), "%dx%d", &parsed.width, &parsed.height) != 2 ||
                parsed.width < 640 || parsed.height < 480 || parsed.width > 8192 ||
                parsed.height > 8192)
                return false;
        } else if (args[i].rfind("--", 0) == 0 || !parsed.script.empty()) {
            return false;
        } else {
            parsed.script = args[i];
        }
    }
    if (parsed.base.empty())
        parsed.base = DefaultBaseFolder("");
    return !parsed.base.empty() && !parsed.script.empty();
}

int RunOperate(const std::vector<std::string>& args)
{
    OperateArguments parsed;
    if (!ParseArguments(args, parsed)) {
        std::cerr << "usage: kivrano-tool " << kUsage << "\n";
        return 2;
    }
    std::ifstream script(parsed.script, std::ios::binary);
    if (!script) {
        std::cerr << "operate: cannot read " << parsed.script << "\n";
        return 2;
    }
    if (!UseBaseFolder("operate", parsed.base))
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "kivrano";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    InstallQtTranslations(app);
    OperatorSession session(std::cout);
    InitStation(parsed.fixed, parsed.base, false);
    int status = 0;
    {
        CMainFrame window;
        AddStationMenu(window);
        if (parsed.maximised) {
            ShowStationWindow(window);
        } else {
            window.resize(parsed.width, parsed.height);
            window.show();
        }
        window.activateWindow();
        if (!session.WaitForStart()) {
            std::cout << "error: the station ended at start-up\n";
            status = 1;
        } else {
            status = session.Run(script);
        }
        Station::Instance().StopThumbnailWorker();
        JoinProgressWorkers();
        MaskManager::Instance().CloseAllMasks();
        QCoreApplication::processEvents();
    }
    return status;
}

const CommandRegistration registration("operate", kUsage, RunOperate);

}  // namespace

}  // namespace kivrano::cli
