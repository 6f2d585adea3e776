/*
 * Runs a job on a parse-sized thread and carries its exception back to the caller, counts the CPUs
 * the process may use, and returns free allocator pages to the system.
 */
#include "compiler/parser/parse_thread.hpp"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

void runOnParseStack(const std::function<void()>& body)
{
    std::exception_ptr thrown;
    ParseThread thread;
    try {
        thread = ParseThread([&body, &thrown] {
            try {
                body();
            } catch (...) {
                // Kept, not rethrown inside the thread, so the caller rethrows it after join.
                thrown = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        body();
        return;
    }
    thread.join();
    if (thrown)
        std::rethrow_exception(thrown);
}

unsigned usableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    // When the affinity mask is unreadable or empty; hardware_concurrency may give 0, hence at
    // least 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

void releaseFreePages()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
