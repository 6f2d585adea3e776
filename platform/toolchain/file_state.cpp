/*
 * Turns a stat result into a one-line state, decides whether that state is settled, and checksums
 * a file only while it keeps an expected state. A caller takes preciseNow, then awaitTheClockPast
 * waits until the coarse file clock has moved beyond it. checksumOfFile checks the state before
 * and after reading, so a write during the read makes it fail.
 */
#include "platform/toolchain/file_state.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <vector>

namespace toolchain {

namespace {

// The coarsest times a file system keeps (FAT's modification time).
constexpr time_t kCoarsestSeconds = 2;

bool before(const struct timespec& a, const struct timespec& b) {
    // Compares seconds first, then nanoseconds. Equal times are not before each other, so a change
    // time equal to `moment` never counts as settled.
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

}  // namespace

std::string stateOf(const struct stat& st) {
    std::ostringstream text;
    text << st.st_dev << ' ' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << ' '
         << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << ' ' << st.st_ctim.tv_nsec << '\n';
    return text.str();
}

bool settledBefore(const struct stat& st, const struct timespec& moment) {
    // A nanosecond part that is a whole number of milliseconds (5.123000000) is treated as cut
    // down by a coarse file system. Any other, such as 5.123000001, only has to lie before
    // `moment`.
    if (st.st_ctim.tv_nsec % 1000000 != 0)
        return before(st.st_ctim, moment);
    struct timespec margin = st.st_ctim;
    // With coarse stamps, a change time of 5.123 is settled only once `moment` passes 7.123.
    margin.tv_sec += kCoarsestSeconds;
    return before(margin, moment);
}

struct timespec preciseNow() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

void awaitTheClockPast(const struct timespec& moment) {
    // A clock set back is not waited for: the make's records then wait for
    // a later one.
    for (int tries = 0; tries < 50; ++tries) {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (before(moment, now))
            return;
        struct timespec pause {0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

bool checksumOfFile(const std::string& path, const std::string& expected, std::uint64_t& sum) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The state is compared before the read and again at the end. A change in between gives a new
    // change time, so the second comparison fails.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && stateOf(st) == expected;
    Checksum checksum;
    std::vector<char> buffer(1 << 20);
    while (ok) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        // An interrupted read is retried. A real error ends the loop with `ok` false, and end of
        // file ends it with `ok` true.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        checksum.add(buffer.data(), static_cast<std::size_t>(n));
    }
    ok = ok && fstat(fd, &st) == 0 && stateOf(st) == expected;
    close(fd);
    sum = checksum.value();
    return ok;
}

}  // namespace toolchain
