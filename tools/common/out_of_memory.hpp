// Memory that runs out in quvc or quvdump ends the tool with one line that
// says so on standard error and exit status 1, the same answer wherever it
// ran out: on the job's thread, where the tool catches it, or on any other
// thread or on a path that may not throw, where the C++ run time would
// otherwise abort.
#pragma once

namespace terminal {

// The exit status of a tool that memory ran out for.
constexpr int kExitOutOfMemory = 1;

// Writes what standard output and standard error still hold, then `line`
// and a line end to standard error, and ends the process with
// kExitOutOfMemory. Takes no memory of its own.
[[noreturn]] void endOutOfMemory(const char* line);

// From now on a std::bad_alloc that nothing catches ends the process as
// endOutOfMemory(line) does; any other exception still aborts. `line` must
// stay as long as the process.
void endUncaughtOutOfMemoryWith(const char* line);

}  // namespace terminal
