// The run-time header quv.hpp precompiled once, with cl.exe's options, into
// the folder "pch" beside cl.exe: quv.hpp (a copy of the header it was made
// from), quv.hpp.gch, quv.hpp.options (g++'s options, one a line, besides
// -x c++-header), quv.hpp.d (the headers it read, as g++ -MD writes them) and
// quv.hpp.record, which vouches for the bytes of the rest
// (precompiled_record.hpp).
//
// g++ takes a precompiled header only as the first thing a source includes,
// while a generated source reaches quv.hpp through its own headers. So a
// compile whose source leads to quv.hpp before anything else has g++ include
// the copy first (-include); g++ then reads its .gch, and the source's own
// include of quv.hpp finds the header's guard set. That is done only where it
// changes nothing: a folder whose record holds, the same options, a quv.hpp
// where the source would find it with the bytes the .gch was made from, none
// of the headers the .gch read newer than it, and no include folder (those of
// g++'s environment too: CPATH, CPLUS_INCLUDE_PATH) holding a file by a name
// one of those headers may have been included by, which g++ would read
// instead. g++ itself falls back to the copy's text when it cannot take a
// whole .gch (another compiler's).
#pragma once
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

    // The header to include first for `source`, the copy beside the .gch;
    // empty where the precompiled header cannot stand for what it includes.
    std::string forcedInclude(const std::string& source) const;

private:
    // Reads the header's bytes on the way.
    bool fits(const std::string& folder, const std::vector<std::string>& options);

    std::vector<std::string> includes;
    std::string header;  // the bytes the .gch was made from
    std::string copy;    // their file; empty: unusable
};

// The folder "pch" beside the running program.
std::string precompiledFolder();

// The name in the first #include "NAME" of `text` when only blanks and
// comments come before it; empty when anything else does.
std::string firstQuotedInclude(const std::string& text);

// The files in a make rule of the form g++ -MD writes ("target: file file \").
std::vector<std::string> ruleDependencies(const std::string& rule);

}  // namespace toolchain
