// The work pool: every item once, nested waits that must not deadlock on a pool of one thread,
// failures carried to the waiting thread, and work in place when no thread can be started.
#include "system/work_pool.h"
#include "tests/support/refused_threads.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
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
        pool.ForEach(
            calls.size(),
            [&](std::size_t i) {
                const int now = ++running;
                for (int seen = mostRunning;
                     now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
                }
                ++calls[i];
                --running;
            },
            limit);
        for (const std::atomic<int>& count : calls)
            ASSERT_EQ(count, 1);
        if (limit != 0) {
            EXPECT_LE(mostRunning, int(limit));
        }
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
    EXPECT_THROW(pool.ForEach(50,
                              [](std::size_t i) {
                                  if (i == 37)
                                      throw std::runtime_error("item");
                              }),
                 std::runtime_error);
    std::atomic<int> after{0};
    pool.ForEach(20, [&](std::size_t) { ++after; });  // the pool still works
    EXPECT_EQ(after, 20);
}

INSTANTIATE_TEST_SUITE_P(Threads, WorkPoolSizes, testing::Values(1u, 2u, 4u));

// On a system that starts no thread the pool has none, and every piece of work runs on the
// caller before Start or ForEach returns; a failure still reaches the caller.
TEST(WorkPool, WithoutThreadsWorkRunsInPlace)
{
    if (test::kSanitizedBuild)
        GTEST_SKIP() << "the sanitizer's runtime cannot live with a limited address space";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const test::ChildKeepsNoThreadStacks no_cache;
    EXPECT_EXIT(
        {
            if (!test::RefuseNewThreads())
                std::exit(2);
            WorkPool pool(4);
            const std::thread::id caller = std::this_thread::get_id();
            bool ran_here = false;
            WorkPool::Task task =
                pool.Start([&] { ran_here = std::this_thread::get_id() == caller; });
            const bool done_before_return = ran_here;
            task.Wait();
            std::vector<int> calls(50);
            pool.ForEach(calls.size(), [&](std::size_t i) { ++calls[i]; });
            bool failure_reached = false;
            try {
                pool.Start([] { throw std::runtime_error("kaputt"); }).Wait();
            } catch (const std::runtime_error&) {
                failure_reached = true;
            }
            const bool every_call_once =
                std::all_of(calls.begin(), calls.end(), [](int n) { return n == 1; });
            std::exit(pool.Threads() == 0 && done_before_return && every_call_once &&
                              failure_reached
                          ? 0
                          : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kivrano
