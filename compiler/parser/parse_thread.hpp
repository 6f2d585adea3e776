// A thread for work that parses or walks a tree, with a stack of its own
// size (platform/thread.hpp) whatever the process's stack limit says: it
// always holds the stack guard's budget with room to spare for what runs
// around the guarded rules.
#pragma once
#include <cstddef>
#include <functional>
#include <utility>

#include "compiler/parser/stack_guard.hpp"
#include "platform/thread.hpp"

class ParseThread : public platform::Thread {
public:
    static constexpr std::size_t stackSize = platform::kWorkStack;
    static_assert(stackSize >= 2 * StackGuard::budget, "a parse must fit with room to spare");

    ParseThread() = default;
    // Starts `body` on a new thread; throws std::system_error when the system
    // has no thread to give, as std::thread does.
    explicit ParseThread(std::function<void()> body) : platform::Thread(stackSize, std::move(body)) {}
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
