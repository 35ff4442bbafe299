// The station's start-up: the program folder, the framework's window options and hooks, and the
// two one-shot timers (the start-up hook 300 ms after the main window's first paint, the daily
// update check 700 ms after that). Shared by the program and by scripted runs. With
// station_parts.h this is the program's composition root: the only place that puts the
// station, the editor, the settings mask, printing, saving and the update together.
#pragma once

#include <string>

namespace kivrano {

class CMainFrame;

// The name of the special format the command line locks the station to (its arguments joined
// with blanks; empty for none).
std::string FixedFormatName(int argc, char** argv);

// Initialises the mask framework for the station: title string 128, the start-up hook (which
// starts the station and, when the fixed format does not exist, ends the program with exit code
// 1), the update hook, the window options (logo bar with its three bitmaps, no tool bar, no
// function-key bar, background red 191, green 227, blue 223; in fixed-format mode no logo bar and
// a borderless window), the table windows, the station's parts and the drive lookup. The program
// folder (ini, tmp and the other folders below it) is `program_folder` (empty: the current
// folder). With `daily_update_check` the update hook looks for a new version once a day.
void InitStation(const std::string& fixed_format_name, const std::string& program_folder,
                 bool daily_update_check);

// Shows the main window maximised. It first takes the available area of its screen, so it fills
// the screen also where no window manager carries out the maximising (a kiosk session).
void ShowStationWindow(CMainFrame& window);

// Adds the station's own menu entry to the main window: "Gesichtserkennung" in the view menu,
// checked while the passport crops are placed by the face; the choice is kept in the ini folder.
void AddStationMenu(CMainFrame& window);

}  // namespace kivrano
