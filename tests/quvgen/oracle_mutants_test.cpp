// The faults scripts/oracle-mutants puts back: each of its table must still
// apply to the sources (its old text standing exactly once in its file), so
// that a change of the sources that takes a fault's text away is noticed
// here and not in a run that then proves nothing. And the check itself tells
// a fault that no longer applies, on a table and sources of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tool_run.hpp"

namespace {

const std::string kScript = std::string(QUV_SOURCE_DIR) + "/scripts/oracle-mutants";

RunResult check(const std::string& root)
{
    return runCommand("'" + root + "/scripts/oracle-mutants' --check 2>&1");
}

TEST(OracleMutants, EveryFaultOfTheTableAppliesOnce)
{
    const RunResult r = check(QUV_SOURCE_DIR);
    EXPECT_EQ(r.status, 0) << r.out;
    // The table covers at least the dozen kinds of fault it was made for.
    const size_t count = std::stoul("0" + r.out.substr(0, r.out.find(' ')));
    EXPECT_GE(count, 12u) << r.out;
}

// A checkout of its own: the script, a table of one fault and one source file.
struct Case {
    const char* name;
    const char* table;     // the fault's lines
    const char* source;    // the text of src.cpp
    bool passes;
    const char* message;   // part of what the check says
};

const Case cases[] = {
    {"applies once", "fault f\nfile src.cpp\nold a = b;\nnew a = c;\n", "x;\na = b;\ny;\n", true, "1 faults, each applies once"},
    {"several lines", "fault f\nfile src.cpp\nold x;\nold a = b;\nnew x;\nnew a = c;\n", "x;\na = b;\nx;\n", true,
     "each applies once"},
    {"old text gone", "fault f\nfile src.cpp\nold a = b;\nnew a = c;\n", "x;\na = d;\n", false,
     "fault f: its old text stands 0 times in src.cpp"},
    {"old text twice", "fault f\nfile src.cpp\nold a = b;\nnew a = c;\n", "a = b;\na = b;\n", false,
     "fault f: its old text stands 2 times"},
    {"lines apart", "fault f\nfile src.cpp\nold x;\nold a = b;\nnew a = c;\n", "x;\ny;\na = b;\n", false,
     "stands 0 times"},
    {"file gone", "fault f\nfile gone.cpp\nold a = b;\nnew a = c;\n", "a = b;\n", false, "fault f: no file gone.cpp"},
    {"no new text", "fault f\nfile src.cpp\nold a = b;\n", "a = b;\n", false, "no name, file, old or new text"},
    {"unchanged", "fault f\nfile src.cpp\nold a = b;\nnew a = b;\n", "a = b;\n", false, "its new text is its old text"},
    {"name twice", "fault f\nfile src.cpp\nold a = b;\nnew a = c;\nfault f\nfile src.cpp\nold x;\nnew z;\n",
     "x;\na = b;\n", false, "fault f stands twice"},
    {"unknown word", "fault f\nfile src.cpp\nolt a = b;\nnew a = c;\n", "a = b;\n", false, "unknown word \"olt\""},
};

TEST(OracleMutants, CheckTellsAFaultThatNoLongerApplies)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root("oraclemutants");
        ASSERT_EQ(runCommand("mkdir -p '" + root / "scripts" + "' && cp '" + kScript + "' '" + root / "scripts" +
                             "/'").status,
                  0);
        std::ofstream(root / "scripts/oracle-mutants.table") << "# a comment\n\n" << c.table;
        std::ofstream(root / "src.cpp") << c.source;
        const RunResult r = check(root.path);
        EXPECT_EQ(r.status == 0, c.passes) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        // The check edits nothing.
        EXPECT_EQ(readFile(root / "src.cpp"), c.source);
    }
}

}  // namespace
