// Threads with a stack of their own size. A std::thread's stack follows the
// process's stack limit: under `ulimit -s 1048576` every thread asks for
// 1 GiB of address space, which an address-space limit (`ulimit -v`) or a
// small machine does not give, and under `ulimit -s unlimited` glibc gives
// 2 MiB whatever the thread does. So every thread of the tools and the IDE
// is a platform::Thread with the stack its work needs, and every place that
// starts one knows what to do when the system gives no thread at all (a
// process limit, a container's): go on without it, or say so.
#pragma once
#include <cstddef>
#include <functional>

#include <pthread.h>

namespace platform {

// For a thread that waits and passes things on (a signal, a child's end,
// its output): the frames of a callback and a system call or two.
constexpr std::size_t kSmallStack = 1024 * 1024;

// For a thread that parses, walks a tree, searches or rewrites files: what
// the main thread has under the common limit of 8 MiB.
constexpr std::size_t kWorkStack = 8 * 1024 * 1024;

class Thread {
public:
    Thread() = default;
    // Starts `body` on a new thread with a stack of `stackSize` bytes;
    // throws std::system_error when the system has no thread to give, as
    // std::thread does.
    Thread(std::size_t stackSize, std::function<void()> body);
    Thread(Thread&& other) noexcept;
    Thread& operator=(Thread&& other) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Waits for a thread not joined yet: its owner asked it to stop first.
    ~Thread();

    bool joinable() const { return started; }
    // Whether the caller runs on this thread.
    bool isCurrent() const;
    void join();

private:
    pthread_t handle{};
    bool started = false;
};

// Starts `body` on a Thread as the constructor does; an empty Thread (not
// joinable) when the system has no thread to give, with `error` set to the
// error number.
Thread tryThread(std::size_t stackSize, std::function<void()> body, int& error);

// Under an address-space limit (`ulimit -v`), lets the C library's allocator
// give threads arenas of their own (64 MiB of address space each on a 64-bit
// system) only while the limit holds them with room to spare: one arena for
// every 256 MiB of the limit, the main one among them. Past that a thread
// shares an arena, where otherwise, once no new arena fits, every allocation
// of the thread would take a mapping of its own (a page at least) and the
// limit would run out long before the memory used did. Without a limit it
// does nothing. Called before the threads that allocate start; later calls
// keep the first's answer.
void shareAllocatorArenasUnderLimit();

// Gives the threads that others start in this process with the default
// stack (the window toolkit's) a stack of `stackSize` bytes instead of one
// that follows the stack limit. Called first thing, before they start.
void sizeDefaultThreadStack(std::size_t stackSize);

}  // namespace platform
