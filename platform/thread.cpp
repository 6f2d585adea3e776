/*
 * Starts pthreads with a chosen stack size and owns their joining: a Thread is joined when
 * destroyed or move-assigned over, and a move leaves its source not joinable. The body is copied
 * to the heap for the new thread, which frees it after running it. Two process-wide setters cap
 * glibc's malloc arenas under an address-space limit and size the default stack of threads started
 * elsewhere.
 */
#include "platform/thread.hpp"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

namespace platform {

namespace {

void* runBody(void* argument) noexcept {
    // The new thread owns the heap copy of the body, and the unique_ptr deletes it once the body
    // returns.
    const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
    (*body)();
    return nullptr;
}

// Starts the thread; the error number, 0 when it started.
int startThread(pthread_t& handle, std::size_t stackSize, std::function<void()> body) {
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error != 0)
        return error;
    error = pthread_attr_setstacksize(&attributes, stackSize);
    if (error == 0) {
        auto* owned = new std::function<void()>(std::move(body));
        error = pthread_create(&handle, &attributes, runBody, owned);
        // The thread never started, so nothing else will delete the copy.
        if (error != 0)
            delete owned;
    }
    pthread_attr_destroy(&attributes);
    return error;
}

}  // namespace

Thread::Thread(std::size_t stackSize, std::function<void()> body) {
    const int error = startThread(handle, stackSize, std::move(body));
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start a thread");
    started = true;
}

Thread::Thread(Thread&& other) noexcept : handle(other.handle), started(other.started) {
    other.started = false;
}

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        // The thread held before is waited for first, so its handle is not dropped unjoined.
        join();
        handle = other.handle;
        started = other.started;
        other.started = false;
    }
    return *this;
}

Thread::~Thread() {
    join();
}

bool Thread::isCurrent() const {
    return started && pthread_equal(handle, pthread_self());
}

void Thread::join() {
    // A thread joining itself would deadlock, so here it returns and stays started.
    if (!started || isCurrent())
        return;
    pthread_join(handle, nullptr);
    started = false;
}

Thread tryThread(std::size_t stackSize, std::function<void()> body, int& error) {
    try {
        error = 0;
        return Thread(stackSize, std::move(body));
    } catch (const std::system_error& failure) {
        error = failure.code().value();
        return Thread();
    }
}

void shareAllocatorArenasUnderLimit() {
    // The static runs the lambda once; later calls keep the first answer.
    static const bool shared = [] {
        rlimit limit{};
        if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return false;
#ifdef __GLIBC__
        const rlim_t perArena = 256ull * 1024 * 1024;
        // Example: a 1 GiB limit gives 1024/256 = 4 arenas, a 100 MiB limit still 1.
        const rlim_t arenas = std::max<rlim_t>(1, limit.rlim_cur / perArena);
        // The count is capped at 1024 before the int cast; mallopt returns 1 on success.
        return mallopt(M_ARENA_MAX, static_cast<int>(std::min<rlim_t>(arenas, 1024))) == 1;
#else
        return false;
#endif
    }();
    (void)shared;
}

void sizeDefaultThreadStack(std::size_t stackSize) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    if (pthread_attr_setstacksize(&attributes, stackSize) == 0)
        pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

}  // namespace platform
