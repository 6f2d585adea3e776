// Random valid programs for the differential check of the translation.
#pragma once

#include "sites.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quvgen {

struct RandomProgram {
    // File name and text of each source: the %Prog or %MProg first, then
    // %DProg sources whose processes it starts, when the program is a project.
    std::vector<std::pair<std::string, std::string>> sources;
    // What the program's standard input holds; empty: it is at its end.
    std::string input;
    // The exact output of the program, run with that standard input.
    std::string output;
    // The marks of the statements and equations that can be left out.
    std::vector<int> marks;
    // The kinds of piece it holds beside the random statements (recursion,
    // channel-many, channel-test, select-shown, ...).
    std::set<std::string> kinds;
    // The main source with the marks of the places where a mistake may be
    // planted, and what each place sees; only for the program without
    // pieces left out.
    std::string marked;
    SiteMap sites;
};

// The program of SEED without the marked pieces WITHOUT: the same text for
// the same seed everywhere. Empty when the output of the program without
// those pieces cannot be told (a variable read before it is set).
std::optional<RandomProgram> randomProgram(std::uint64_t seed, const std::set<int>& without);

// The program's main source.
std::string randomProgram(std::uint64_t seed);

// What leaving out each marked piece alone does to the output of the program
// of SEED: how many pieces change it, leave it as it was, or make it one
// that cannot be told, and how many the program never comes to.
struct LeftOut {
    long marks = 0, changed = 0, same = 0, untold = 0, unreached = 0;
    LeftOut& operator+=(const LeftOut& other)
    {
        marks += other.marks;
        changed += other.changed;
        same += other.same;
        untold += other.untold;
        unreached += other.unreached;
        return *this;
    }
};
LeftOut leftOut(std::uint64_t seed);

}  // namespace quvgen
