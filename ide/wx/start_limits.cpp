#include "ide/wx/start_limits.hpp"

#include <cstdio>
#include <cstdlib>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ide {

namespace {

constexpr rlim_t kMiB = rlim_t(1) << 20;

// Address space, measured on quvbench as the window tests start it (Xvfb,
// openbox, the toolkit's OpenGL left out, one malloc arena), each with room
// to spare. What the toolkit's start adds, from main to the application's
// start: its libraries' data, the display's connection, its first threads
// (8 MiB of stack each); 9 MiB was measured.
constexpr rlim_t kToolkitStartSpace = 32 * kMiB;
// What a session adds after that at its peak: the frame, the fonts (the CJK
// faces alone map about 40 MiB), the icons and their loaders, the file, font
// and print dialogs and their threads, the compile, find and run threads, a
// project built and run with F5; up to 205 MiB was measured.
constexpr rlim_t kSessionSpace = 256 * kMiB;

// The address space the process holds: every mapping, reserved or used, which
// is what the limit counts. 0 when it cannot be told.
rlim_t SpaceInUse()
{
    FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return 0;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    return read ? rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) : 0;
}

bool Limited(rlimit& limit)
{
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// Room for `needed` more bytes than the process holds now: the soft limit
// raised as far as that where the hard one allows. The line that says the
// limit leaves too little, else empty.
std::string MakeRoomFor(rlim_t needed)
{
    rlimit limit{};
    const rlim_t inUse = SpaceInUse();
    if (!Limited(limit) || inUse == 0)
        return std::string();
    const rlim_t wanted = inUse + needed;
    if (limit.rlim_cur >= wanted)
        return std::string();
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted) {
        rlimit raised = limit;
        raised.rlim_cur = wanted;
        if (setrlimit(RLIMIT_AS, &raised) == 0)
            return std::string();
    }
    // The limit that binds, in KiB as the shell's ulimit takes it.
    const rlim_t binding = limit.rlim_max == RLIM_INFINITY ? limit.rlim_cur : limit.rlim_max;
    return "quvbench: the address-space limit (ulimit -v " + std::to_string(binding / 1024) +
           ") is below the " + std::to_string((wanted + 1023) / 1024) + " KiB the IDE needs";
}

} // namespace

std::string PrepareForAddressSpaceLimit()
{
    rlimit limit{};
    if (!Limited(limit))
        return std::string();
    // The threads' allocations share one arena: the IDE's few threads seldom
    // allocate at once.
    mallopt(M_ARENA_MAX, 1);
    // A choice of the user's stands.
    setenv("GDK_GL", "disable", 0);
    return MakeRoomFor(kToolkitStartSpace + kSessionSpace);
}

std::string MakeRoomForSession()
{
    return MakeRoomFor(kSessionSpace);
}

} // namespace ide
