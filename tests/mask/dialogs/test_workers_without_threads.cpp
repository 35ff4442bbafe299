// The dialogs' two long-lived workers on a system that starts no thread: the work under the
// progress dialog and the background worker run in place on the user-interface thread, and the
// run ends as it would with a thread (the dialog closes, the runner reports the end).
#include "mask/dialogs/background_worker.h"
#include "mask/dialogs/progress_dialog.h"
#include "mask/dialogs/progress_runner.h"
#include "tests/support/refused_threads.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace kivrano {
namespace {

// A worker that follows the runner's contract and notes where and how far it ran.
struct NotedRun {
    std::thread::id thread;
    bool saw_shown = false;
    int steps = 0;
};

bool RunsUnderProgress(NotedRun& noted, bool cancellable)
{
    auto worker = [&noted](void*) {
        noted.thread = std::this_thread::get_id();
        WaitUntilProgressShown();
        noted.saw_shown = ProgressRunning();
        for (int step = 1; step <= 3 && ProgressRunning(); ++step) {
            SetProgressStatus("Schritt", step * 33);
            SendProgressMessage(kProgressRefresh);
            ++noted.steps;
        }
        SendProgressMessage(kProgressFinished);
    };
    const bool finished = RunWithProgress(worker, "... Bilder werden geladen", cancellable);
    JoinProgressWorkers();
    return finished;
}

TEST(WorkersWithoutThreads, RunInPlaceAndEndAsTheyWouldOnAThread)
{
    if (test::kSanitizedBuild)
        GTEST_SKIP() << "the sanitizer's runtime cannot live with a limited address space";
    // Qt's raster engine hands parts of a paint to its own thread pool and waits on a semaphore
    // for them; when that pool wants a thread the limit refuses, the paint waits for ever (seen
    // at random under load: the child hung in QProgressBar::paintEvent). Until the child can keep
    // Qt's painting on its own thread, the run would hang the suite rather than fail it.
    GTEST_SKIP() << "Qt's raster painting waits for threads the limited child cannot start";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const test::ChildKeepsNoThreadStacks no_cache;
    EXPECT_EXIT(
        {
            // One run with a thread first: the dialog, its fonts and the worker's memory are
            // made before the limit.
            NotedRun warm;
            if (!RunsUnderProgress(warm, true) || warm.steps != 3)
                std::exit(3);
            if (!test::RefuseNewThreads())
                std::exit(2);
            const std::thread::id ui = std::this_thread::get_id();
            bool all_well = true;
            for (const bool cancellable : {false, true}) {
                NotedRun noted;
                all_well = all_well && RunsUnderProgress(noted, cancellable) &&
                           noted.thread == ui && noted.saw_shown && noted.steps == 3 &&
                           !ProgressDialogOf(ProgressKind::Single).isVisible();
            }
            std::thread::id background;
            bool should_run = false;
            StartBackgroundWorker([&] {
                background = std::this_thread::get_id();
                should_run = BackgroundWorkerShouldRun();
                EndBackgroundWorkerRun();
            });
            all_well = all_well && background == ui && should_run && !BackgroundWorkerActive() &&
                       !BackgroundWorkerShouldRun();
            StopBackgroundWorker();
            std::exit(all_well ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kivrano
