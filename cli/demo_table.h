// The demo table of kivrano-tool show-mask --demo-table: a TABELLE bound to sample special-format
// records, to look at the table and try its keys.
#pragma once

#include <string>

namespace kivrano::cli {

// Shows the demo table in a window of its own. With a screenshot path the window is drawn into that
// PNG file and closed at once; otherwise it stays until it is closed. Needs a QApplication.
// Returns the exit code: 0, or 1 when the screenshot could not be written.
int ShowDemoTable(const std::string& screenshotPath);

}  // namespace kivrano::cli
