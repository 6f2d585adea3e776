// The run-time header quv.hpp precompiled, with cl.exe's options, into the
// folder "pch" beside cl.exe: quv.hpp (a copy of the header it was made
// from), quv.hpp.gch, quv.hpp.options (g++'s options, one a line, besides
// -x c++-header), quv.hpp.d (the headers it read, as g++ -MD writes them) and
// quv.hpp.record, which vouches for the rest (precompiled_record.hpp).
//
// g++ takes a precompiled header only as the first thing a source includes,
// while a generated source reaches quv.hpp through its own headers. So a
// compile whose source leads to quv.hpp before anything else has g++ include
// a copy first (-include); g++ then reads its .gch, and the source's own
// include of quv.hpp finds the header's guard set. That is done only where it
// changes nothing: a folder whose record holds, the same options, a quv.hpp
// where the source would find it with the bytes the .gch was made from, none
// of the headers the .gch read changed since, and no file that g++ would
// read instead of one of them ahead of it in the include folders (the -I
// folders, those of g++'s environment, CPATH and CPLUS_INCLUDE_PATH, and
// g++'s own: search_folders.hpp). g++ itself falls back to the copy's text
// when it cannot take a whole .gch (another compiler's).
//
// g++ gets the very .gch that was checked, whatever is put in its place
// meanwhile: the copy g++ includes lies in a private folder of this process
// beside a link to the open .gch (/proc/PID/fd/N).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace toolchain {

class PrecompiledHeader {
public:
    // The precompiled header in `folder` for compiles with g++'s `options`
    // (those before the -I folders, the -D macros among them, in order) and
    // the -I folders `includes`, followed by those of g++'s environment;
    // unusable when anything in the folder is missing or does not fit.
    PrecompiledHeader(const std::string& folder, const std::vector<std::string>& options,
                      const std::vector<std::string>& includes);
    // Removes the private folder.
    ~PrecompiledHeader();
    PrecompiledHeader(const PrecompiledHeader&) = delete;
    PrecompiledHeader& operator=(const PrecompiledHeader&) = delete;

    // The header to include first for `source`, the copy in the private
    // folder (made at the first use); empty where the precompiled header
    // cannot stand for what it includes.
    std::string forcedInclude(const std::string& source);

    // The private folder once made, else empty; it holds "quv.hpp" and
    // "quv.hpp.gch".
    const std::string& privateFolder() const { return own; }

    // The headers the .gch read, as its make found them, the copy first:
    // what a compile that forcedInclude gave a header reads through it.
    const std::vector<std::string>& headersRead() const { return gchHeaders; }

    // Whether the folder does not fit in a way a make again mends: its files
    // missing, damaged, from different makes, older than a change of a
    // header the .gch read or than a file ahead of one in g++'s own include
    // folders. Not so where an include folder of the compile stands in the way.
    bool stale() const { return isStale; }

    // The bytes to make the header again from for `source`, when stale():
    // those of the copy where the record still vouches for them and the
    // source leads to them; otherwise those of a quv.hpp the source leads
    // to through an include folder. Empty when the source leads to neither.
    std::string remakeFrom(const std::string& source) const;

private:
    // Reads the header's bytes on the way.
    bool fits(const std::string& folder, const std::vector<std::string>& options);
    // Calls `visit` with each file `source` leads to by its first includes,
    // its bytes and whether an include folder held it, until it says true.
    template <typename Visit>
    bool followIncludes(const std::string& source, Visit visit) const;
    bool makePrivateFolder();

    // The -I folders, those of CPATH, then from systemFrom on those of
    // CPLUS_INCLUDE_PATH: all searched before g++'s own.
    std::vector<std::string> includes;
    std::size_t systemFrom = 0;
    std::string header;  // the bytes the .gch was made from
    std::vector<std::string> gchHeaders;
    int gch = -1;        // the .gch checked; -1: unusable
    bool isStale = false;
    bool copyVouched = false;
    std::string own;
};

// The folder "pch" beside the running program.
std::string precompiledFolder();

// g++'s options of cl.exe's compiles, before the -D macros of its command.
std::vector<std::string> compilerOptions();

// g++'s options of the compiles of the driver's makefiles: cl.exe's own,
// then the makefiles' macros. The tool chain's header is made with these.
std::vector<std::string> precompiledOptions();

// The name in the first #include "NAME" of `text` when only blanks and
// comments come before it; empty when anything else does.
std::string firstQuotedInclude(const std::string& text);

// The files in a make rule of the form g++ -MD writes ("target: file file \").
std::vector<std::string> ruleDependencies(const std::string& rule);

}  // namespace toolchain
