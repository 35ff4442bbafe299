// The one guard at the entry of each public function of face/'s rooms (models, search,
// background): OpenCV reports a failure by throwing cv::Exception, the allocator by throwing
// std::bad_alloc, and the ONNX parser may throw any std::exception. Inside a room nothing
// catches; the public function that was called catches once and gives its failure result, so no
// exception crosses a room's boundary.
#pragma once

namespace kivrano {

// Runs `work` and gives its result, or `failed` when it throws anything.
template <typename Result, typename Work>
Result CatchAtEntry(Result failed, Work&& work) noexcept
{
    try {
        return work();
    } catch (...) {
        return failed;
    }
}

// The same for work without a result: what it throws is dropped.
template <typename Work>
void CatchAtEntry(Work&& work) noexcept
{
    try {
        work();
    } catch (...) {
    }
}

}  // namespace kivrano
