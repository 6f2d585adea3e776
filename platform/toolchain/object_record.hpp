// cl.exe's records of its objects (made_record.hpp): a source is compiled
// again only where the record of its object does not hold.
//
// An object's key is the g++ command of its compile (without what only
// changes where g++ writes or how fast it reads: the hidden output, the
// list of headers, the precompiled header), the folder cl.exe runs in where
// a name of a file or an include folder is taken from it, what
// of the environment g++ reads (CPATH, CPLUS_INCLUDE_PATH, GCC_EXEC_PREFIX,
// COMPILER_PATH, the locale, which picks the source's character set, and
// SOURCE_DATE_EPOCH) and the files of g++, cc1plus and as as g++ names them
// now. Its inputs are those, the source and every header g++ -MD lists,
// with, where the precompiled header stood for the run-time header, the
// headers the .gch read (precompiled_header.hpp).
//
// A header installed later ahead of one the compile read is read by the next
// compile, so the record also keeps g++'s own include folders, those it left
// out as not there, and the files that stood then, by a header's name, in a
// folder a quoted include looks in first (that of any file the compile read)
// or in one of the compile's include folders before the header's: g++ passed
// them by. The record holds only while no other file stands in such a place
// and no folder left out has come.
#pragma once
#include <sys/stat.h>
#include <time.h>

#include <string>
#include <vector>

#include "platform/toolchain/made_record.hpp"
#include "platform/toolchain/search_folders.hpp"

namespace toolchain {

class ObjectRecords {
public:
    // For compiles of g++ `gxx` with cl.exe's `options` before the source
    // and the words `flags` after it (the -D and -I flags), whose -I folders
    // are `includes`. Asks g++ for the files of its programs.
    ObjectRecords(const std::string& gxx, const std::vector<std::string>& options,
                  const std::vector<std::string>& flags, const std::vector<std::string>& includes);

    // Whether the object `object` of `source` was compiled from what a
    // compile would read now.
    bool upToDate(const std::string& source, const std::string& object);

    // After a compile of `source` that started at `started` and put the
    // file `produced` in the place of `object`: writes its record from the
    // headers g++ listed in `depfile`, with the headers of the precompiled
    // header where it was used (its copy first), leaving out the files of the
    // private folder `privateFolder`. Nothing is written where a file read
    // changed meanwhile.
    void record(const std::string& source, const std::string& object, const std::string& depfile,
                const struct timespec& started, const struct stat& produced,
                const std::vector<std::string>& precompiledHeaders, const std::string& privateFolder);

    // The words that have g++ list the files a compile reads in `depfile`.
    static std::vector<std::string> listingOptions(const std::string& depfile);

private:
    std::vector<std::string> keyOf(const std::string& source, const std::string& object) const;
    // The include folders of the compiles, in g++'s order, g++'s own last.
    std::vector<std::string> chainOf(const std::vector<std::string>& own) const;

    std::string gxx;
    std::vector<std::string> options;
    std::vector<std::string> flags;
    std::vector<std::string> includes;
    // The key's items that every source shares, and g++'s programs.
    std::vector<std::string> common;
    // The current folder, a part of the key where a name is taken from it:
    // an include folder, or the source and its object.
    std::string folder;
    bool relativeFolders = false;
    std::vector<std::string> programs;
    bool programsKnown = false;
    // g++'s own include folders, asked once where a record is written.
    SearchFolders own;
    bool ownAsked = false;
    bool ownKnown = false;
    MadeRecords records;
};

}  // namespace toolchain
