// How long a test waits for what it started. A wait ends as soon as what it
// waits for happens (a file, a process's end, a window, a line of output);
// its bound is reached only when that never comes, and lies far beyond what
// the slowest run on a busy machine takes: it turns a hang into a failure
// that says what did not come, before CTest's timeout ends the whole test.
#pragma once
#include <chrono>
#include <thread>

namespace quv::test {

inline constexpr std::chrono::minutes kPatience{2};

// Tests `check` until it holds, pausing `every` between tries, for at most
// kPatience; whether it held.
template <typename F>
bool Eventually(F check, std::chrono::milliseconds every = std::chrono::milliseconds(20))
{
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (!check()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return check();
        std::this_thread::sleep_for(every);
    }
    return true;
}

} // namespace quv::test
