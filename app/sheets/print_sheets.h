// PrintSheets: one print run over the photo list. For every photo with a print count above zero
// it composes the sheet of the format mode, scales it to the printer's resolution and prints it
// as many times as the count says, one page per print: passport and portrait prints of a run
// share one document; every print of a special format is a document of its own.
#pragma once

#include "app/core/photo_list.h"

#include <functional>
#include <string>

namespace kivrano {

// What a run decides before it opens the printer.
struct PrintPlan {
    int slot = 0;               // printer slot 1..3, 0 = none
    std::string printer_name;   // empty: the system's default printer
    bool roll_run = false;      // special format on a slot with a roll width
    bool custom_paper = false;  // roll paper cut to the picture
    bool paper_turned = false;
    int paper_width = 0;  // tenths of a millimetre
    int paper_length = 0;
};

// The printer slot, printer name, roll run and roll paper of a run. On a roll run with a special
// format of its own size, that size becomes the free size. `printer_exists` decides whether the
// slot's printer is still installed (PrinterExists by default).
PrintPlan PlanPrintRun(AppState& state,
                       const std::function<bool(const std::string&)>& printer_exists = {});

// The settings of the first slot (1, 2, 3) named exactly like the device, letter case included;
// zeros when none is.
ActivePrinter MatchActivePrinter(const Settings& settings, const std::string& device_name);

// The total of all print counts.
int TotalPrintCount(const AppState& state);

// One print run. Shows the print dialog unless the program runs in fixed-format mode. Returns
// false when no printer could be opened (nothing printed, nothing shown, nothing changed but the
// free size of a roll run). In fixed-format mode it ends with the message "%i Bilder wurden
// gedruckt !", sets every print count to 0 and calls `show_page` to refresh the thumbnail page.
bool PrintSheets(AppState& state, const std::function<void()>& show_page = {});

}  // namespace kivrano
