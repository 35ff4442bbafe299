// A stand-in for the station program in the hand-over tests: its entry does what the station's
// entry does (start-up folder rule, HandOverUpdate("kivrano")), then it runs as the program.
//
//   update_driver           notes its start in started.log of its folder and ends
//   update_driver check     also runs the daily update check as the station's update hook
//                           does, answering the update question with Yes
//
// started.log gets one line per start that went past the hand-over: the size of the running
// program file, and "update-left" when a hand-over copy was still there afterwards.
#include "mask/dialogs/dialog_service.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "system/files.h"
#include "system/process_start.h"
#include "system/program_folders.h"
#include "update/update.h"

#include <QApplication>
#include <QTimer>

#include <cstring>
#include <string>

namespace {

void NoteStart()
{
    const std::string folder = kivrano::BaseFolder();
    std::string line = std::to_string(kivrano::FileSize(kivrano::OwnProgramPath()));
    if (kivrano::FileExists(folder + "/update"))
        line += " update-left";
    line += '\n';
    kivrano::FilePtr log = kivrano::FileOpen(folder + "/started.log", "ab");
    if (log)
        std::fwrite(line.data(), 1, line.size(), log.get());
}

int RunUpdateHook(int argc, char** argv)
{
    QApplication application(argc, argv);
    kivrano::ScriptedDialogs dialogs;
    dialogs.AnswerMessage(kivrano::kIdYes);
    kivrano::ScopedDialogService scoped(dialogs);
    QTimer::singleShot(0, [] {
        if (kivrano::DailyUpdateCheck(true))
            QCoreApplication::quit();
    });
    return application.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    kivrano::SetStartupFolder();
    if (!kivrano::HandOverUpdate("kivrano"))
        return 0;
    NoteStart();
    if (argc > 1 && std::strcmp(argv[1], "check") == 0)
        return RunUpdateHook(argc, argv);
    return 0;
}
