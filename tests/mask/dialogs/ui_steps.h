// Helpers for tests that act on a modal dialog: a step function polled on the user-interface
// thread while the dialog runs, and a bounded wait for worker threads.
#pragma once

#include <QDialog>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace kivrano::test {

// Calls step every 5 ms on the user-interface thread until it returns true. When that takes
// longer than the limit, gives up: giveUp runs (it must end the modal dialog) and the flag
// timedOut is set for the test to check.
class UiSteps {
public:
    UiSteps(std::function<bool()> step, std::function<void()> giveUp, int limitMs = 10000)
        : step_(std::move(step)), giveUp_(std::move(giveUp)), limitMs_(limitMs)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(5);
    }
    bool TimedOut() const { return timedOut_; }
    bool Done() const { return done_; }

private:
    void Tick()
    {
        elapsedMs_ += 5;
        if (step_()) {
            done_ = true;
            timer_.stop();
        } else if (elapsedMs_ > limitMs_) {
            timedOut_ = true;
            timer_.stop();
            giveUp_();
        }
    }
    std::function<bool()> step_;
    std::function<void()> giveUp_;
    int limitMs_;
    int elapsedMs_ = 0;
    bool done_ = false;
    bool timedOut_ = false;
    QTimer timer_;
};

// Waits until the flag is set, at most limitMs; true when it was set.
inline bool WaitFor(const std::atomic<bool>& flag, int limitMs = 10000)
{
    for (int waited = 0; waited < limitMs; waited += 2) {
        if (flag.load())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return flag.load();
}

}  // namespace kivrano::test
