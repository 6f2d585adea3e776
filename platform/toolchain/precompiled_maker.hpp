// Makes a folder's precompiled header (precompiled_header.hpp) again: at
// the tool chain's build, and in the build that finds it no longer fits (the
// tool chain's folder moved, a header changed, a file damaged or gone).
//
// One maker at a time: a lock on ".quv.hpp.lock" in the folder. The copy and
// the options file are written whole first; g++ writes the .gch and its
// list of headers to hidden files, which take their names with the record
// that vouches for them (precompiled_record.hpp). Until then, and whenever a
// make fails, compiles read the plain header, as they do for a folder that
// does not fit. The include folders of g++'s environment are left out: the
// .gch is made from the system's headers, and g++ is asked for its own
// include folders first (search_folders.hpp).
//
// A make that failed leaves a mark, an empty file, which a full disk still
// takes: "quv.hpp.failed-SUM", SUM the checksum of what it read
// (makeInputsChecksum). A build tries the make again only once SUM changed.
// One that failed for want of room (its words say the disk or the quota is
// full, or the disk had less room than a make takes) leaves
// "quv.hpp.failed-SUM-FREE", FREE the MiB free on the folder's file system
// then, and is tried again also once the disk has kRoomForAMake more room.
// The room of a make that failed otherwise does not count: the disk is
// shared, and what others write and remove on it would have a make that
// cannot succeed tried, and said, again and again. A make that succeeds
// removes the mark.
#pragma once
#include <sys/types.h>
#include <time.h>

#include <string>
#include <vector>

namespace toolchain {

class PrecompiledMaker {
public:
    explicit PrecompiledMaker(const std::string& folder);
    // Removes what a make that did not finish left, and lets the lock go.
    ~PrecompiledMaker();
    PrecompiledMaker(const PrecompiledMaker&) = delete;
    PrecompiledMaker& operator=(const PrecompiledMaker&) = delete;

    // Takes the folder's lock, making the folder where it is missing;
    // waits for another maker when `wait`. False when the lock cannot be
    // had or the folder cannot be written.
    bool lock(bool wait);

    // Starts g++ `gxx` as a step of this tool (tool_steps.hpp) to make the
    // header from `header` with `options`, its output to `output`; its id,
    // or 0 with `error` set. Only with the lock.
    pid_t start(const std::string& gxx, const std::string& header, const std::vector<std::string>& options,
                int output, std::string& error);

    // After the step ended with `exitCode`: gives the files their names;
    // false with `error` set when the make failed, which leaves its mark
    // (told apart by `error` and what g++ wrote to `output`).
    bool finish(int exitCode, std::string& error);

    // Whether the make that finish() found failed, failed for want of room.
    bool failedForWantOfRoom() const { return wantedRoom; }

    // Whether a make of `header` with `gxx` and `options` failed before, and
    // neither what it reads changed since nor, where it failed for want of
    // room, the room on the disk grew by kRoomForAMake.
    bool failedAlike(const std::string& gxx, const std::string& header, const std::vector<std::string>& options) const;

    // The hidden files a make writes, for a stop to remove.
    std::vector<std::string> hiddenFiles() const;

    // The room on the disk past that of a make that failed for want of room
    // for which it is tried again, and the least a make takes: more than the
    // .gch of the run-time header.
    static constexpr unsigned long long kRoomForAMake = 64;  // MiB

private:
    void markFailure(const std::string& words);
    void removeFailureMarks() const;

    std::string folder;
    int lockFile = -1;
    struct timespec started {};
    // What the make started reads, for its mark.
    std::string inputs;
    // The file g++ writes its words to, -1: our standard error.
    int gxxOutput = -1;
    bool wantedRoom = false;
};

}  // namespace toolchain
