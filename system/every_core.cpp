// RunOnEveryCore (see every_core.h).
#include "system/every_core.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace kivrano {

void RunOnEveryCore(std::size_t count, const std::function<void(std::size_t)>& work,
                    unsigned threads)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));
    std::atomic<std::size_t> next{0};
    auto take_items = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(take_items);
    take_items();
    for (std::thread& thread : pool)
        thread.join();
}

}  // namespace kivrano
