// Running long work on a worker thread under a modal progress dialog.
//
//   bool ok = RunWithProgress(worker, "... Bilder werden geladen", false, &job);
//
// The worker runs on a thread of its own (when the system starts none, on the user-interface
// thread inside the dialog's loop, the window waiting for it) and follows this contract:
//   1. WaitUntilProgressShown();
//   2. while ProgressRunning(): do a step, SetProgressStatus(text, percent) and
//      SendProgressMessage(kProgressRefresh);
//   3. SendProgressMessage(kProgressFinished) and return.
// A worker that fails clears the running flag (StopProgressRunning) and calls
// SendProgressCancel(); the runner then returns false.
//
// The runner returns true when the worker reported that it had finished, false when the operator
// cancelled (even if the worker finishes its last step afterwards). Call it on the
// user-interface thread. A worker from an earlier run is joined before the next run starts, so
// two workers never share the progress fields.
#pragma once

#include "mask/dialogs/progress_state.h"

#include <functional>
#include <string_view>

namespace kivrano {

using ProgressWorker = std::function<void(void* argument)>;

// One status line and bar (CProgDlg).
bool RunWithProgress(ProgressWorker worker, std::string_view title, bool cancellable,
                     void* argument = nullptr);
// Two status lines and bars (CProgDlg2); the worker gets no argument.
bool RunWithProgress2(ProgressWorker worker, std::string_view title, bool cancellable);

// For the worker thread of a run:
// Waits (at most 5 s) until the run's dialog has been shown.
void WaitUntilProgressShown();
// True while the run's dialog is shown and the run has not been stopped.
bool ProgressRunning();
// Clears the running flag (a worker that gives up).
void StopProgressRunning();
// Queues message 18000 (refresh) or 18001 (finished) for the run's dialog.
void SendProgressMessage(int message);
// Queues the Cancel command for the run's dialog.
void SendProgressCancel();

// Waits until no worker of an earlier run is left; for tests and the end of the program.
void JoinProgressWorkers();

}  // namespace kivrano
