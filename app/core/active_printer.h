// ActivePrinter: the settings of the printer slot a print run actually printed on (resolution,
// offsets), matched by the printer's device name. Every print run sets them (zeros when no slot
// matches); they keep their values after the run, and saving takes the offsets as its margins.
#pragma once

namespace kivrano {

struct ActivePrinter {
    int resolution = 0;  // dots per inch; 0 = the printer's own
    int offset_x = 0;    // pixels
    int offset_y = 0;

    friend bool operator==(const ActivePrinter&, const ActivePrinter&) = default;
};

}  // namespace kivrano
