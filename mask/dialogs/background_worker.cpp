// StartBackgroundWorker and StopBackgroundWorker. The thread is kept and joined when the worker is
// stopped, restarted or the program ends, so no worker thread is ever left running unowned. When
// the system starts no thread, the worker runs in place on the caller.
#include "mask/dialogs/background_worker.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace kivrano {

namespace {

class BackgroundWorker {
public:
    ~BackgroundWorker() { Stop(); }

    void Start(BackgroundWorkerFunction worker)
    {
        std::unique_lock lock(mutex_);
        if (!worker || run_.load() || OnWorkerThread())
            return;
        // A worker that ended by itself has left its body; collect its thread.
        if (thread_.joinable())
            thread_.join();
        run_.store(true);
        active_.store(true);
        auto body = [this, worker = std::move(worker)] {
            worker();
            run_.store(false);
            active_.store(false);
        };
        try {
            thread_ = std::thread(body);
        } catch (const std::system_error&) {
            // No thread can be started: the work is done here, before the caller goes on, as
            // the background would have done it. The lock is not held, so the worker may call
            // Start and Stop itself.
            lock.unlock();
            body();
        }
    }

    void Stop()
    {
        std::lock_guard lock(mutex_);
        run_.store(false);
        if (thread_.joinable() && !OnWorkerThread())
            thread_.join();
    }

    std::atomic<bool> run_{false};
    std::atomic<bool> active_{false};

private:
    // A worker that calls Start or Stop itself must not wait for its own thread.
    bool OnWorkerThread() const { return thread_.get_id() == std::this_thread::get_id(); }

    std::mutex mutex_;
    std::thread thread_;
};

BackgroundWorker& Worker()
{
    static BackgroundWorker worker;
    return worker;
}

}  // namespace

void StartBackgroundWorker(BackgroundWorkerFunction worker)
{
    Worker().Start(std::move(worker));
}

void StopBackgroundWorker()
{
    Worker().Stop();
}

bool BackgroundWorkerShouldRun()
{
    return Worker().run_.load();
}

void EndBackgroundWorkerRun()
{
    Worker().run_.store(false);
}

bool BackgroundWorkerActive()
{
    return Worker().active_.load();
}

}  // namespace kivrano
