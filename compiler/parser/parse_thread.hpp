// A thread for work that parses or walks a tree: its stack is of one size
// whatever the process's stack limit says. The default stack of a new thread
// follows the limit, and under `ulimit -s unlimited` glibc makes it 2 MiB,
// less than the stack guard lets a parse take; this one always holds the
// guard's budget with room to spare for what runs around the guarded rules.
#pragma once
#include <cstddef>
#include <functional>

#include <pthread.h>

#include "compiler/parser/stack_guard.hpp"

class ParseThread {
public:
    // What the main thread has under the common limit of 8 MiB, which every
    // pass is tried with.
    static constexpr std::size_t stackSize = 8 * 1024 * 1024;
    static_assert(stackSize >= 2 * StackGuard::budget, "a parse must fit with room to spare");

    ParseThread() = default;
    // Starts `body` on a new thread; throws std::system_error when the system
    // has no thread to give, as std::thread does.
    explicit ParseThread(std::function<void()> body);
    ParseThread(ParseThread&& other) noexcept;
    ParseThread& operator=(ParseThread&& other) noexcept;
    ParseThread(const ParseThread&) = delete;
    ParseThread& operator=(const ParseThread&) = delete;
    // Waits for a thread not joined yet: its owner asked it to stop first.
    ~ParseThread();

    bool joinable() const { return started; }
    // Whether the caller runs on this thread.
    bool isCurrent() const;
    void join();

private:
    pthread_t handle{};
    bool started = false;
};

// Runs `body` on a ParseThread and waits for its end: a tool's job that parses
// and walks gets the stack a compile gets in the IDE, so the depth at which the
// stack guard refuses a source is the program's own, not that of the limit or
// of where the system placed the main thread's stack. What `body` throws is
// thrown again here. When the system has no thread to give, `body` runs on the
// caller's thread, whose stack the guard still keeps within its bounds.
void runOnParseStack(const std::function<void()>& body);

// The CPUs this process may run on (its affinity mask, which `taskset` and a
// container's CPU set narrow), not the machine's.
unsigned usableCpus();

// Gives the system back the free pages of every allocator arena. The parsing
// threads each have an arena of their own, whose memory the objects they
// freed (tokens, trial records, texts) leave free but in the process's
// resident set, where no other thread's allocations reach it: called once a
// parse is over, before the walk builds the translation.
void releaseFreePages();
