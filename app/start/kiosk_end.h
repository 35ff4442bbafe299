// The end of the station in the kiosk session of a counter PC. The session's supervisor starts
// the station again whenever it ends, so there ending the program ("Programm beenden",
// "Datei › Beenden") first asks what the operator wants: shut the counter PC down, start Kivrano again, or go on working.
#pragma once

class QApplication;

namespace kivrano {

// True in the kiosk session: its supervisor sets KIVRANO_KIOSK=1 for the station.
bool InKioskSession();

// Runs the station's event loop until the program ends; its exit code. Outside the kiosk session
// that is the loop itself. In it, every end but the update's hand-over ("Programm beenden",
// "Datei › Beenden") asks first; "Weiterarbeiten" goes on with the same window, "Herunterfahren" asks the system to
// power off (allowed for the station's group by a polkit rule) and ends the program.
int RunStationLoop(QApplication& app);

}  // namespace kivrano
