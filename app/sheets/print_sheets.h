// PrintSheets: one print run over the photo list. For every photo with a print count above zero
// it composes the sheet of the format mode at 300 pixels per inch and prints it at its physical
// size as many times as the count says, one page per print, on the printer's own paper turned to
// the sheet: passport and portrait prints of a run share one document; every print of a special
// format is a document of its own. A printer that does not take the run is told to the operator,
// with the prints that went out; a photo that gives no sheet is left out and named.
#pragma once

#include "app/core/photo_list.h"
#include "print/print_backend.h"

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

// The page box, in device pixels, that shows a sheet of width x height pixels at 300 per inch at
// its physical size on a device of `resolution` dots per inch (300 when it reports none).
void PhysicalBox(int width, int height, int resolution, int& box_width, int& box_height);

// The operator's message for a printer that does not take jobs ("%s" the printer's name).
std::string PrinterRefusalMessage(PrinterStatus status, const std::string& printer);

// One print run. Shows the print dialog unless the program runs in fixed-format mode. Returns
// false when no printer could be opened (nothing printed, nothing shown, nothing changed but the
// free size of a roll run). Returns false as well when the printer does not take jobs or refuses
// a document of the run, or a sheet cannot be brought to its size: the run stops there, and one
// message names the printer or the photo and, once pages were begun, says how many prints went
// out before ("Bis dahin wurden %i Bilder gedruckt."). A photo that cannot be loaded, or whose
// background cannot be replaced, is left out (nothing printed for it) and named at the end; the
// run goes on with the others.
// The counts follow one rule in every run: outside fixed-format mode they stay as they are; in
// fixed-format mode every print that went out is taken off its photo's count (after a whole run
// every count printed is 0 and the message is "%i Bilder wurden gedruckt !"), and `show_page`
// refreshes the thumbnail page when a count changed.
bool PrintSheets(AppState& state, const std::function<void()>& show_page = {});

}  // namespace kivrano
