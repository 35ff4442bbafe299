// A process in which the system starts no new thread, as on a machine out of threads or memory:
// for the tests of the code that must then do its work in place. Call RefuseNewThreads only in a
// child process of its own (a death test, "threadsafe" style, started while a
// ChildKeepsNoThreadStacks is alive): the refusal lasts until that process ends.
//
//   test::ChildKeepsNoThreadStacks no_cache;
//   EXPECT_EXIT({ if (!test::RefuseNewThreads()) std::exit(2); ...; std::exit(0); },
//               testing::ExitedWithCode(0), "");
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <thread>

namespace kivrano::test {

// True in a build with a sanitizer, whose runtime maps memory of its own and cannot live with a
// limit on the address space.
inline constexpr bool kSanitizedBuild =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// The C library keeps the stacks of ended threads for new ones, which would then start without
// asking the system: a child process started while this object lives keeps none.
class ChildKeepsNoThreadStacks {
public:
    ChildKeepsNoThreadStacks()
    {
        if (const char* tunables = std::getenv("GLIBC_TUNABLES"))
            previous_ = tunables;
        ::setenv("GLIBC_TUNABLES", "glibc.pthread.stack_cache_size=0", 1);
    }
    ~ChildKeepsNoThreadStacks()
    {
        if (previous_.empty())
            ::unsetenv("GLIBC_TUNABLES");
        else
            ::setenv("GLIBC_TUNABLES", previous_.c_str(), 1);
    }
    ChildKeepsNoThreadStacks(const ChildKeepsNoThreadStacks&) = delete;
    ChildKeepsNoThreadStacks& operator=(const ChildKeepsNoThreadStacks&) = delete;

private:
    std::string previous_;
};

// Limits the address space to what the process holds now and half a thread stack more: small
// allocations still succeed, the stack of a new thread no longer fits. True when a thread
// started afterwards is really refused.
inline bool RefuseNewThreads()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return false;
    unsigned long long held_kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmSize:", 7) == 0)
            held_kib = std::strtoull(line + 7, nullptr, 10);
    }
    std::fclose(status);
    rlimit stack{};
    if (held_kib == 0 || ::getrlimit(RLIMIT_STACK, &stack) != 0)
        return false;
    const rlim_t thread_stack =
        stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur < (1u << 20) ? 8u << 20 : stack.rlim_cur;
    const rlimit limit{held_kib * 1024 + thread_stack / 2, held_kib * 1024 + thread_stack / 2};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error&) {
        return true;
    }
}

}  // namespace kivrano::test
