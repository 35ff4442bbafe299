// The work pool: every item once, nested waits that must not deadlock on a pool of one thread,
// failures carried to the waiting thread.
#include "system/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace kivrano {
namespace {

class WorkPoolSizes : public testing::TestWithParam<unsigned> {};

TEST_P(WorkPoolSizes, ForEachCallsEveryItemOnceAndRespectsTheThreadLimit)
{
    WorkPool pool(GetParam());
    for (const unsigned limit : {0u, 1u, 2u}) {
        std::vector<std::atomic<int>> calls(1000);
        std::atomic<int> running{0}, mostRunning{0};
        pool.ForEach(calls.size(), [&](std::size_t i) {
            const int now = ++running;
            for (int seen = mostRunning; now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
            }
            ++calls[i];
            --running;
        }, limit);
        for (const std::atomic<int>& count : calls)
            ASSERT_EQ(count, 1);
        if (limit != 0)
            EXPECT_LE(mostRunning, int(limit));
    }
}

TEST_P(WorkPoolSizes, WorkThatWaitsForOtherWorkFinishes)
{
    // Every task starts another and waits for it, and a ForEach inside a task: with one thread
    // this finishes only because a waiting thread runs queued work.
    WorkPool pool(GetParam());
    std::atomic<int> inner{0};
    std::vector<WorkPool::Task> outer;
    for (int t = 0; t < 8; ++t)
        outer.push_back(pool.Start([&] {
            WorkPool::Task nested = pool.Start([&] { ++inner; });
            pool.ForEach(10, [&](std::size_t) { ++inner; });
            nested.Wait();
        }));
    for (WorkPool::Task& task : outer)
        task.Wait();
    EXPECT_EQ(inner, 8 * 11);
}

TEST_P(WorkPoolSizes, AFailureReachesTheWaitingThread)
{
    WorkPool pool(GetParam());
    WorkPool::Task task = pool.Start([] { throw std::runtime_error("task"); });
    EXPECT_THROW(task.Wait(), std::runtime_error);
    EXPECT_THROW(pool.ForEach(50, [](std::size_t i) { if (i == 37) throw std::runtime_error("item"); }),
                 std::runtime_error);
    std::atomic<int> after{0};
    pool.ForEach(20, [&](std::size_t) { ++after; });  // the pool still works
    EXPECT_EQ(after, 20);
}

INSTANTIATE_TEST_SUITE_P(Threads, WorkPoolSizes, testing::Values(1u, 2u, 4u));

}  // namespace
}  // namespace kivrano
