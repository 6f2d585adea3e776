// quvc and quvdump over inputs no one writes by hand: each ends with one
// answer (a diagnostic, a line that says why) and an exit status, never with
// a signal; and what is long but not nested is compiled.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <filesystem>

#include "job_recorder.hpp"
#include "tool_run.hpp"

namespace {

struct Ran {
    std::string out;
    std::string err;
    int status;  // -1: ended by a signal
};

// Runs a tool in the folder.
Ran runIn(const TempFolder& dir, const std::string& command) {
    const RunResult r =
        runCommand("cd '" + dir.path + "' && LC_ALL=C.UTF-8 " + command + " 2>'" + dir / "stderr.txt" + "'");
    return {r.out, readBytes(dir / "stderr.txt"), r.status};
}

// The same for a tool whose output holds a text of many megabytes (what a
// refused typesetting wrote before it stopped): only its diagnostics are
// kept, with their details; a signal gives a status above 128.
Ran diagnosticsOf(const TempFolder& dir, const std::string& command) {
    const RunResult r = runCommand("cd '" + dir.path + "' && { LC_ALL=C.UTF-8 " + command +
                                   " 2>/dev/null; echo \"exit $?\"; } | grep -a -e '^diag ' -e '^  ' -e '^exit '");
    const size_t exit = r.out.rfind("exit ");
    if (exit == std::string::npos)
        return {r.out, "", -1};
    return {r.out.substr(0, exit), "", std::stoi(r.out.substr(exit + 5))};
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    out.reserve(text.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// A program whose main body gives x the value of `expression`.
std::string programAround(const std::string& expression) {
    return "%Prog p == [ ]\n[\n\t%Var [ x : Int ]\n\t[\n\t\t%Stm [\n\t\t\tLB = s => $O x = " + expression +
           " ^ $OLB = RETURN\n\t\t]\n\t]\n].\n";
}

// A folder cannot be opened; a source without an end is read no further
// than quvc reads one, in every verb.
TEST(BadInputs, QuvdumpRefusesAFolderAndAnEndlessSourceInAnyVerb) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder.e");
    const struct {
        const char* source;
        int status;
        const char* err;
    } inputs[] = {
        {"folder.e", 2, "quvdump: cannot open folder.e: Is a directory\n"},
        {"/dev/zero", 1, "quvdump: cannot read /dev/zero: File too large (more than 64 MiB)\n"},
    };
    for (const auto& input : inputs) {
        for (const char* verb : {"tokens", "tree", "parse", "expr", "typeset", "translate"}) {
            SCOPED_TRACE(std::string(verb) + " " + input.source);
            const Ran r = runIn(dir, std::string(QUVDUMP_PATH) + " " + verb + " " + input.source);
            EXPECT_EQ(r.status, input.status);
            EXPECT_EQ(r.err, input.err);
            EXPECT_EQ(r.out, "");
        }
    }
}

// The parse of brackets nested past the stack's budget, and the typesetting
// of so many that their indentation alone would fill memory, end in the one
// diagnostic that says so, from either tool.
TEST(BadInputs, ASourceNestedTooDeeplyIsRefusedWithOneDiagnostic) {
    TempFolder dir;
    writeBytes(dir / "parens.e", programAround(repeated("(", 50000) + "1" + repeated(")", 50000)));
    writeBytes(dir / "brackets.e", repeated("[", 100000));
    const std::string parsed = "the source is nested too deeply to be parsed";
    const std::string typeset = "the source is nested too deeply to be typeset: its text would pass 128 MiB";
    const struct {
        std::string command, diag, details;
        int status;
    } cases[] = {
        {QUVC_PATH " check parens.e", "diag parens.e 6:", parsed, 1},
        {QUVC_PATH " compile parens.e", "diag parens.e 6:", parsed, 1},
        {QUVC_PATH " typeset brackets.e", "diag brackets.e 1:", typeset, 1},
        {QUVDUMP_PATH " typeset brackets.e", "diag 5 21 1:", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const Ran r = diagnosticsOf(dir, c.command);
        EXPECT_EQ(r.status, c.status);
        const std::string diags = diagLines(r.out);
        EXPECT_EQ(diags.rfind(c.diag, 0), 0u) << diags;
        EXPECT_EQ(diags.find('\n'), diags.size() - 1) << diags;
        if (!c.details.empty()) {
            EXPECT_NE(diags.find(" 5 21 "), std::string::npos) << diags;
            EXPECT_NE(r.out.find("\n  " + c.details + "\n"), std::string::npos) << r.out;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "parens.cpp"));
}

// A procedure nested past the parser's budget in a source large enough for
// its procedures to be parsed ahead on other threads: alone among comment
// lines, first, in the middle or last of 300. Each gets the one diagnostic,
// whatever stack limit the tools start under: under no limit glibc gives a
// new thread a stack smaller than the budget, and under a low one the main
// thread's own stack is smaller.
TEST(BadInputs, ADeepProcedureOfALargeSourceIsRefusedUnderAnyStackLimit) {
    const std::string deep = "  d() == [ %Loc [ t : Int ] %Stm [ LB = s => $O t = " + repeated("(", 20000) + "1" +
                             repeated(")", 20000) + " ^ $OLB = RETURN ] ]";
    auto programOf = [](const std::string& procedures, const std::string& padding) {
        return "%Prog p == [ ]\n[\n%Proc [\n" + procedures + "\n]\n[ %Stm [ LB = m => $OLB = RETURN ] ]\n].\n" +
               padding;
    };
    auto among = [&](int at) {
        std::string procedures;
        for (int n = 0; n < 300; ++n) {
            procedures += n ? ";\n" : "";
            procedures += n == at ? deep
                                  : "  q" + std::to_string(n) +
                                        "(%Inp/ a : Int; %Iop/ b : Int) == [ %Loc [ t : Int ] %Stm [ LB = s => "
                                        "$O t = (a + 1) * 2 ^ $O b = t - a ^ $OLB = RETURN ] ]";
        }
        return programOf(procedures, "");
    };
    const struct {
        const char* what;
        std::string source;
    } sources[] = {
        {"alone", programOf(deep, repeated("// a line that only makes the source longer\n", 1500))},
        {"first", among(0)},
        {"in the middle", among(150)},
        {"last", among(299)},
    };
    TempFolder dir;
    for (const auto& source : sources) {
        ASSERT_GE(source.source.size(), 64u * 1024u) << source.what;
        writeBytes(dir / "deep.e", source.source);
        for (const char* limit : {"unlimited", "8192", "1024"}) {
            for (const char* tool : {QUVDUMP_PATH " tree deep.e", QUVC_PATH " compile deep.e"}) {
                const std::string command = underStackLimit(limit, std::string("LC_ALL=C.UTF-8 ") + tool);
                if (command.empty())
                    continue;  // the limit cannot be raised so far here
                SCOPED_TRACE(std::string(source.what) + ": " + command);
                const Ran r = diagnosticsOf(dir, command);
                EXPECT_GE(r.status, 0);
                EXPECT_LT(r.status, 128) << "ended by a signal";
                const std::string diags = diagLines(r.out);
                EXPECT_EQ(std::count(diags.begin(), diags.end(), '\n'), 1) << diags;
                EXPECT_NE(diags.find(" 5 21 "), std::string::npos) << diags;
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "deep.cpp"));
}

// Brackets nested past the parser's budget are refused at one place by
// every tool that parses, whatever stack limit it starts under and wherever
// the system puts its stack on each run: the limit is the program's own.
TEST(BadInputs, TheNestingLimitIsTheSameUnderEveryStackLimitOnEveryRun) {
    const std::string nested = repeated("(", 3000) + "1" + repeated(")", 3000);
    TempFolder dir;
    writeBytes(dir / "deep.e", programAround(nested));
    writeBytes(dir / "expression.e", nested);
    for (const char* tool : {QUVDUMP_PATH " tree deep.e", QUVDUMP_PATH " parse deep.e",
                             QUVDUMP_PATH " expr expression.e", QUVDUMP_PATH " translate deep.e",
                             QUVC_PATH " check deep.e", QUVC_PATH " compile deep.e"}) {
        std::string first;
        for (const char* limit : {"8192", "unlimited", "4096", "2048", "1024", "512"}) {
            const std::string command = underStackLimit(limit, tool);
            if (command.empty())
                continue;  // the limit cannot be raised so far here
            for (int run = 1; run <= 3; ++run) {
                SCOPED_TRACE(command + ", run " + std::to_string(run));
                const std::string diags = diagLines(diagnosticsOf(dir, command).out);
                if (first.empty()) {
                    first = diags;
                    EXPECT_EQ(std::count(diags.begin(), diags.end(), '\n'), 1) << diags;
                    EXPECT_NE(diags.find(" 5 21 "), std::string::npos) << diags;
                }
                EXPECT_EQ(diags, first);
            }
        }
    }
}

// A chain of operators is as long as the source makes it, with every
// operator's C++ grouped in its own parentheses, as in a short one.
TEST(BadInputs, LongChainsOfOperatorsCompile) {
    const struct {
        int terms;
        std::string op, cppOp;
    } cases[] = {{5000, "+", " + "}, {100000, "+", " + "}, {5000, "*", " * "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.terms) + " " + c.op);
        TempFolder dir;
        writeBytes(dir / "chain.e", programAround("1" + repeated(c.op + "1", c.terms - 1)));
        const Ran r = runIn(dir, QUVC_PATH " compile chain.e");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(diagLines(r.out), "");
        const std::string cpp = repeated("(", c.terms - 1) + "1" + repeated(c.cppOp + "1)", c.terms - 1);
        EXPECT_NE(readBytes(dir / "chain.cpp").find(" = " + cpp + ";"), std::string::npos);
        const std::string typeset = "1" + repeated(c.cppOp + "1", c.terms - 1);
        EXPECT_NE(readBytes(dir / "chainTypeSet.e").find(typeset), std::string::npos);
    }
}

std::string projectOf(const std::vector<std::string>& files) {
    std::string text = "[QuvBench]\nProject Name=p\nProject File Num=" + std::to_string(files.size()) + "\n";
    for (size_t i = 0; i < files.size(); ++i)
        text += "File " + std::to_string(i + 1) + "=" + files[i] + "\n";
    return text;
}

const char kSource[] = "%Prog p == [ ]\n[\n\t[\n\t\t%Stm [ LB = m => writeln(7); LB = e => $OLB = RETURN ]\n\t]\n].\n";

// An output that is a link to the job's own source or project file, or a
// source the project names (a typeset copy kept as a source, a source named
// as an object or as the program), is never written: the input keeps its
// bytes, and one file diagnostic names both. An output linked elsewhere is
// written through its link.
// quvdump translate writes its five outputs beside the source: one that is
// the source, by its name or as a link to it, stops it before it writes any.
TEST(BadInputs, QuvdumpNeverTranslatesOverItsSource) {
    const struct {
        const char* source;
        const char* output;  // linked to the source, or null: the source's own name is an output
        bool symbolic;
    } cases[] = {
        {"p.e", "p.cpp", true},       {"p.e", "pProto.hpp", true}, {"p.e", "pInner.hpp", false},
        {"p.e", "p.err", false},      {"p.e", "pTypeSet.e", true}, {"p.cpp", nullptr, false},
        {"pTypeSet.e", "pTypeSetTypeSet.e", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " with " + (c.output ? c.output : "its own name"));
        TempFolder dir;
        writeBytes(dir / c.source, kSource);
        if (c.output) {
            ASSERT_EQ(c.symbolic ? symlink(c.source, (dir / c.output).c_str())
                                 : link((dir / c.source).c_str(), (dir / c.output).c_str()),
                      0);
        }
        const std::string replaced = c.output ? c.output : c.source;
        const Ran r = runIn(dir, std::string(QUVDUMP_PATH) + " translate " + c.source);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "quvdump: the output file " + replaced + " would replace the source file " + c.source +
                             ": nothing is written\n");
        EXPECT_EQ(readBytes(dir / c.source), kSource);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), c.output ? 3 : 2);
    }
}

TEST(BadInputs, AnOutputNeverReplacesAnInput) {
    // The five outputs of the source, then the makefile, the object and the program.
    const char* const outputs[] = {"p.cpp", "pProto.hpp", "pInner.hpp", "p.err",
                                   "pTypeSet.e", "p.mak", "p.obj", "p.exe"};
    const char* const kinds[] = {"output file", "output file", "output file", "output file",
                                 "output file", "makefile", "object file", "program"};
    struct Case {
        std::string name, output, kind, input;
        bool symbolic;
    };
    std::vector<Case> cases;
    for (bool symbolic : {true, false})
        for (size_t i = 0; i < 8; ++i)
            cases.push_back({std::string(symbolic ? "symbolic " : "hard ") + outputs[i], outputs[i], kinds[i],
                             (i % 2 == 0) == symbolic ? "p.e" : "p.prj", symbolic});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        writeBytes(dir / "p.e", kSource);
        writeBytes(dir / "p.prj", projectOf({"p.e"}));
        const std::string before = readBytes(dir / c.input);
        ASSERT_EQ(c.symbolic ? symlink(c.input.c_str(), (dir / c.output).c_str())
                             : link((dir / c.input).c_str(), (dir / c.output).c_str()),
                  0);
        const Ran r = runIn(dir, QUVC_PATH " makefile p.prj");
        EXPECT_EQ(r.status, 1);
        const bool ofTheSource = c.kind == "output file";
        const std::string refused = ofTheSource           ? "no output file of p.e is written"
                                    : c.kind == "makefile" ? "it is not written"
                                                           : "no makefile is written";
        const std::string details = "the " + c.kind + " " + c.output + " would replace the " +
                                    (c.input == "p.e" ? "source file p.e: " : "project file p.prj: ") + refused;
        EXPECT_EQ(diagLines(r.out), "diag " + c.output + " 0:0 0 0 -\n") << r.out;
        EXPECT_NE(r.out.find("\n  " + details + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(readBytes(dir / c.input), before);
        EXPECT_EQ(std::filesystem::exists(dir / "p.cpp"), !ofTheSource || c.output == "p.cpp");
        EXPECT_EQ(readBytes(dir / "p.mak").empty(), c.output != "p.mak");
    }

    // Sources named as an object or as the program (or as the record the
    // tool chain keeps beside either), or linked to by another source's
    // object, by make and by build and run, which stop before make: every
    // source keeps its bytes.
    const std::string toolchain = "QuvMakePath='" QUV_TOOLCHAIN_DIR "' QUVINCLUDEPATH='" QUV_RUNTIME_DIR
                                  "' QUVLIBPATH='" QUV_TOOLCHAIN_DIR "' ";
    const std::string part = "%DProg q == [ ]\n[\n\t%Var [ used : Int ]\n].\n";
    const struct {
        const char* what;
        std::string project;
        std::vector<std::pair<std::string, std::string>> sources;  // name and text
        const char* link;  // an object linked to the second source, or null
        std::string diag;
    } named[] = {
        {"a source named as its own object", "t", {{"t.obj", kSource}}, nullptr,
         "diag t.obj 0:0 0 0 -\n  the object file t.obj would replace the source file t.obj: no makefile is written\n"},
        {"a source named as the program", "u", {{"u.exe", kSource}}, nullptr,
         "diag u.exe 0:0 0 0 -\n  the program u.exe would replace the source file u.exe: no makefile is written\n"},
        {"a source named as another source's object", "a", {{"a.e", kSource}, {"a.obj", part}}, nullptr,
         "diag a.obj 0:0 0 0 -\n  the object file a.obj would replace the source file a.obj: no makefile is written\n"},
        {"another source's object linked to a source", "a", {{"a.e", kSource}, {"b.e", part}}, "a.obj",
         "diag a.obj 0:0 0 0 -\n  the object file a.obj would replace the source file b.e: no makefile is written\n"},
        {"a source named as another source's object's record", "a", {{"a.e", kSource}, {"a.obj.record", part}},
         nullptr,
         "diag a.obj.record 0:0 0 0 -\n  the object's record a.obj.record would replace the source file "
         "a.obj.record: no makefile is written\n"},
        {"a source named as the program's record", "u", {{"u.exe.record", kSource}}, nullptr,
         "diag u.exe.record 0:0 0 0 -\n  the program's record u.exe.record would replace the source file "
         "u.exe.record: no makefile is written\n"},
    };
    for (const auto& c : named) {
        for (const char* verb : {"makefile", "build", "run"}) {
            SCOPED_TRACE(std::string(c.what) + " by " + verb);
            TempFolder dir;
            std::vector<std::string> names;
            for (const auto& source : c.sources) {
                writeBytes(dir / source.first, source.second);
                names.push_back(source.first);
            }
            if (c.link) {
                ASSERT_EQ(symlink(names[1].c_str(), (dir / c.link).c_str()), 0);
            }
            writeBytes(dir / (c.project + ".prj"), projectOf(names));
            const Ran r = runIn(dir, toolchain + QUVC_PATH " " + verb + " " + c.project + ".prj");
            EXPECT_EQ(r.status, 1);
            const size_t diag = r.out.find("diag ");
            EXPECT_EQ(diag == std::string::npos ? r.out : r.out.substr(diag), c.diag);
            for (const auto& source : c.sources)
                EXPECT_EQ(readBytes(dir / source.first), source.second) << source.first;
            EXPECT_FALSE(std::filesystem::exists(dir / (c.project + ".mak")));
        }
    }

    // The typeset copy of a.e is a source of the project, made already or not.
    for (bool made : {true, false}) {
        SCOPED_TRACE(made ? "a typeset copy kept as a source" : "a source named like a typeset copy");
        TempFolder dir;
        writeBytes(dir / "a.e", kSource);
        if (made)
            writeBytes(dir / "aTypeSet.e", kSource);
        writeBytes(dir / "a.prj", projectOf({"a.e", "aTypeSet.e"}));
        const Ran r = runIn(dir, QUVC_PATH " makefile a.prj");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("diag aTypeSet.e 0:0 0 0 -\n  the output file aTypeSet.e would replace the source file "
                             "aTypeSet.e: no output file of a.e is written\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(readBytes(dir / "aTypeSet.e"), made ? kSource : "");
        EXPECT_FALSE(std::filesystem::exists(dir / "a.cpp"));
        EXPECT_FALSE(std::filesystem::exists(dir / "a.mak"));
    }

    TempFolder dir;
    writeBytes(dir / "p.e", kSource);
    writeBytes(dir / "kept.e", "");
    ASSERT_EQ(symlink("kept.e", (dir / "pTypeSet.e").c_str()), 0);
    const Ran r = runIn(dir, QUVC_PATH " compile p.e");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "pTypeSet.e"));
    EXPECT_EQ(readBytes(dir / "kept.e").rfind("%Prog p", 0), 0u);
}

}  // namespace
