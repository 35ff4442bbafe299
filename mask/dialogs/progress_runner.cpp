// RunWithProgress, RunWithProgress2 and the calls a worker makes to its dialog.
#include "mask/dialogs/progress_runner.h"

#include "image/qt/qt_application.h"
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/progress_dialog.h"
#include "mask/dialogs/wait_flag.h"

#include <QTimer>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace kivrano {

namespace {

// Which run the current thread works for; set by the thread the runner starts.
struct WorkerRun {
    ProgressKind kind = ProgressKind::Single;
    std::uint64_t run = 0;
};
thread_local WorkerRun t_workerRun;

// The worker threads of the last run of each kind. Joined before a new run starts and when the
// program ends, so no worker outlives the fields it writes.
class WorkerThreads {
public:
    WorkerThreads()
    {
        // The shared state must outlive this holder; touching it first orders the destructors.
        Progress();
        ProgressInstanceOf(ProgressKind::Single);
        ProgressInstanceOf(ProgressKind::Double);
    }
    ~WorkerThreads()
    {
        Progress().running.store(false);
        JoinAll();
    }
    void JoinAll()
    {
        std::lock_guard lock(mutex_);
        for (auto& thread : threads_) {
            if (thread.joinable())
                thread.join();
        }
    }
    void Start(ProgressKind kind, std::thread thread)
    {
        std::lock_guard lock(mutex_);
        threads_[static_cast<int>(kind)] = std::move(thread);
    }

private:
    std::mutex mutex_;
    std::thread threads_[2];
};

WorkerThreads& Workers()
{
    static WorkerThreads workers;
    return workers;
}

std::atomic<std::uint64_t> g_nextRun{1};

// Set while a run of the kind shows its dialog (user-interface thread only). A second run of the
// same kind started from inside the first one's dialog is refused instead of reusing the dialog.
bool g_runActive[2] = {false, false};

class ActiveRun {
public:
    explicit ActiveRun(ProgressKind kind) : flag_(g_runActive[static_cast<int>(kind)])
    {
        flag_ = true;
    }
    ~ActiveRun() { flag_ = false; }

private:
    bool& flag_;
};

bool Run(ProgressKind kind, const ProgressWorker& worker, std::string_view title, bool cancellable,
         void* argument)
{
    // Without an application object there is no dialog to show: the run does not start.
    if (!worker || g_runActive[static_cast<int>(kind)] ||
        !IsWidgetApplication())
        return false;
    ActiveRun active(kind);
    Workers().JoinAll();
    CProgDlg& dialog = ProgressDialogOf(kind);
    ProgressInstance& instance = ProgressInstanceOf(kind);
    ProgressFields& fields = Progress();

    // A fresh run: empty texts, nothing shown yet, the title and the cancel choice.
    const std::uint64_t run = g_nextRun.fetch_add(1);
    instance.title.Set("");
    fields.statusText.Set("");
    fields.percent.store(0);
    if (kind == ProgressKind::Double) {
        fields.statusText2.Set("");
        fields.percent2.store(0);
    }
    instance.pending.store(true);
    instance.shown.store(false);
    instance.title.Set(title);
    instance.cancellable.store(cancellable);
    instance.run.store(run);

    // The worker starts under the wait cursor with the running flag set.
    fields.running.store(true);
    WaitCursor wait;
    auto body = [worker, argument, kind, run] {
        const WorkerRun outer = t_workerRun;
        t_workerRun = {kind, run};
        worker(argument);
        t_workerRun = outer;
    };
    try {
        Workers().Start(kind, std::thread(body));
    } catch (const std::system_error&) {
        // No thread can be started: the worker runs here, in the dialog's loop once the dialog
        // is shown. The window waits for it as it would for the thread; its messages reach the
        // dialog when it returns.
        QTimer::singleShot(0, &dialog, body);
    }

    // The modal dialog; the worker's messages are handled inside.
    dialog.Initialise();
    dialog.exec();

    // The dialog has closed: the cursor comes back and the run ends. A run that is still
    // pending was cancelled before the worker reported the end.
    wait.Restore();
    fields.running.store(false);
    instance.run.store(0);
    return !instance.pending.load();
}

}  // namespace

bool RunWithProgress(ProgressWorker worker, std::string_view title, bool cancellable,
                     void* argument)
{
    return Run(ProgressKind::Single, worker, title, cancellable, argument);
}

bool RunWithProgress2(ProgressWorker worker, std::string_view title, bool cancellable)
{
    return Run(ProgressKind::Double, worker, title, cancellable, nullptr);
}

void WaitUntilProgressShown()
{
    WaitUntilSet(ProgressInstanceOf(t_workerRun.kind).shown);
}

bool ProgressRunning()
{
    const ProgressInstance& instance = ProgressInstanceOf(t_workerRun.kind);
    return Progress().running.load() && instance.shown.load() &&
           instance.run.load() == t_workerRun.run;
}

void StopProgressRunning()
{
    if (ProgressInstanceOf(t_workerRun.kind).run.load() == t_workerRun.run)
        Progress().running.store(false);
}

void SendProgressMessage(int message)
{
    if (CProgDlg* dialog = ExistingProgressDialog(t_workerRun.kind))
        dialog->PostMessage(t_workerRun.run, message);
}

void SendProgressCancel()
{
    if (CProgDlg* dialog = ExistingProgressDialog(t_workerRun.kind))
        dialog->PostCancel(t_workerRun.run);
}

void JoinProgressWorkers()
{
    Workers().JoinAll();
}

}  // namespace kivrano
