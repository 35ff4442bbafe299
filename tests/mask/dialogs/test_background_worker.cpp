// The background worker: a second start while it runs does nothing, a stop returns only after the
// worker has left its body, and the worker can be started again after it ended or was stopped.
#include "mask/dialogs/background_worker.h"
#include "ui_steps.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace kivrano {
namespace {

using test::WaitFor;

TEST(BackgroundWorker, StartWhileRunningDoesNothingAndStopWaitsForTheBody)
{
    std::atomic<bool> started{false};
    std::atomic<bool> leftBody{false};
    std::atomic<int> steps{0};
    StartBackgroundWorker([&] {
        started = true;
        while (BackgroundWorkerShouldRun()) {
            ++steps;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A slow last step: the stop must still wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        leftBody = true;
    });
    ASSERT_TRUE(WaitFor(started));
    EXPECT_TRUE(BackgroundWorkerShouldRun());
    EXPECT_TRUE(BackgroundWorkerActive());

    std::atomic<bool> secondRan{false};
    StartBackgroundWorker([&] { secondRan = true; });

    StopBackgroundWorker();
    EXPECT_TRUE(leftBody.load());
    EXPECT_FALSE(BackgroundWorkerActive());
    EXPECT_FALSE(BackgroundWorkerShouldRun());
    EXPECT_FALSE(secondRan.load());
    EXPECT_GT(steps.load(), 0);
}

TEST(BackgroundWorker, StartsAgainAfterEndingByItselfOrBeingStopped)
{
    std::atomic<int> runs{0};
    auto shortWorker = [&] {
        ++runs;
        EndBackgroundWorkerRun();
    };
    StartBackgroundWorker(shortWorker);
    for (int i = 0; i < 500 && BackgroundWorkerActive(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(BackgroundWorkerShouldRun());
    StartBackgroundWorker(shortWorker);
    StopBackgroundWorker();
    EXPECT_EQ(runs.load(), 2);

    // Stopping an idle worker returns at once and changes nothing.
    StopBackgroundWorker();
    EXPECT_FALSE(BackgroundWorkerActive());
    StartBackgroundWorker(nullptr);
    EXPECT_FALSE(BackgroundWorkerShouldRun());
}

TEST(BackgroundWorker, WorkerThatStopsItselfDoesNotDeadlock)
{
    std::atomic<bool> done{false};
    StartBackgroundWorker([&] {
        StopBackgroundWorker();
        StartBackgroundWorker([] {});
        done = true;
    });
    EXPECT_TRUE(WaitFor(done));
    StopBackgroundWorker();
    EXPECT_FALSE(BackgroundWorkerActive());
}

}  // namespace
}  // namespace kivrano
