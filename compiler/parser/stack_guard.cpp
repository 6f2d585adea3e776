#include "compiler/parser/stack_guard.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstdint>

#include "compiler/parser/QUVParser.hpp"

namespace {
thread_local std::uintptr_t parseStart = 0;
// The lowest address of the thread's stack, once asked; 0 when the system
// cannot say.
thread_local std::uintptr_t stackEnd = 0;
thread_local bool stackEndKnown = false;
// Left below the deepest guarded frame for what it calls without a guard: the
// diagnostic it files and the throw. A quarter of the stack left to the parse
// where that is less: a job runs on the main thread when the system gives no
// thread, and under a low limit (256 KiB, 64 KiB) the parse of an ordinary
// source still fits in the rest. Never less than the least, which the throw
// and the first call of a library function (its symbol looked up) take.
constexpr std::uintptr_t kUnguardedRoom = 256 * 1024;
constexpr std::uintptr_t kLeastUnguardedRoom = 16 * 1024;

// The deepest frame a guard of a parse that starts at `start` lets through
// on a stack that ends at `end` (0: not known).
std::uintptr_t guardLimit(std::uintptr_t start, std::uintptr_t end) {
    const std::uintptr_t byBudget = start > StackGuard::budget ? start - StackGuard::budget : 0;
    if (end == 0)
        return byBudget;
    if (end >= start)
        return start;
    const std::uintptr_t kept = std::min(kUnguardedRoom, std::max(kLeastUnguardedRoom, (start - end) / 4));
    return std::max(byBudget, end + kept);
}

std::uintptr_t currentFrame() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

std::uintptr_t lowestStackAddress() {
    if (!stackEndKnown) {
        stackEndKnown = true;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void* address = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attributes, &address, &size) == 0)
                stackEnd = reinterpret_cast<std::uintptr_t>(address);
            pthread_attr_destroy(&attributes);
        }
    }
    return stackEnd;
}
}  // namespace

// The budget, or less on a thread whose whole stack is smaller (a main
// thread under a low limit): the guard refuses the nesting before the stack
// itself runs out.
StackGuard::StackGuard() {
    if (parseStart == 0) {
        parseStart = currentFrame();
        owner = true;
    }
    limit = guardLimit(parseStart, lowestStackAddress());
}

StackGuard::~StackGuard() {
    if (owner)
        parseStart = 0;
}

void guardStack(DiagnosticSink& job, const StackGuard& guard, const char* rule, int line, int column,
                const std::string& fileName) {
    if (!guard.exhausted())
        return;
    refuseNesting(job, rule, line, column, fileName);
}

void refuseNesting(DiagnosticSink& job, const char* rule, int line, int column, const std::string& fileName,
                   const std::string& why) {
    QUVException(job, QUVException::FatalError, line, column, rule, fileName, why);
    throw NestingTooDeep(why);
}

void QUVParser::refuseNestingAt(const char* rule) {
    antlr::RefToken token = LT(1);
    refuseNesting(*job, rule, token->getLine(), token->getColumn(), getFilename());
}
