// RunStationLoop: the kiosk session's question at the end of the station.
#include "app/start/kiosk_end.h"

#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "system/files.h"
#include "system/installation.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace kivrano {

namespace {

enum class KioskEnd { kGoOn, kRestart, kShutDown };

// The old station ends for the update's hand-over while its copy "update" waits beside the
// program; then nothing is asked.
bool HandOverUnderway()
{
    const std::string& files = RunningInstallation().program_files;
    return !files.empty() && FileExists(files + "/update");
}

KioskEnd AskKioskEnd()
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("Programm beenden"),
                    QString::fromUtf8("Den Rechner jetzt herunterfahren?"), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* shut_down =
        box.addButton(QString::fromUtf8("Herunterfahren"), QMessageBox::AcceptRole);
    QPushButton* restart =
        box.addButton(QString::fromUtf8("Kivrano neu starten"), QMessageBox::DestructiveRole);
    QPushButton* go_on =
        box.addButton(QString::fromUtf8("Weiterarbeiten"), QMessageBox::RejectRole);
    box.setDefaultButton(go_on);
    box.setEscapeButton(go_on);
    box.exec();
    if (box.clickedButton() == shut_down)
        return KioskEnd::kShutDown;
    return box.clickedButton() == restart ? KioskEnd::kRestart : KioskEnd::kGoOn;
}

// Asks logind through systemctl; the polkit rule of the package lets the station's group power
// off also while other sessions are open.
void ShutDown()
{
    if (QProcess::execute(QString::fromUtf8("systemctl"), {QString::fromUtf8("poweroff")}) != 0)
        ShowMessage(
            "Der Rechner konnte nicht heruntergefahren werden.\n"
            "Kivrano startet neu.",
            kMessageIconExclamation);
}

}  // namespace

bool InKioskSession()
{
    return qEnvironmentVariable("KIVRANO_KIOSK") == QString::fromUtf8("1");
}

int RunStationLoop(QApplication& app)
{
    int code = app.exec();
    // After the loop has ended no dialog runs (its own loop would end at once), so the question
    // is asked inside a loop of its own, which goes on as the station's when the answer is
    // "Weiterarbeiten".
    // "Programm beenden" ends the loop with 1, "Datei › Beenden" with 0; the kiosk starts the
    // station without a fixed format, so its start never ends it.
    while (InKioskSession() && !HandOverUnderway()) {
        bool ending = false;
        QTimer::singleShot(0, [&ending] {
            const KioskEnd end = AskKioskEnd();
            if (end == KioskEnd::kGoOn)
                return;
            ending = true;
            if (end == KioskEnd::kShutDown)
                ShutDown();
            QCoreApplication::exit(0);
        });
        code = app.exec();
        if (ending)
            break;
    }
    return code;
}

}  // namespace kivrano
