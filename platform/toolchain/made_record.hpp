// What an output of the tool chain was made from, kept beside it in
// "OUTPUT.record" (an object of cl.exe's, a program of link.exe's), so that
// a later build makes it again only where something it was made from changed.
//
// The record holds:
// - the key: what decides the output besides the bytes of files (the tool's
//   command, its folder, what of the environment g++ reads, the names of the
//   programs g++ runs), which must be the same text;
// - the tool's notes (cl.exe's: the include folders and the files that stood
//   ahead of a header where g++ passed them by, search_folders.hpp);
// - each file it read, g++ and its programs among them, and the output
//   itself, by its state and the checksum of its bytes (file_state.hpp).
//
// A file holds when its state is the one recorded or, where the state
// changed, when its bytes have the recorded checksum (a file touched, or
// written again with the same bytes); a state settled since is then taken
// into the record, so the next check reads the file no more (the output's
// once its bytes are on the disk, as a crash may take them). A record is
// written only for bytes a make read whole: a file whose change time shows a
// change since the make started, or that is gone, leaves no record, and the
// next build makes the output again. The output's own checksum ties the
// record to the very bytes it vouches for, whichever build put them in
// place, so a record is never wrong for an output another build made; it is
// written without waiting for the disk, as a record lost costs one make.
#pragma once
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace toolchain {

// The name of the record of `output`. It is written to a hidden file beside
// it, ".NAME.record.tmp-PID", which takes that name once written, with the
// stop signals held meanwhile; one a process killed without a word left is
// removed by the next write of the record.
std::string recordOf(const std::string& output);

// The record of an output as a tool reads and writes it.
struct MadeFrom {
    std::vector<std::string> key;
    std::vector<std::string> notes;
    std::vector<std::string> inputs;
};

// The records of one run of a tool: files it looks at are summed once.
class MadeRecords {
public:
    // Whether the record of `output` holds for `key`: every file it names,
    // the output too, holds; `made` then gets what the record says.
    bool holds(const std::string& output, const std::vector<std::string>& key, MadeFrom& made);

    // Writes the record of `output`, made from `made.inputs` by a make that
    // started at `started` (fileClockNow) and produced the file `produced`
    // (its device and inode) in the output's place. False, with no record
    // written, where an input changed since the make started or cannot be
    // read, or where another file stands in the output's place.
    bool write(const std::string& output, const MadeFrom& made, const struct timespec& started,
               const struct stat& produced);

private:
    struct Entry {
        std::string state;  // empty: not settled, the bytes decide
        std::uint64_t sum = 0;
        std::string path;
    };
    // Whether the file at entry.path holds; `settled` gets its state where it
    // changed but the bytes did not, and is settled now.
    bool fileHolds(const Entry& entry, std::string& settled);
    // The checksum of `path` in the state `state`, read once a run.
    bool sumOf(const std::string& path, const std::string& state, bool settled, std::uint64_t& sum);
    bool store(const std::string& output, const MadeFrom& made, const std::vector<Entry>& files) const;

    std::map<std::pair<std::string, std::string>, std::uint64_t> sums;
};

// The file of the program `name` that g++ `gxx` runs (cc1plus, as, collect2,
// ld): where g++ says it lies, else where the search path leads; empty when
// neither tells.
std::string programOfGxx(const std::string& gxx, const std::string& name);

}  // namespace toolchain
