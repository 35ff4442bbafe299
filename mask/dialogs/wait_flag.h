// WaitUntilSet: the short wait a worker makes for a flag the user-interface thread sets, bounded so
// that a flag that never comes cannot hold a worker forever.
#pragma once

#include <atomic>

namespace kivrano {

// Returns when the flag is set or after about 5000 ms, testing it every 50 ms.
void WaitUntilSet(const std::atomic<bool>& flag);

}  // namespace kivrano
