// The generator end to end: its programs must parse without a diagnostic,
// hold every construct, and survive the typesetting pass; its C++ files must
// compile, or the benchmark compares against nothing. Its valid and random
// programs must pass the walker too, and their C++ must compile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <future>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tool_run.hpp"

namespace {

long countLines(const std::string& text)
{
    long n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// Writes `quvgen MODE LINES` to a file of the test's output folder; returns its path.
std::string generate(const std::string& mode, long lines, const std::string& name)
{
    const std::string path = std::string(QUV_TEST_OUTPUT) + "/" + name;
    const std::string command =
        std::string(QUVGEN_PATH) + " " + mode + " " + std::to_string(lines) + " > " + path;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

TEST(Generator, WritesExactlyTheLinesAskedFor)
{
    for (long lines : {600L, 2000L, 2001L}) {
        for (const char* mode : {"e", "cpp"}) {
            const std::string path = generate(mode, lines, std::string("count.") + mode);
            EXPECT_EQ(countLines(readFile(path)), lines) << mode << ' ' << lines;
        }
    }
}

TEST(Generator, ProgramParsesWithoutDiagnostics)
{
    const std::string path = generate("e", 2000, "program.e");
    const RunResult parsed = runQuvdump("parse " + path);
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.out, "");
}

TEST(Generator, ProgramHoldsEveryConstruct)
{
    const std::string path = generate("e", 2000, "constructs.e");
    const RunResult tree = runQuvdump("tree " + path);
    ASSERT_EQ(diagLines(tree.out), "");
    // Node kinds as the tree prints them; each stands for a rule or a spelling.
    const char* const kinds[] = {
        "ASYN", "PERCENT_TYPE", "PERCENT_GLOB", "PERCENT_VAR", "PERCENT_PROC", "PERCENT_PROS",
        "PERCENT_PACK", "PERCENT_FATHER", "PERCENT_AGT", "PERCENT_LOC", "PERCENT_STM", "PERCENT_ALG",
        "RECORD", "UNION", "POINT", "ARRAY", "INT", "FLOAT", "STRING", "BOOL", "LOGIC", "NM", "STREAM",
        "CHIN_DECL", "CHOUT_DECL", "INP_DECL", "IOP_DECL", "CONST_DECL", "DOUBLE_T", "DOUBLE_F",
        "DOLLA_T", "DOLLA_F", "FLOAT_LITERAL", "STRING_LITERAL", "ATOM_STAT", "IF_STAT", "CASE_STAT",
        "DEFAULT", "LOOP_STAT", "WAIT_STAT", "SEQ_STAT", "SEQ", "NEWDEC", "DELETE", "PARALLEL",
        "SELECT", "XOR", "EQUAL", "QUESTION", "EXCLAMATION", "BAND", "LNOT", "IF", "MULTI", "DIV",
        "MOD", "PLUS", "MINUS", "DOLLA_C", "DOLLA_V", "LT_", "LTE", "GT", "GTE", "NE", "ASSIGN",
        "PARENS", "BRACKETS", "ARROW_VAR", "DOT_VAR", "COLON", "ProCall", "PERCENT_INP",
        "PERCENT_IOP", "PERCENT_CHN", "STOP", "RETURN", "EXIT", "NEXT", "FOPEN", "FCLOSE", "FEOF",
        "QUVEOF", "FREAD", "READ", "FWRITE", "WRITE", "FWRITELN", "WRITELN", "GETC", "GETCHAR",
        "UNGETC", "UNGETCHAR", "ITOC", "STRLEN",
    };
    for (const char* kind : kinds) {
        const std::string line = "\n" + std::string(kind) + " ";
        const std::string indented = " " + std::string(kind) + " \"";
        EXPECT_TRUE(tree.out.find(line) != std::string::npos || tree.out.find(indented) != std::string::npos)
            << kind;
    }
}

TEST(Generator, TypesetProgramLexesAndParsesCleanly)
{
    const std::string path = generate("e", 2000, "typeset.e");
    const RunResult typeset = runQuvdump("typeset " + path);
    ASSERT_EQ(diagLines(typeset.out), "");
    const std::string again = std::string(QUV_TEST_OUTPUT) + "/typeset.out.e";
    {
        std::ofstream out(again, std::ios::binary);
        out << typeset.out;
    }
    EXPECT_EQ(diagLines(runQuvdump("tokens " + again).out), "");
    EXPECT_EQ(runQuvdump("parse " + again).out, "");
}

// Writes `quvgen random SEED` into a folder of its own (a translation writes
// its files beside its source); returns the program's path.
// Each test writes into a folder of its own: CTest runs the tests of this
// file side by side, and two writing one seed's file would truncate it under
// the other's reader.
std::string generateRandom(unsigned seed)
{
    const std::string dir = std::string(QUV_TEST_OUTPUT) + "/" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-random-" +
                            std::to_string(seed);
    const std::string path = dir + "/r.e";
    const std::string command =
        "mkdir -p " + dir + " && " + std::string(QUVGEN_PATH) + " random " + std::to_string(seed) + " > " + path;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

TEST(RandomPrograms, SameSeedSameProgramOtherSeedOther)
{
    const std::string first = readFile(generateRandom(7));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(readFile(generateRandom(7)), first);
    EXPECT_NE(readFile(generateRandom(8)), first);
    EXPECT_EQ(runCommand(std::string(QUVGEN_PATH) + " random 7 bogus 2>/dev/null").status, 2);
    EXPECT_EQ(runCommand(std::string(QUVGEN_PATH) + " random 7 pending 2>/dev/null").status, 2);
    EXPECT_EQ(runCommand(std::string(QUVGEN_PATH) + " random -1 2>/dev/null").status, 2);
}

TEST(RandomPrograms, TranslateWithoutDiagnosticsAndCompile)
{
    for (unsigned seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u}) {
        const std::string path = generateRandom(seed);
        const RunResult translated = runQuvdump("translate " + path);
        EXPECT_EQ(translated.status, 0) << seed;
        EXPECT_EQ(diagLines(translated.out), "") << "seed " << seed << ": " << path;
        if (seed > 5 || !diagLines(translated.out).empty())
            continue;
        // The options our cl.exe passes to g++.
        const std::string cpp = path.substr(0, path.size() - 2) + ".cpp";
        const std::string command = "g++ -std=gnu++17 -pthread -DWIN32 -DNDEBUG -D_CONSOLE -D_MBCS -fsyntax-only -I " +
                                    std::string(QUV_RUNTIME_DIR) + " " + cpp + " 2>&1";
        const RunResult compiled = runCommand(command);
        EXPECT_EQ(compiled.status, 0) << command << "\n" << compiled.out;
    }
}

TEST(RandomPrograms, SeedsTogetherHoldEveryConstruct)
{
    std::string trees;
    for (unsigned seed = 1; seed <= 80; ++seed)
        trees += runQuvdump("tree " + generateRandom(seed)).out;
    ASSERT_EQ(diagLines(trees), "");
    const char* const kinds[] = {
        "SYN", "ASYN", "PERCENT_TYPE", "PERCENT_GLOB", "PERCENT_VAR", "PERCENT_PROC", "PERCENT_PROS", "PERCENT_PACK",
        "PERCENT_FATHER", "PERCENT_AGT", "PERCENT_LOC", "PERCENT_STM", "PERCENT_ALG", "RECORD", "UNION", "POINT",
        "ARRAY", "INT", "FLOAT", "STRING", "BOOL", "LOGIC", "NM", "STREAM", "CHIN_DECL", "CHOUT_DECL", "INP_DECL",
        "IOP_DECL", "CONST_DECL", "DOUBLE_T", "DOUBLE_F", "DOLLA_T", "DOLLA_F", "FLOAT_LITERAL", "STRING_LITERAL",
        "ATOM_STAT", "IF_STAT", "CASE_STAT", "DEFAULT", "LOOP_STAT", "WAIT_STAT", "SEQ_STAT", "SEQ", "NEWDEC",
        "DELETE", "PARALLEL", "SELECT", "XOR", "EQUAL", "QUESTION", "EXCLAMATION", "BAND", "LNOT", "IF", "MULTI",
        "DIV", "MOD", "PLUS", "MINUS", "DOLLA_C", "DOLLA_V", "LT_", "LTE", "GT", "GTE", "NE", "ASSIGN", "PARENS",
        "BRACKETS", "ARROW_VAR", "DOT_VAR", "COLON", "ProCall", "PERCENT_INP", "PERCENT_IOP", "PERCENT_CHN", "STOP",
        "RETURN", "EXIT", "NEXT", "FOPEN", "FCLOSE", "FEOF", "QUVEOF", "FREAD", "READ", "FWRITE", "WRITE",
        "FWRITELN", "WRITELN", "GETC", "GETCHAR", "UNGETC", "UNGETCHAR", "ITOC", "STRLEN", "PERCENT_MPRO",
    };
    for (const char* kind : kinds) {
        const std::string line = "\n" + std::string(kind) + " ";
        const std::string indented = " " + std::string(kind) + " \"";
        EXPECT_TRUE(trees.find(line) != std::string::npos || trees.find(indented) != std::string::npos ||
                    trees.rfind(std::string(kind) + " ", 0) == 0)
            << kind;
    }
}

// Constructs whose translation once failed in g++ are written by default, so
// that the differential check keeps seeing them; what the compiler reports by
// design (a String in a union, a %Type part in a package) never is.
TEST(RandomPrograms, SeedsTogetherWriteOnceFailingConstructsOnly)
{
    std::string texts;
    for (unsigned seed = 1; seed <= 80; ++seed)
        texts += readFile(generateRandom(seed));
    for (const char* piece : {"\tmain(", ": Point(Node", "\"\\uuuu0041\"", "\"two\nlines\""})
        EXPECT_NE(texts.find(piece), std::string::npos) << piece;
    std::istringstream lines(texts);
    std::string line;
    while (std::getline(lines, line)) {
        std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_FALSE(line.find("union(") != std::string::npos && line.find("string") != std::string::npos) << line;
        EXPECT_FALSE(line.find("%pack") != std::string::npos && line.find("%type") != std::string::npos) << line;
    }
}

// Writes `quvgen random SEED --files DIR [--without MARKS]` into a folder of
// the test's own; returns the folder, empty when quvgen's exit status was not 0.
std::string generateFiles(unsigned seed, const std::string& name, const std::string& without = "")
{
    const std::string dir = std::string(QUV_TEST_OUTPUT) + "/" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
    const std::string command = "rm -rf " + dir + " && mkdir -p " + dir + " && " + QUVGEN_PATH + " random " +
                                std::to_string(seed) + " --files " + dir +
                                (without.empty() ? "" : " --without " + without) + " 2>/dev/null";
    return runCommand(command).status == 0 ? dir : "";
}

std::vector<std::string> sourcesOf(const std::string& dir)
{
    const std::string project = readFile(dir + "/r.prj");
    if (project.empty())
        return {"r"};
    std::vector<std::string> names;
    std::istringstream lines(project);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("File ", 0) == 0)
            names.push_back(line.substr(line.find('=') + 1, line.size() - line.find('=') - 3));
    return names;
}

// The text of every source of the program in DIR, in lower case.
std::string allSources(const std::string& dir)
{
    std::string text;
    for (const std::string& s : sourcesOf(dir))
        text += readFile(dir + "/" + s + ".e");
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Translates the program in DIR as scripts/oracle does, builds it with the
// options our cl.exe passes and the run-time library, and runs it with its
// r.in as standard input, else with standard input at its end; returns what
// it printed, or a line that says which step failed.
std::string buildAndRun(const std::string& dir, const std::string& library)
{
    const bool project = !readFile(dir + "/r.prj").empty();
    const RunResult translated = project ? runCommand("cd " + dir + " && " + QUVC_PATH + " makefile r.prj 2>&1")
                                          : runQuvdump("translate " + dir + "/r.e");
    if (!diagLines(translated.out).empty() || translated.status != 0)
        return "<translation failed>\n" + translated.out;
    std::string sources;
    for (const std::string& s : sourcesOf(dir))
        sources += " " + s + ".cpp";
    const RunResult built =
        runCommand("cd " + dir + " && g++ -std=gnu++17 -pthread -DWIN32 -DNDEBUG -D_CONSOLE -D_MBCS -I " +
                   QUV_RUNTIME_DIR + sources + " " + library + " -o r 2>&1");
    if (built.status != 0)
        return "<build failed>\n" + built.out.substr(0, built.out.find("error:") + 200);
    const std::string input = readFile(dir + "/r.in").empty() ? "/dev/null" : "r.in";
    const RunResult ran = runCommand("cd " + dir + " && timeout 60 ./r <" + input + " 2>/dev/null");
    return ran.status == 0 ? ran.out : "<exit status " + std::to_string(ran.status) + ">\n" + ran.out;
}

// The run-time library, compiled once into the test's folder.
std::string runtimeLibrary()
{
    const std::string object = std::string(QUV_TEST_OUTPUT) + "/quvfuncs-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".o";
    const RunResult compiled = runCommand("g++ -std=gnu++17 -O2 -pthread -c -I " + std::string(QUV_RUNTIME_DIR) + " " +
                                          QUV_RUNTIME_DIR + "/quvfuncs.cpp -o " + object + " 2>&1");
    EXPECT_EQ(compiled.status, 0) << compiled.out;
    return object;
}

// The generator's outputs end to end: each program prints exactly what quvgen
// says it prints. Each seed stands for what its program holds, which the
// pieces of its sources (in lower case) and the files beside it show.
struct Printing {
    unsigned seed;
    const char* holds;
    std::vector<std::string> pieces;
};

const Printing printing[] = {
    // Ints, Floats and words with blanks and line ends, read by Read, then by
    // Getchar in a loop that stops at a bound; the last character put back
    // and read again; the main program a %MProg.
    {320, "standard input", {"<r.in>", "%mprog", "read(", "getchar(", "ungetchar("}},
    // Standard input at its end: a character put back is read again. Float
    // literals beside the variables set from them, the ends of the Int range.
    {171, "input at its end", {"ungetchar(", "newdec", "* 10.0 = ", "-2147483648", "02147483647"}},
    // A chain of three processes that print, a relay between a producer and
    // a consumer; a package with a father, and an agent.
    {383, "printing chain", {"inq(k : nm, *)", "out(*, j : nm)", "%father", "%agt"}},
    // A %MProg whose processes are those of a %DProg source, one started with
    // a count, which the translation drops: it prints once.
    {117, "%MProg with a counted start", {"<r1.e>", "%mprog", "%dprog", "{2}("}},
    // Getc straight after Fopen reads the first character of the number
    // written first; Strings joined with a truth value and an Int.
    {567, "Getc after Fopen", {"getc(", "v20 + $f + (k4) mod 4"}},
    // A project; a file that cannot be opened; sums that hold in float only;
    // a select whose alternatives are all false until the answer arrives,
    // between asynchronous processes.
    {6, "project", {"<r1.e>", "nodir/", "= 0.3", "asyn", "!! [ back? |>"}},
    // Once an agent's package procedure called a procedure of the program
    // with an actual that read a loop counter out of its reach.
    {1056, "an earlier fault", {}},
    // Two procedures calling each other 2645 levels deep, building an Int,
    // a String and a record's field on the way back; a consumer taking
    // Strings from two senders in turn, waiting until one waits and testing
    // its channel after the last.
    {1097, "recursion and channels", {"pz2(%inp/ az3 - 1", "%iop/ az6 :", "inq2(j : nm, *)", "!! [ inq? |>", "pz1(%inp/ 2645 "}},
    // Recursion 1376 levels deep; synchronous sends back and forth printed
    // on both sides of each rendezvous.
    {94, "deep recursion and rendezvous", {"pz1(%inp/ 1376 ", "reply(*, k : nm)"}},
    // A recursion whose every level keeps a local across its call, which a
    // nested procedure changes after the call returns: a frame shared by the
    // levels would print another sum.
    {4, "a local kept across a recursion", {"%loc [ az7 : int ]", "%proc [ pz8(%inp/ az9 : int)", "=> pz8(%inp/ "}},
    // Strings over a channel from two senders; a shared String appended in
    // an action that sends and receives while another process writes it.
    {449, "an append beside channels", {"out ! \"v\" + vz", "^ $o go ! 1"}},
    // A value call of Itoc, of Read with a word waiting on standard input,
    // of Fread with a word in a file, each in the action that appends to the
    // String it writes.
    {191, "Itoc beside an append", {"?47 : itoc("}},
    {999, "Read beside an append", {"<r.in>", "?97 : read("}},
    {1288, "Fread beside an append", {"?39 : fread(", "fwriteln("}},
    // A procedure writing its %Iop/ String parameter in the action that
    // appends to the shared String it is given, then another.
    {22, "an %Iop/ write beside an append to its actual", {"$o az3 = \"uy\" ^ $o gz1 = gz1 + ", "pz2(%iop/ gz1 | az3)"}},
    // A file taking back twenty characters before its first, read as one
    // word to its end, then asked for its end around a put-back there; a
    // select whose alternatives are all false until the answer arrives.
    {1, "a file's put-backs and end; a select that waits", {"ungetc(fz5, vz7)", "feof(fz5, vz10)", "!! [ back? |>"}},
    // Records equal but for one String field, inside records compared.
    {14, "records equal but for a String", {"tz4 = record(fz6 : int; fz5 : tz1)", "$o vz10.fz5.fz3 = "}},
    // A process of a source of its own hands its local String by %Iop/ to a
    // process of another, which keeps its address; a third process of that
    // one writes through it between the rendezvous of the owner's append.
    {62, "a local handed to another file", {"<r2.e>", "|| [ nz33(%iop/ vz30 | az35); nz34( ) ];", "$o gz24 = &az35",
                                            "$o vz30 = vz30 + \"m\" ^ $o go ! 1"}},
    // Value calls writing what is read to their left: an %Inp/ parameter in
    // a sum, a reference actual's index, a shared Int a procedure writes, a
    // Writeln item; Strlen's target whose index its value's call writes.
    {29, "value calls beside what they write", {"az55 + \"\" + (?\"|\" : itoc(86, az55))",
                                                "pz41(%iop/ vz37[vz32] | az42; %inp/ (?4 : fread(fz40, vz32))",
                                                "vz39 + (?1 : pz46( ))", "vz28, \" \", (?\"\" : fread(fz40, vz28))"}},
    {120, "Strlen beside a call that moves its target", {"strlen(vz38[vz32], (?\"xyz\" : strlen(vz32, \"a\")))",
                                                         "vz37[1] + (?\"|\" : itoc(79, vz37[1]))"}},
};

TEST(RandomPrograms, PrintTheOutputWrittenBesideThem)
{
    const std::string library = runtimeLibrary();
    std::vector<std::string> dirs;
    std::vector<std::future<std::string>> runs;
    for (const Printing& p : printing) {
        dirs.push_back(generateFiles(p.seed, std::to_string(p.seed)));
        ASSERT_NE(dirs.back(), "") << p.seed;
        runs.push_back(std::async(std::launch::async, buildAndRun, dirs.back(), library));
    }
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        const Printing& p = printing[i];
        SCOPED_TRACE("seed " + std::to_string(p.seed) + " (" + p.holds + "): " + dirs[i]);
        EXPECT_EQ(runs[i].get(), readFile(dirs[i] + "/r.expected"));
        const std::string sources = allSources(dirs[i]);
        for (const std::string& piece : p.pieces) {
            if (piece.front() == '<')
                EXPECT_NE(readFile(dirs[i] + "/" + piece.substr(1, piece.size() - 2)), "") << piece;
            else
                EXPECT_NE(sources.find(piece), std::string::npos) << piece;
        }
    }
}

// Builds and runs every program of seeds FIRST .. FIRST+COUNT-1 that holds
// one of KINDS: each prints what the model says it prints. Returns how many.
std::size_t runPrograms(unsigned first, unsigned count, const std::set<std::string>& kinds)
{
    const RunResult listed =
        runCommand(std::string(QUVGEN_PATH) + " kinds " + std::to_string(first) + " " + std::to_string(count));
    EXPECT_EQ(listed.status, 0);
    std::vector<std::string> dirs;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string what, kind;
        unsigned seed = 0;
        if (!(words >> what >> seed) || what != "seed")
            continue;
        while (words >> kind)
            if (kinds.count(kind)) {
                dirs.push_back(generateFiles(seed, std::to_string(seed)));
                EXPECT_NE(dirs.back(), "") << seed;
                break;
            }
    }
    const std::string library = runtimeLibrary();
    std::vector<std::future<std::string>> runs;
    for (const std::string& dir : dirs)
        runs.push_back(std::async(std::launch::async, buildAndRun, dir, library));
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        EXPECT_EQ(runs[i].get(), readFile(dirs[i] + "/r.expected")) << dirs[i];
        if (!::testing::Test::HasFailure())
            runCommand("rm -rf " + dirs[i]);
    }
    return dirs.size();
}

// Every program of seeds 1-150 that holds a local handed to another source
// or value calls beside what they write, built and run: the model of each
// form those pieces draw (an operand, an actual, an item, a parameter, an
// element whose index the call writes) prints what the program prints.
TEST(RandomPrograms, CornersOfTheOrderPrintWhatTheModelSays)
{
    EXPECT_GE(runPrograms(1, 150, {"handed-local", "written-order"}), 10u);
}

// Likewise every program of seeds 1-40 holding value calls beside other
// calls, first in a chain or in an index, waits whose guard does not hold,
// a file read where letters stand, a channel of thousands of values,
// channels of small arrays and records, a test of a channel on which
// exactly so many values wait, or operands beside calls that reach them
// through a frame, a reference parameter or a pointer.
TEST(RandomPrograms, CallsWaitsFailedReadsAndChannelsPrintWhatTheModelSays)
{
    EXPECT_GE(runPrograms(1, 40,
                          {"order-calls", "wait-guard", "file-failed-read", "channel-bulk", "channel-sizes", "channel-count",
                           "call-reach"}),
              10u);
}

// Likewise every program of seeds 1-80 holding the shapes of the order the
// pieces above miss (the first and last of three actuals beside a fixed
// one, an operand reading more variables than the order lists, a chain
// that turns Float after a step taken first) or two pairs of processes
// whose controls' names join alike.
TEST(RandomPrograms, ShapesOfTheOrderAndJoinedChannelNamesPrintWhatTheModelSays)
{
    EXPECT_GE(runPrograms(1, 80, {"order-shapes", "channel-names"}), 8u);
}

// A program without some of its marked pieces is written from the same draws,
// with the output it then prints; where that output cannot be told (a
// variable's setting left out before it is printed) quvgen says so.
TEST(RandomPrograms, LeaveOutMarkedPiecesWithTheirOutput)
{
    const unsigned seed = 5;
    const std::string full = generateFiles(seed, "full");
    ASSERT_NE(full, "");
    const std::string text = readFile(full + "/r.e"), output = readFile(full + "/r.expected");
    EXPECT_EQ(text.find_first_of("\1\2\3"), std::string::npos);
    EXPECT_EQ(readFile(generateFiles(seed, "again") + "/r.e"), text);
    std::istringstream marks(readFile(full + "/r.marks"));
    int untold = 0;
    std::string changed;  // a program whose output changed
    // The first marks, until one of each kind was met: every quvgen run counts.
    int tried = 0;
    for (std::string mark; std::getline(marks, mark) && tried < 60 && (untold == 0 || changed.empty()); ++tried) {
        const std::string dir = generateFiles(seed, "without-" + mark, mark);
        if (dir.empty()) {
            ++untold;
            continue;
        }
        EXPECT_LT(readFile(dir + "/r.e").size(), text.size()) << mark;
        if (changed.empty() && readFile(dir + "/r.expected") != output)
            changed = dir;
    }
    EXPECT_GT(untold, 0);
    ASSERT_NE(changed, "");
    EXPECT_EQ(buildAndRun(changed, runtimeLibrary()), readFile(changed + "/r.expected")) << changed;
    EXPECT_EQ(runCommand(std::string(QUVGEN_PATH) + " random 5 --files " + full + " --without 3,x 2>/dev/null").status, 2);
    EXPECT_EQ(runCommand(std::string(QUVGEN_PATH) + " random 4 --files 2>/dev/null").status, 2);
}

// The checks quvgen prints, each in the first program (of seeds 1-300)
// that holds it, built and run: what the program prints is what the model
// says, where a record or array compared field by field, Strings whose order
// by bytes differs from their order by length, Floats of one whole part, the
// least Int joined to a String or a wait whose exit condition holds on
// arrival would print otherwise if the translation or the library got them
// wrong.
struct Check {
    const char* what;
    const char* pattern;  // in the program's sources, in lower case
};

const Check checks[] = {
    {"a whole copy compared", R"(([a-z_][a-z0-9_]*) = ([a-z_][a-z0-9_]*), " ", \1 /= \2\))"},
    {"Strings by bytes, not by length", R"("b" < "aa", )"},
    {"Floats of one whole part", R"(1\.25 < 1\.5, )"},
    {"the least Int joined to a String", R"("min " \+ \(-2147483648\))"},
    {"a wait that holds on arrival", R"(\) \$u \( c[0-9]+ >= 0+ \^)"},
};

TEST(RandomPrograms, PrintTheChecksAsTheModelSays)
{
    const std::string library = runtimeLibrary();
    const std::size_t n = sizeof checks / sizeof checks[0];
    std::vector<std::string> dirs(n);
    std::size_t left = n;
    for (unsigned seed = 1; seed <= 300 && left > 0; ++seed) {
        const std::string dir = generateFiles(seed, "scan");
        ASSERT_NE(dir, "") << seed;
        const std::string sources = allSources(dir);
        for (std::size_t i = 0; i < n; ++i)
            if (dirs[i].empty() && std::regex_search(sources, std::regex(checks[i].pattern))) {
                dirs[i] = generateFiles(seed, std::to_string(i) + "-" + std::to_string(seed));
                --left;
            }
    }
    std::vector<std::future<std::string>> runs;
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_NE(dirs[i], "") << checks[i].what;
        runs.push_back(std::async(std::launch::async, buildAndRun, dirs[i], library));
    }
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        SCOPED_TRACE(std::string(checks[i].what) + ": " + dirs[i]);
        EXPECT_EQ(runs[i].get(), readFile(dirs[i] + "/r.expected"));
    }
}

// A program without one of its pieces prints at the ends of its units and
// after its statements only what is known without that piece: a setting left
// out takes its variable out of those lines. Such programs, built and run,
// print what quvgen says, as the programs the minimiser tries must.
TEST(RandomPrograms, LeftOutSettingsLeaveWhatIsKnown)
{
    const std::string library = runtimeLibrary();
    std::vector<std::string> dirs;
    for (unsigned seed : {5u, 7u}) {
        const std::string full = generateFiles(seed, "full-" + std::to_string(seed));
        ASSERT_NE(full, "");
        const std::string output = readFile(full + "/r.expected");
        std::istringstream marks(readFile(full + "/r.marks"));
        int found = 0;
        for (std::string mark; std::getline(marks, mark) && found < 3;) {
            const std::string dir = generateFiles(seed, std::to_string(seed) + "-without-" + mark, mark);
            if (dir.empty())
                continue;
            // A setting left out: the program can still be told, and prints fewer values.
            const std::string fewer = readFile(dir + "/r.expected");
            if (std::count(fewer.begin(), fewer.end(), ' ') < std::count(output.begin(), output.end(), ' ')) {
                dirs.push_back(dir);
                ++found;
            }
        }
        EXPECT_GT(found, 0) << seed;
    }
    std::vector<std::future<std::string>> runs;
    for (const std::string& dir : dirs)
        runs.push_back(std::async(std::launch::async, buildAndRun, dir, library));
    for (std::size_t i = 0; i < dirs.size(); ++i)
        EXPECT_EQ(runs[i].get(), readFile(dirs[i] + "/r.expected")) << dirs[i];
}

// Most of what a random program computes reaches what it prints: left out
// one at a time, most marked pieces change the output.
TEST(RandomPrograms, LeavingOutAPieceMostlyChangesTheOutput)
{
    const RunResult r = runCommand(std::string(QUVGEN_PATH) + " leftout 1 100");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::smatch m = [&] {
        std::smatch found;
        std::regex_search(r.out, found, std::regex(R"(pieces left out: ([0-9]+); output changed: ([0-9]+))"));
        return found;
    }();
    ASSERT_EQ(m.size(), 3u) << r.out;
    const long marks = std::stol(m[1].str()), changed = std::stol(m[2].str());
    EXPECT_GT(marks, 1000);
    EXPECT_GE(changed * 100, marks * 40) << r.out;
}

TEST(Generator, ValidProgramTranslatesAndCompiles)
{
    for (long lines : {200L, 2000L, 2001L}) {
        const std::string dir = std::string(QUV_TEST_OUTPUT) + "/valid-" + std::to_string(lines);
        ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
        const std::string path = generate("valid", lines, "valid-" + std::to_string(lines) + "/valid.e");
        EXPECT_EQ(countLines(readFile(path)), lines);
        const RunResult translated = runQuvdump("translate " + path);
        EXPECT_EQ(translated.status, 0);
        EXPECT_EQ(diagLines(translated.out), "") << lines;
        if (lines != 200)
            continue;
        const std::string command = "g++ -std=gnu++17 -pthread -DWIN32 -DNDEBUG -D_CONSOLE -D_MBCS -fsyntax-only -I " +
                                    std::string(QUV_RUNTIME_DIR) + " " + dir + "/valid.cpp 2>&1";
        const RunResult compiled = runCommand(command);
        EXPECT_EQ(compiled.status, 0) << command << "\n" << compiled.out;
    }
}

TEST(Generator, CppFileCompiles)
{
    const std::string path = generate("cpp", 2000, "program.cpp");
    const std::string command = "g++ -fsyntax-only -Wall -Werror " + path + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace
