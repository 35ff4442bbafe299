// WorkPool (see work_pool.h).
#include "system/work_pool.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace kivrano {

struct WorkPool::Job {
    std::function<void()> work;
    bool done = false;  // guarded by the pool's mutex
    std::exception_ptr failure;
};

WorkPool::WorkPool(unsigned threads)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t) {
        try {
            threads_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {  // no more threads: work with those there are
            break;
        }
    }
}

WorkPool::~WorkPool()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    while (RunOneQueued()) {  // queued after the threads had ended
    }
}

WorkPool& WorkPool::Shared()
{
    static WorkPool pool;
    return pool;
}

WorkPool::Task WorkPool::Start(std::function<void()> work)
{
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    if (threads_.empty()) {
        try {
            job->work();
        } catch (...) {
            job->failure = std::current_exception();
        }
        job->done = true;
    } else {
        Enqueue(job);
    }
    return Task(this, std::move(job));
}

void WorkPool::ForEach(std::size_t count, const std::function<void(std::size_t)>& work,
                       unsigned threads)
{
    const std::size_t most = threads == 0 ? threads_.size() + 1 : threads;
    const std::size_t helpers = std::min(most, count) > 0 ? std::min(most, count) - 1 : 0;
    std::atomic<std::size_t> next{0};
    auto takeItems = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<Task> started;
    started.reserve(helpers);
    for (std::size_t h = 0; h < helpers && !threads_.empty(); ++h)
        started.push_back(Start(takeItems));
    std::exception_ptr failure;
    try {
        takeItems();
    } catch (...) {
        failure = std::current_exception();
        next = count;  // the helpers stop at their next item
    }
    for (Task& task : started) {
        try {
            task.Wait();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void WorkPool::Enqueue(const std::shared_ptr<Job>& job)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    changed_.notify_all();
}

bool WorkPool::RunOneQueued()
{
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty())
            return false;
        job = std::move(queue_.front());
        queue_.pop_front();
    }
    try {
        job->work();
    } catch (...) {
        job->failure = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        job->done = true;
    }
    changed_.notify_all();
    return true;
}

void WorkPool::WaitFor(Job& job)
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (job.done)
                return;
            if (queue_.empty()) {
                // Nothing to help with: the job runs on another thread; wait until some job ends
                // or new work is queued that this thread can take.
                changed_.wait(lock, [&] { return job.done || !queue_.empty(); });
                if (job.done)
                    return;
            }
        }
        RunOneQueued();
    }
}

void WorkPool::WorkerLoop()
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return ending_ || !queue_.empty(); });
            if (queue_.empty())
                return;  // ending, and nothing left to run
        }
        RunOneQueued();
    }
}

WorkPool::Task& WorkPool::Task::operator=(Task&& other) noexcept
{
    if (this != &other) {
        try {
            Wait();
        } catch (...) {  // a task dropped by assignment keeps its failure to itself
        }
        pool_ = other.pool_;
        job_ = std::move(other.job_);
        other.pool_ = nullptr;
    }
    return *this;
}

WorkPool::Task::~Task()
{
    try {
        Wait();
    } catch (...) {  // a task nobody asked after: its failure is dropped
    }
}

void WorkPool::Task::Wait()
{
    if (!job_)
        return;
    const std::shared_ptr<Job> job = std::move(job_);
    pool_->WaitFor(*job);
    if (job->failure)
        std::rethrow_exception(job->failure);
}

}  // namespace kivrano
