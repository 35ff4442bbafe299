// The program kivrano: the passport-photo station. An empty command line starts the station
// with every format; a command line naming a special format locks it to that format.
#include "app/composition/start_up.h"
#include "app/start/kiosk_end.h"
#include "app/start/qt_translations.h"
#include "app/start/start_checks.h"
#include "mask/ui/main_window.h"
#include "system/installation.h"
#include "system/program_folder_guard.h"
#include "update/update.h"

#include <QApplication>

int main(int argc, char** argv)
{
    using namespace kivrano;
    EnterInstallation();
    const std::string fixed_format = FixedFormatName(argc, argv);
    const std::string program_folder = SetStartupFolder();
    if (!HandOverUpdate("kivrano"))
        return 0;  // this is the hand-over copy, or an update is being installed
    QApplication app(argc, argv);
    InstallQtTranslations(app);  // without the file the standard dialogs stay English
    if (!CheckProgramFolder())
        return 1;  // a program folder whose path the station cannot hold
    ProgramFolderLock folder_lock;
    if (!ClaimProgramFolder(folder_lock))
        return 1;  // another station works there, or it cannot be written: the operator was told
    InitStation(fixed_format, program_folder, true);
    CMainFrame window;
    AddStationMenu(window);
    ShowStationWindow(window);
    return RunStationLoop(app);
}
