#include "tools/common/out_of_memory.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

namespace terminal {

namespace {

std::atomic<const char*> uncaughtLine{nullptr};
std::terminate_handler before = nullptr;

void writeAll(const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(2, text, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

[[noreturn]] void endWith(const char* line) {
    std::fflush(stdout);
    writeAll(line, std::strlen(line));
    writeAll("\n", 1);
    // No exit handler runs: other threads may still hold what they would free.
    _exit(kExitOutOfMemory);
}

void onTerminate() {
    const char* line = uncaughtLine.load();
    if (line && std::current_exception()) {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            endWith(line);
        } catch (...) {
        }
    }
    if (before)
        before();
    std::abort();
}

}  // namespace

void endOutOfMemory(const char* line) {
    // What the streams hold came first; a stream that can take no more is left as it is.
    try {
        std::cout.flush();
        std::cerr.flush();
    } catch (...) {
    }
    endWith(line);
}

void endUncaughtOutOfMemoryWith(const char* line) {
    uncaughtLine = line;
    std::terminate_handler previous = std::set_terminate(onTerminate);
    if (previous != onTerminate)
        before = previous;
}

}  // namespace terminal
