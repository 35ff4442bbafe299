// The program's one pool of worker threads for short work: decoding thumbnails, finding faces,
// making a background's matte beside a decode. Every thread the program starts for such work is
// one of the pool's; only the dialogs' two long-lived threads (the background worker and the
// progress runner) live outside it.
//
// Rules of the pool:
// - A thread that waits for pool work (`Task::Wait`, the end of `ForEach`) runs queued work
//   meanwhile, so work that waits for other work never deadlocks, whatever the core count.
// - When no thread can be started the pool has none, and all work runs in place on the caller.
// - An exception thrown by work is caught on the thread that ran it and thrown again to the
//   thread that waits for it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kivrano {

class WorkPool {
public:
    struct Job;

    // A piece of work started with `Start`. Wait() returns when it has run (helping with queued
    // work meanwhile) and throws what the work threw. The destructor waits too. A task is waited
    // for before its pool ends.
    class Task {
    public:
        Task() = default;
        Task(Task&&) noexcept = default;
        Task& operator=(Task&& other) noexcept;
        ~Task();
        bool Valid() const { return job_ != nullptr; }
        void Wait();

    private:
        friend class WorkPool;
        Task(WorkPool* pool, std::shared_ptr<Job> job) : pool_(pool), job_(std::move(job)) {}
        WorkPool* pool_ = nullptr;
        std::shared_ptr<Job> job_;
    };

    // A pool of `threads` worker threads (0: one per core). Fewer when the system refuses threads.
    explicit WorkPool(unsigned threads = 0);
    ~WorkPool();  // runs what is still queued, then ends the threads
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // The program's pool, made on first use with one thread per core.
    static WorkPool& Shared();

    // Worker threads the pool runs (0 when none could be started).
    unsigned Threads() const { return static_cast<unsigned>(threads_.size()); }

    // Runs `work` on a pool thread; without threads, right here before returning.
    Task Start(std::function<void()> work);

    // Calls work(i) once for every i below count, items handed out one at a time so slow and fast
    // ones even out; the calling thread takes items too. At most `threads` threads work at once
    // (0: the pool's threads and the caller). Returns when every call has returned.
    void ForEach(std::size_t count, const std::function<void(std::size_t)>& work,
                 unsigned threads = 0);

private:
    void Enqueue(const std::shared_ptr<Job>& job);
    bool RunOneQueued();  // false when nothing was queued
    void WaitFor(Job& job);
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable changed_;  // work queued, a job finished, or the pool ends
    std::deque<std::shared_ptr<Job>> queue_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kivrano
