// g++'s own include folders as a make of the precompiled header found them
// (quv.hpp.search beside it), and the files that stand ahead of a header the
// .gch read: g++ reads the first file of a name in its folders' order, so a
// header installed later in a folder searched before the one where the .gch
// found its namesake (/usr/local/include/bits/types.h after a make install)
// is what a compile without the .gch reads.
//
// A make records g++'s folders in order, those g++ left out of its list as
// not there, and the files that already stood ahead of a header it read
// (g++ passed them by: a header's #include_next goes on after its own
// folder). A compile then takes the .gch only while no other file stands
// ahead of a header it read, in the -I folders, those of the environment
// or g++'s own, and no folder left out has come since.
//
// Looking costs a listing of each folder, and a stat only for the names
// whose first part a folder holds.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace toolchain {

struct SearchFolders {
    // g++'s own include folders, in the order it searches them.
    std::vector<std::string> searched;
    // The folders of its list it left out, not being there.
    std::vector<std::string> missing;
    // The files that stood in `searched` ahead of a header the .gch read
    // when it was made.
    std::set<std::string> passedBy;
};

// Asks g++ (`gxx` with `options`) for its folders, through a step of this
// tool: what g++ -v says of an empty header. False with `error` set when it
// cannot be asked or says nothing of them.
bool askSearchFolders(const std::string& gxx, const std::vector<std::string>& options, SearchFolders& folders,
                      std::string& error);

// The folders in the words of g++ -v (the C locale's): its list between
// "#include <...> search starts here:" and "End of search list.", and each
// "ignoring nonexistent directory". False when it holds no list.
bool readVerboseSearchList(const std::string& said, SearchFolders& folders);

// The text of quv.hpp.search, and back; false for a text that is not one.
std::string searchFoldersText(const SearchFolders& folders);
bool readSearchFolders(const std::string& text, SearchFolders& folders);

// What stands ahead of a header.
enum class Ahead {
    Nothing,
    // A file in a folder searched before g++'s own (the -I folders and
    // those of its environment): the .gch does not fit such compiles, but
    // needs no make again.
    InFolderBefore,
    // A file in one of g++'s own folders, or a folder left out that is
    // there now: a make again reads it.
    InOwnFolder,
};

// Whether a file other than those of folders.passedBy now stands ahead of
// one of `headers` in the folders g++ searches: `plain` (the -I folders and
// those of CPATH), `system` (those of CPLUS_INCLUDE_PATH), then
// folders.searched. As g++ does, a folder of `plain` that is one of the
// system's is searched at the system's place only.
Ahead whatStandsAhead(const std::vector<std::string>& plain, const std::vector<std::string>& system,
                      const SearchFolders& folders, const std::vector<std::string>& headers);

// The files that stand ahead of `headers` in folders.searched now: the
// passedBy of a make that read them.
std::set<std::string> filesAhead(const SearchFolders& folders, const std::vector<std::string>& headers);

// The files that stand now ahead of `headers`, a header of them by each name
// it has in a folder of `chain` (the folders of a compile, in the order g++
// searches them) that holds it: in each folder of `first` (those a quoted
// include looks in first), and in the folders of `chain` before that one.
std::set<std::string> filesAhead(const std::vector<std::string>& first, const std::vector<std::string>& chain,
                                 const std::vector<std::string>& headers);

}  // namespace toolchain
