// The background worker: one thread without a dialog that works while the operator goes on (the
// remaining thumbnails). It tests BackgroundWorkerShouldRun() between its steps and stops when it
// is false.
#pragma once

#include <functional>

namespace kivrano {

using BackgroundWorkerFunction = std::function<void()>;

// Starts the worker on a new thread; does nothing while the run flag is set. When the system
// starts no thread, the worker runs here before this returns.
void StartBackgroundWorker(BackgroundWorkerFunction worker);
// Asks the worker to stop and returns only after it has left its body, so the caller may then
// change what the worker was reading.
void StopBackgroundWorker();

// The run flag: set by StartBackgroundWorker, cleared to ask the worker to stop and when it ends.
bool BackgroundWorkerShouldRun();
// The worker clears the run flag itself when it has nothing left to do.
void EndBackgroundWorkerRun();
// True from the start of the worker body until it returns.
bool BackgroundWorkerActive();

}  // namespace kivrano
