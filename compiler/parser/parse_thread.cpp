#include "compiler/parser/parse_thread.hpp"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace {

void* runBody(void* argument) noexcept
{
    const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
    (*body)();
    return nullptr;
}

}  // namespace

ParseThread::ParseThread(std::function<void()> body)
{
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error == 0) {
        error = pthread_attr_setstacksize(&attributes, stackSize);
        if (error == 0) {
            auto* owned = new std::function<void()>(std::move(body));
            error = pthread_create(&handle, &attributes, runBody, owned);
            if (error != 0)
                delete owned;
        }
        pthread_attr_destroy(&attributes);
    }
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start a thread");
    started = true;
}

ParseThread::ParseThread(ParseThread&& other) noexcept : handle(other.handle), started(other.started)
{
    other.started = false;
}

ParseThread& ParseThread::operator=(ParseThread&& other) noexcept
{
    if (this != &other) {
        join();
        handle = other.handle;
        started = other.started;
        other.started = false;
    }
    return *this;
}

ParseThread::~ParseThread()
{
    join();
}

bool ParseThread::isCurrent() const
{
    return started && pthread_equal(handle, pthread_self());
}

void ParseThread::join()
{
    if (!started || isCurrent())
        return;
    pthread_join(handle, nullptr);
    started = false;
}

void runOnParseStack(const std::function<void()>& body)
{
    std::exception_ptr thrown;
    ParseThread thread;
    try {
        thread = ParseThread([&body, &thrown] {
            try {
                body();
            } catch (...) {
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
    return std::max(1u, std::thread::hardware_concurrency());
}

void releaseFreePages()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
