// Work on every core: items 0..count-1 handed out one at a time to a small pool of threads (the
// calling thread is one of them), so slow and fast items even out.
#pragma once

#include <cstddef>
#include <functional>

namespace kivrano {

// Calls work(i) once for every i below count, on `threads` threads at a time (0: one per core,
// never more than there are items). Returns when every call has returned.
void RunOnEveryCore(std::size_t count, const std::function<void(std::size_t)>& work,
                    unsigned threads = 0);

}  // namespace kivrano
