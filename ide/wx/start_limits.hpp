// quvbench under the limits of the shell that starts it. The window toolkit
// cannot tell running out of memory from any other failure: under an
// address-space limit (`ulimit -v`) too small for it, it ends the program by a
// signal somewhere in its fonts or its threads. So the IDE weighs the limit
// against what it needs before the toolkit starts, and again once it has
// started, and says so on the terminal where the limit leaves too little room.
// (The stack limit, `ulimit -s`, does not reach it: its windows run on a
// thread with a stack of their own.)
#pragma once
#include <string>

namespace ide {

// Called first thing in main, before any thread: under an address-space limit
// the IDE leaves out what would take addresses it never uses (a malloc arena
// of 64 MiB for each thread that allocates, the OpenGL drivers the toolkit
// loads though the IDE draws nothing with them), and makes room for the
// toolkit's start and the session after it. The line to say when the limit
// leaves too little room, else empty.
std::string PrepareForAddressSpaceLimit();

// Once the toolkit has started, whose start depends on the machine (its
// theme, its fonts, its input methods): room for the session after it, as
// above.
std::string MakeRoomForSession();

} // namespace ide
