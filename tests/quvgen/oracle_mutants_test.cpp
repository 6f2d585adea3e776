// The faults scripts/oracle-mutants puts back: each of its table must still
// apply to the sources (its old text standing exactly once in its file), so
// that a change of the sources that takes a fault's text away is noticed
// here and not in a run that then proves nothing. And the check itself tells
// a fault that no longer applies, on a table and sources of its own. Last,
// scripts/oracle over another build's compiler refuses a folder that lacks
// one of its tools. Nothing here builds or runs a program.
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

// scripts/oracle over another build refuses, before it builds or checks
// anything, a build folder or a header folder that lacks what it runs.
struct OtherBuild {
    const char* name;
    const char* made;      // files made executable under the folder: TOOLS/..., RUNTIME/...
    const char* tools;     // ORACLE_TOOLS, relative to the folder; "-": unset
    const char* runtime;   // ORACLE_RUNTIME, likewise
    const char* message;
};

const OtherBuild otherBuilds[] = {
    {"tools alone", "", "b", "-", "ORACLE_TOOLS and ORACLE_RUNTIME go together"},
    {"runtime alone", "", "-", "r", "ORACLE_TOOLS and ORACLE_RUNTIME go together"},
    {"no such folder", "", "gone", "r", "ORACLE_TOOLS=gone: no such folder"},
    {"no quvdump", "b/tools/quvc/quvc b/toolchain/quvfuncs.lib r/quv.hpp", "b", "r", "holds no tools/quvdump/quvdump"},
    {"no quvc", "b/tools/quvdump/quvdump b/toolchain/quvfuncs.lib r/quv.hpp", "b", "r", "holds no tools/quvc/quvc"},
    {"no library", "b/tools/quvdump/quvdump b/tools/quvc/quvc r/quv.hpp", "b", "r", "holds no toolchain/quvfuncs.lib"},
    {"no header", "b/tools/quvdump/quvdump b/tools/quvc/quvc b/toolchain/quvfuncs.lib r/other.hpp", "b", "r",
     "holds no quv.hpp"},
};

TEST(OracleOtherBuild, RefusesAFolderThatLacksATool)
{
    for (const OtherBuild& c : otherBuilds) {
        SCOPED_TRACE(c.name);
        TempFolder folder("oracletools");
        std::string setup = "cd '" + folder.path + "' && mkdir -p b r";
        for (std::string made = c.made; !made.empty();) {
            const std::string file = made.substr(0, made.find(' '));
            made = made.find(' ') == std::string::npos ? "" : made.substr(made.find(' ') + 1);
            setup += " && mkdir -p \"$(dirname " + file + ")\" && touch " + file + " && chmod +x " + file;
        }
        ASSERT_EQ(runCommand(setup).status, 0);
        std::string env;
        if (std::string(c.tools) != "-")
            env += " ORACLE_TOOLS=" + std::string(c.tools);
        if (std::string(c.runtime) != "-")
            env += " ORACLE_RUNTIME=" + std::string(c.runtime);
        const RunResult r = runCommand("cd '" + folder.path + "' && env" + env + " '" + QUV_SOURCE_DIR +
                                       "/scripts/oracle' 1 2>&1");
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}
