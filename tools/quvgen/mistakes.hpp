// Programs with one planted mistake each, for the differential check of the
// semantic checks: a seed's random valid program with one mistake of a kind
// the checks refuse put into it, and the diagnostics quvc must print for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quvgen {

struct MistakeProgram {
    std::string kind;      // the kind of mistake (mistakeKinds)
    std::string file;      // the name of its main source
    std::string source;    // the program's main source with the mistake
    // The diagnostics of `quvc compile FILE` on it, as quvc prints them: a
    // line "diag FILE LINE:COLUMN KIND NUMBER RULE" each, followed by its
    // details, each line of them after two blanks.
    std::string expected;
};

// The kinds of mistake, in the order the mistakes of the seeds take them.
const std::vector<std::string>& mistakeKinds();

// COUNT programs of SEED, each its random program with one mistake, whose
// main source is to be written to the file FILES[i]. The kinds go round
// the list (seed by seed, program by program), passing over one that
// cannot be planted in the program (a %MProg holds no procedures).
std::vector<MistakeProgram> mistakePrograms(std::uint64_t seed, const std::vector<std::string>& files);

}  // namespace quvgen
