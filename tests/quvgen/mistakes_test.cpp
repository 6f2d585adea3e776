// The programs with a planted mistake end to end: quvgen writes, beside each
// random program, four copies of it with one mistake each and the
// diagnostics `quvc compile` must print for them. Over a few seeds every
// kind of mistake is drawn, quvc prints exactly what quvgen wrote, and a
// copy differs from the program only by what the mistake put into it.
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tool_run.hpp"

namespace {

struct Drawn {
    std::map<unsigned, std::vector<std::string>> bySeed;
    std::map<std::string, long> kinds;
    long programs = 0;
};

Drawn mistakes(unsigned first, unsigned count)
{
    const RunResult r =
        runCommand(std::string(QUVGEN_PATH) + " mistakes " + std::to_string(first) + " " + std::to_string(count) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    Drawn d;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string what, word;
        words >> what;
        if (what == "seed") {
            unsigned seed = 0;
            words >> seed;
            while (words >> word)
                d.bySeed[seed].push_back(word);
        } else if (what == "kind") {
            long n = -1;
            words >> word >> n;
            d.kinds[word] = n;
        } else if (what == "programs") {
            words >> d.programs;
        }
    }
    return d;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every kind goes round with the seeds, four programs a seed: in forty seeds
// each kind at least once, though a program without procedures or processes
// of its own (a %MProg) passes over those that need them.
TEST(MistakePrograms, EveryKindIsDrawnInTurn)
{
    const Drawn d = mistakes(1, 40);
    EXPECT_EQ(d.programs, 160);
    ASSERT_GE(d.kinds.size(), 55u);
    for (const auto& kind : d.kinds)
        EXPECT_GE(kind.second, 1) << kind.first;
    for (const auto& seed : d.bySeed)
        EXPECT_EQ(seed.second.size(), 4u) << seed.first;
    // The same seed, the same kinds.
    EXPECT_EQ(mistakes(7, 2).bySeed, (std::map<unsigned, std::vector<std::string>>{{7, d.bySeed.at(7)}, {8, d.bySeed.at(8)}}));
    EXPECT_EQ(runCommand(std::string(QUVGEN_PATH) + " mistakes 1 0 2>/dev/null").status, 2);
    EXPECT_EQ(runCommand(std::string(QUVGEN_PATH) + " mistakes -1 3 2>/dev/null").status, 2);
}

// What quvc compile printed for a seed's copies beside what quvgen wrote,
// and how many lines of the program each copy lacks.
struct Checked {
    std::vector<std::string> kinds, expected, got;
    std::vector<int> missing, added;
    std::vector<int> status;
};

Checked checkSeed(unsigned seed)
{
    Checked c;
    TempFolder dir("quvgen-mistakes");
    if (runCommand(std::string(QUVGEN_PATH) + " random " + std::to_string(seed) + " --files " + dir.path).status != 0)
        return c;
    const std::vector<std::string> program = linesOf(readFile(dir / "r.e"));
    c.kinds = mistakes(seed, 1).bySeed[seed];
    for (int i = 1; i <= 4; ++i) {
        const std::string m = "m" + std::to_string(i);
        c.expected.push_back(readFile(dir / (m + ".diag")));
        const RunResult compiled = runCommand("cd " + dir.path + " && " + QUVC_PATH + " compile " + m + ".e 2>/dev/null");
        c.status.push_back(compiled.status);
        std::string got;
        for (const std::string& line : linesOf(compiled.out))
            if (line.rfind("stage ", 0) != 0)
                got += line + "\n";
        c.got.push_back(got);
        const std::vector<std::string> copy = linesOf(readFile(dir / (m + ".e")));
        std::multiset<std::string> left(copy.begin(), copy.end());
        int missing = 0;
        for (const std::string& line : program) {
            const auto found = left.find(line);
            if (found == left.end())
                ++missing;
            else
                left.erase(found);
        }
        c.missing.push_back(missing);
        c.added.push_back(static_cast<int>(left.size()));
    }
    return c;
}

// quvc compile prints exactly the diagnostics quvgen wrote beside each
// program of seeds 1-30, which hold every kind: where each stands, its kind,
// number, rule and text. Each copy holds the program's lines but the one of
// a %Loc part the mistake adds to, and more.
TEST(MistakePrograms, QuvcPrintsTheDiagnosticsWrittenBesideThem)
{
    std::vector<std::future<Checked>> runs;
    for (unsigned seed = 1; seed <= 30; ++seed)
        runs.push_back(std::async(std::launch::async, checkSeed, seed));
    std::set<std::string> seen;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const Checked c = runs[seed - 1].get();
        ASSERT_EQ(c.kinds.size(), 4u) << seed;
        ASSERT_EQ(c.got.size(), 4u) << seed;
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " m" + std::to_string(i + 1) + ".e, " + c.kinds[i]);
            seen.insert(c.kinds[i]);
            EXPECT_NE(c.expected[i], "");
            EXPECT_EQ(c.status[i], 1);
            EXPECT_EQ(c.got[i], c.expected[i]);
            EXPECT_LE(c.missing[i], 1);
            EXPECT_GT(c.added[i], 0);
        }
    }
    EXPECT_EQ(seen.size(), mistakes(1, 1).kinds.size());
}

}  // namespace
