// The station: the one application object of a run. It owns the application state (photo list,
// settings, format mode), opens the two main masks (the left button panel 30501 and the
// thumbnail page 30601) and dispatches their events, refreshes the thumbnail page and runs the
// thumbnail workers. The editor, printing, saving and the settings mask are entered from here and
// return through OpenMainMasks.
#pragma once

#include "app/core/photo_list.h"

#include <string>

namespace kivrano {

class Station {
public:
    static Station& Instance();

    AppState& State() { return state_; }

    // The start-up hook: clears the list, reads the settings, looks up the fixed format named on
    // the command line (empty: none), opens the main masks. Returns false when the named format
    // does not exist (the program then ends).
    bool Start(const std::string& fixed_format_name);

    // Opens the left panel and the thumbnail page with the current list.
    void OpenMainMasks();
    // Closes both main masks (before the editor or the settings mask opens).
    void CloseMainMasks();

    // Refreshes the thumbnail page: thumbnails of the visible page under the progress dialog,
    // slot buttons, page controls; then the background worker for the rest.
    void ShowPage();

    // Stops the background thumbnail worker and waits until it has left its loop; every change
    // of the list's size or crop fields outside the visible page happens after this.
    void StopThumbnailWorker();
    // Waits until the background thumbnail worker is done (used by scripted runs and tests).
    void WaitForThumbnailWorker();

    // Empties both crops of every entry and refreshes the page (format or free size changed).
    void ResetAllCrops();

private:
    Station() = default;
    AppState state_;
};

}  // namespace kivrano
