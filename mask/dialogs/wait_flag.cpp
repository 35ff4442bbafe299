// WaitUntilSet: polls a flag in 50 ms steps for at most 5000 ms.
#include "mask/dialogs/wait_flag.h"

#include <chrono>
#include <thread>

namespace kivrano {

namespace {
constexpr auto kWaitStep = std::chrono::milliseconds(50);
constexpr auto kWaitLimit = std::chrono::milliseconds(5000);
}  // namespace

void WaitUntilSet(const std::atomic<bool>& flag)
{
    auto waited = std::chrono::milliseconds(0);
    while (!flag.load() && waited < kWaitLimit) {
        std::this_thread::sleep_for(kWaitStep);
        waited += kWaitStep;
    }
}

}  // namespace kivrano
