// The record that vouches for a precompiled header folder's files, in
// quv.hpp.record: the size and checksum of quv.hpp, quv.hpp.options,
// quv.hpp.d and quv.hpp.search (g++'s include folders: search_folders.hpp),
// the state of each header the .gch read, and last the size and checksum of
// quv.hpp.gch.
//
// g++ falls back to the plain header for a .gch it does not take (another
// compiler, wrong magic bytes, an empty file) but stops with a fatal error on
// one cut short (an interrupted copy or install, a full disk). So the .gch is
// written to a hidden file, which takes its name once it is on disk whole
// with the record beside it; and cl.exe takes the .gch only while the record
// holds, so a folder whose files come from different makes is not used.
//
// A header's state is what a change of it cannot hide: its device, inode,
// size and modification and change times. A package update may install a
// header with an old modification time, or put a file of the same size and
// times in its place, but the kernel sets the change time to the present at
// every change of a file's bytes or times, no call sets it otherwise, and a
// file put in a header's place is another inode. The first header the .gch
// read is quv.hpp itself, whose bytes the record vouches for instead (so a
// folder that moved with its tool chain still fits).
//
// Checking the .gch's bytes costs a read of some tens of MB, so a check that
// held leaves a stamp (quv.hpp.gch.checked, where the folder can be written):
// the .gch's device, inode, size and modification and change times then.
// While those figures are the same, so are the bytes, for the same reasons.
// A stamp is left only for a .gch whose change time is seconds past, so that
// a change within the clock's resolution of the check still moves it.
#pragma once
#include <time.h>

#include <cstddef>
#include <string>
#include <vector>

namespace toolchain {

// The files of a folder as a check read them.
struct PrecompiledFiles {
    std::string header;   // quv.hpp
    std::string options;  // quv.hpp.options
    std::string rule;     // quv.hpp.d
    std::string search;   // quv.hpp.search
    std::string record;   // quv.hpp.record
};

// The present as the kernel stamps files' times, for sealPrecompiledHeader.
struct timespec fileClockNow();

// Writes g++'s include folders, as g++ `gxx` with `options` tells them, to
// ".quv.hpp.search.part" in `folder`, before a make; false with `error` set
// when that fails.
bool writeSearchFolders(const std::string& folder, const std::string& gxx, const std::vector<std::string>& options,
                        std::string& error);

// Gives the .gch and the header list g++ has just written to
// ".quv.hpp.gch.part" and ".quv.hpp.d.part" in `folder` their names, and
// the include folders of ".quv.hpp.search.part", with the files then ahead
// of those headers, theirs, once they and the record are on disk. `started` is fileClockNow() from before
// g++ started: a header changed since (or missing) may have been read
// before its change, so it fails the seal. False with `error` set when any
// step fails; the folder then does not fit.
// `headerChanged`, when given, is set when that is why it failed.
bool sealPrecompiledHeader(const std::string& folder, const struct timespec& started, std::string& error,
                           bool* headerChanged = nullptr);

// A checksum of what a make in `folder` of the header `header` with g++
// `gxx` and `options` reads, as far as a check can tell it without making
// it: the header's bytes, the options, g++'s state, and the states of the
// headers the folder's last make read and of g++'s include folders (which
// change when a file comes or goes in them).
std::string makeInputsChecksum(const std::string& folder, const std::string& gxx, const std::string& header,
                               const std::vector<std::string>& options);

// The first `limit` bytes of a regular file (a pipe or a device is not
// read: its bytes would be gone for the compiler); false when it cannot be
// read.
bool readFileStart(const std::string& path, std::size_t limit, std::string& bytes);

// Whether the record vouches for `header` as the bytes of quv.hpp.
bool recordVouchesFor(const PrecompiledFiles& files, const std::string& header);

// The .gch of `folder` open for reading when the record holds for `files`,
// the headers' states and the .gch's bytes, checked through the descriptor
// returned; -1 otherwise.
int openVouchedGch(const std::string& folder, const PrecompiledFiles& files);

}  // namespace toolchain
