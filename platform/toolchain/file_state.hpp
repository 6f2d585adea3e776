// What tells a file's bytes from other bytes without keeping them: a checksum
// of them, and the figures of the file's state that change with them.
//
// A file's state is its device, inode, size, and modification and change
// times. A package update may install a header with an old modification
// time, or put a file of the same size and times in its place, but the kernel
// sets the change time to the present at every change of a file's bytes or
// times, no call sets it otherwise, and a file put in a file's place is
// another inode. So while the state stays the same, so do the bytes: once the
// state is settled, its change time far enough in the past that a change
// from then on cannot give it the same one.
#pragma once
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace toolchain {

// A checksum that any change of the bytes alters but for a chance of one in
// 2^64: the rounds of xxHash64 over four lanes of 8-byte words, then the
// length and the bytes left over. Fast enough to read a .gch at the speed of
// memory.
class Checksum {
public:
    void add(const char* data, std::size_t size) {
        length += size;
        while (size > 0) {
            const std::size_t take = std::min(size, sizeof block - filled);
            std::memcpy(block + filled, data, take);
            filled += take;
            data += take;
            size -= take;
            if (filled == sizeof block) {
                mixBlock();
                filled = 0;
            }
        }
    }

    std::uint64_t value() const {
        std::uint64_t h = rotate(lanes[0], 1) + rotate(lanes[1], 7) + rotate(lanes[2], 12) + rotate(lanes[3], 18);
        for (std::uint64_t lane : lanes)
            h = (h ^ round(0, lane)) * kPrime1 + kPrime4;
        h += length;
        for (std::size_t i = 0; i < filled; ++i)
            h = rotate(h ^ (static_cast<unsigned char>(block[i]) * kPrime5), 11) * kPrime1;
        h ^= h >> 33;
        h *= kPrime2;
        h ^= h >> 29;
        h *= kPrime3;
        return h ^ (h >> 32);
    }

private:
    static constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
    static constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
    static constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
    static constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
    static constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

    static std::uint64_t rotate(std::uint64_t x, int by) { return (x << by) | (x >> (64 - by)); }
    static std::uint64_t round(std::uint64_t lane, std::uint64_t word) {
        return rotate(lane + word * kPrime2, 31) * kPrime1;
    }
    void mixBlock() {
        for (int i = 0; i < 4; ++i) {
            std::uint64_t word;
            std::memcpy(&word, block + 8 * i, sizeof word);
            lanes[i] = round(lanes[i], word);
        }
    }

    std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    char block[32] = {};
    std::size_t filled = 0;
    std::uint64_t length = 0;
};

// The figures of a file that change with its bytes, on one line with its end.
std::string stateOf(const struct stat& st);

// Whether the file's state was settled before `moment`, a time of the file
// clock (fileClockNow, precompiled_record.hpp) taken before the state was
// read: any change from then on gives the file a later change time. The
// kernel stamps a change with that clock's time or, where it keeps finer
// stamps apart, a later one up to the real time of the change, so on a file
// system whose times keep nanoseconds a change time before `moment` is
// settled; one whose times show no finer than milliseconds (FAT, ext3, many
// network file systems) cuts them down, and there the change time must lie
// two seconds before.
bool settledBefore(const struct stat& st, const struct timespec& moment);

// The present as the real-time clock tells it: no file changed before has a
// later change time.
struct timespec preciseNow();

// Waits until the file clock shows a time past `moment` (preciseNow): a make
// that starts then finds every file changed before `moment` settled, on a
// file system whose times keep nanoseconds (a tick of the file clock, some
// milliseconds; a clock set back meanwhile is waited for 50 ms at most).
void awaitTheClockPast(const struct timespec& moment);

// The checksum of the bytes of the regular file `path` while it has the
// state `expected` (stateOf): read whole, and the same state before and
// after. False when it cannot be read or its state is another.
bool checksumOfFile(const std::string& path, const std::string& expected, std::uint64_t& sum);

}  // namespace toolchain
