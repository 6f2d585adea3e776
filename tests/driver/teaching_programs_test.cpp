// The programs a newcomer learns from: every program of the language page and
// every example project that says what it prints, built with quvc and our tool
// chain and run in a folder of its own, print exactly that.
#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "job_recorder.hpp"
#include "markdown_page.hpp"

namespace {

namespace fs = std::filesystem;

// A source file as the page shows it: the name after its first keyword, and its text.
struct ShownFile {
    std::string name;
    std::string source;
};

ShownFile FileOf(const std::string& block, size_t nameAt) {
    return ShownFile{block.substr(nameAt, block.find_first_of(" =\n", nameAt) - nameAt), block};
}

// A program as the page shows it: its main file, the %DProg files of its
// project, what it is fed on standard input and what it prints.
struct ShownProgram {
    std::string name;
    std::string source;
    std::vector<ShownFile> others;
    std::string input;
    std::string output;
};

// Each block that starts with "%Prog" is a program, and each "%DProg" block
// right after it another file of its project; the block after those is what
// it prints, unless that one is marked "input": then the one after.
std::vector<ShownProgram> ShownPrograms(const MarkdownPage& page) {
    std::vector<ShownProgram> programs;
    const std::vector<std::string>& blocks = page.codeBlocks;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].rfind("%Prog ", 0) != 0)
            continue;
        ShownProgram program;
        const ShownFile main = FileOf(blocks[i], 6);
        program.name = main.name;
        program.source = main.source;
        size_t next = i + 1;
        for (; next < blocks.size() && blocks[next].rfind("%DProg ", 0) == 0; ++next)
            program.others.push_back(FileOf(blocks[next], 7));
        if (next < blocks.size() && page.codeBlockTags[next] == "input")
            program.input = blocks[next++];
        if (next < blocks.size())
            program.output = blocks[next];
        else
            program.output = "<no block after the program>";
        programs.push_back(program);
    }
    return programs;
}

struct ProgramRun {
    std::string out;
    std::string log;  // what quvc printed while it built
    int status;
};

// Builds the project NAME.prj of `folder` with quvc and runs NAME.exe there
// with input.txt (where there is one) on its standard input. A program that
// hangs is ended after two minutes rather than holding the tests.
ProgramRun BuildAndRun(const std::string& folder, const std::string& name) {
    const std::string in = "cd '" + folder + "' && ";
    const RunResult build = runCommand(in + "QuvMakePath='" QUV_TOOLCHAIN_DIR "' QUVINCLUDEPATH='" QUV_RUNTIME_DIR
                                            "' QUVLIBPATH='" QUV_TOOLCHAIN_DIR "' timeout 300 " QUVC_PATH " build " +
                                       name + ".prj 2>&1");
    if (build.status != 0)
        return ProgramRun{"", build.out, build.status};
    const std::string input = fs::exists(folder + "/input.txt") ? "input.txt" : "/dev/null";
    const RunResult run = runCommand(in + "timeout 120 ./" + name + ".exe <" + input + " 2>/dev/null");
    return ProgramRun{run.out, build.out, run.status};
}

void WriteProject(const std::string& folder, const std::string& name, const std::vector<std::string>& files) {
    std::string project = "[QuvBench]\nProject Name=" + name + "\nProject File Num=" + std::to_string(files.size()) + "\n";
    for (size_t i = 0; i < files.size(); ++i)
        project += "File " + std::to_string(i + 1) + "=" + files[i] + "\n";
    writeBytes(folder + "/" + name + ".prj", project);
}

TEST(LanguagePage, EveryProgramPrintsWhatThePageShows) {
    const std::vector<ShownProgram> programs = ShownPrograms(ReadMarkdown(readBytes(QUV_LANGUAGE_PAGE)));
    EXPECT_GE(programs.size(), 21u);
    std::set<std::string> names;
    for (const ShownProgram& program : programs) {
        SCOPED_TRACE(program.name);
        EXPECT_TRUE(names.insert(program.name).second) << "two programs of one name";
        TempFolder dir;
        std::vector<std::string> files{program.name + ".e"};
        writeBytes(dir / files[0], program.source);
        for (const ShownFile& other : program.others) {
            files.push_back(other.name + ".e");
            writeBytes(dir / files.back(), other.source);
        }
        WriteProject(dir.path, program.name, files);
        if (!program.input.empty())
            writeBytes(dir / "input.txt", program.input);
        const ProgramRun run = BuildAndRun(dir.path, program.name);
        EXPECT_EQ(run.status, 0) << run.log;
        EXPECT_EQ(run.out, program.output) << program.source;
    }
    // Together they teach what a newcomer needs first.
    for (const char* word : {"Record(", "%Alg", "%Stm", "%Pros", "%Proc", "%Iop/", "Asyn", "Fopen(", "Itoc(", "|| ["}) {
        EXPECT_TRUE(std::any_of(programs.begin(), programs.end(),
                                [word](const ShownProgram& p) { return p.source.find(word) != std::string::npos; }))
            << "no program of the page uses " << word;
    }
    EXPECT_TRUE(std::any_of(programs.begin(), programs.end(), [](const ShownProgram& p) { return !p.others.empty(); }))
        << "no program of the page is a project of several files";
}

// An Int divided by zero ends the program, as the page's numbers say: what
// it printed before stays, nothing after it runs, and the exit code is 136.
TEST(LanguagePage, AnIntDividedByZeroEndsTheProgram) {
    for (const char* division : {"a / z", "a Mod z", "m / n"}) {
        SCOPED_TRACE(division);
        TempFolder dir;
        writeBytes(dir / "divide.e", std::string(R"(%Prog divide == [ ]
[
    [
        %Loc [ a, z, m, n : Int ]
        %Stm [
            LB = a => $O a = 7 ^ $O z = 0 ^ $O m = -2147483648 ^ $O n = -1 ^ $OLB = NEXT;
            LB = b => Writeln("before");
            LB = c => Writeln()") + division + R"();
            LB = d => Writeln("after");
            LB = done => $OLB = RETURN
        ]
    ]
].
)");
        WriteProject(dir.path, "divide", {"divide.e"});
        const ProgramRun run = BuildAndRun(dir.path, "divide");
        EXPECT_EQ(run.out, "before\n") << run.log;
        EXPECT_EQ(run.status, 128 + SIGFPE);
    }
}

// A slip of the page's common mistakes: under its heading the wrong line,
// what quvc compile prints for it, then the right line; the text after the
// printed block says how many more diagnostics follow ("and four more").
struct ShownSlip {
    std::string heading;
    std::string wrong;
    std::string printed;
    std::string right;
    int more = 0;
};

int CountSaid(const std::string& text) {
    static const std::map<std::string, int> words{{"one", 1}, {"two", 2},   {"three", 3}, {"four", 4}, {"five", 5},
                                                  {"six", 6}, {"seven", 7}, {"eight", 8}, {"nine", 9}, {"ten", 10}};
    std::istringstream in(text);
    std::string previous, word, next;
    while (in >> next) {
        if (previous == "and" && next.rfind("more", 0) == 0 && words.count(word))
            return words.at(word);
        previous = word;
        word = next;
    }
    return 0;
}

std::vector<ShownSlip> ShownSlips(const MarkdownPage& page) {
    std::vector<MarkdownLine> headings;
    int end = std::numeric_limits<int>::max();
    bool inside = false;
    for (const MarkdownLine& line : page.textLines) {
        if (line.text == "## Common mistakes")
            inside = true;
        else if (inside && line.text.rfind("## ", 0) == 0)
            end = line.number, inside = false;
        else if (inside && line.text.rfind("### ", 0) == 0)
            headings.push_back(line);
    }
    std::vector<ShownSlip> slips;
    for (size_t h = 0; h < headings.size(); ++h) {
        const int from = headings[h].number;
        const int to = h + 1 < headings.size() ? headings[h + 1].number : end;
        std::vector<size_t> blocks;
        for (size_t b = 0; b < page.codeBlocks.size(); ++b)
            if (page.codeBlockLines[b] > from && page.codeBlockLines[b] < to)
                blocks.push_back(b);
        if (blocks.empty())
            continue;  // told in words alone
        ShownSlip slip;
        slip.heading = headings[h].text.substr(4);
        if (blocks.size() != 3) {
            ADD_FAILURE() << slip.heading << ": " << blocks.size() << " blocks, not a wrong line, a diagnostic and a right line";
            continue;
        }
        slip.wrong = page.codeBlocks[blocks[0]];
        slip.printed = page.codeBlocks[blocks[1]];
        slip.right = page.codeBlocks[blocks[2]];
        std::string said;
        for (const MarkdownLine& line : page.textLines)
            if (line.number > page.codeBlockLines[blocks[1]] && line.number < page.codeBlockLines[blocks[2]])
                said += line.text + " ";
        slip.more = CountSaid(said);
        slips.push_back(slip);
    }
    return slips;
}

// The programs the slips stand in, "@" the line of the slip.
const char kMainStm[] = R"(%Prog m == [ ]
[
    [
        %Loc [ x, k, n : Int; s : String ]
        %Stm [
            LB = a => $O x = 1 ^ $O s = "abc" ^ $OLB = NEXT;
@
            LB = done => $OLB = RETURN
        ]
    ]
].
)";

const char kMainAlg[] = R"(%Prog m == [ ]
[
    [
        %Loc [ x : Int ]
        %Alg [
            LB = a => $O x = 1 ^ $OLB = b;
@
            LB = c => Writeln(x);
            LB = done => $OLB = RETURN
        ]
    ]
].
)";

const char kControls[] = R"(%Prog m == [ ]
[
    %Pros [ p( ) == [ %Stm [ LB = a => $OLB = STOP ] ] ]
    [
        %Loc [ c, d : NM ]
        %Stm [
@
            LB = done => $OLB = RETURN
        ]
    ]
].
)";

const char kConstant[] = R"(%Prog m == [ ]
[
    %Glob [ Limit = 3 : Int ]
    [
        %Loc [ n : Int ]
        %Stm [
@
            LB = done => $OLB = RETURN
        ]
    ]
].
)";

const char kProcessAlg[] = R"(%Prog m == [ ]
[
    Syn
    %Pros [
        w(%Chn/ inq(s : NM, *) : Int) == [
            %Loc [ v : Int ]
            %Alg [
                LB = s => $O v = 0 ^ $OLB = a;
@
                LB = b => $OLB = STOP
            ]
        ]
    ]
    [
        %Stm [ LB = done => $OLB = RETURN ]
    ]
].
)";

const char kLoop[] = R"(%Prog m == [ ]
[
    [
        %Loc [ i : Int ]
        %Stm [
            LB = a => $O i = 0 ^ $OLB = NEXT;
            * [ LB = loop ^ i < 3 => ( $OLB = loop | $OLB = EXIT )
@
            LB = done => $OLB = RETURN
        ]
    ]
].
)";

const char kLastStatement[] = R"(%Prog m == [ ]
[
    [
        %Loc [ x : Int ]
        %Stm [
            LB = a => $O x = 1 ^ $OLB = NEXT;
@
        ]
    ]
].
)";

const char kDeclaration[] = R"(%Prog m == [ ]
[
    [
@
        %Stm [
            LB = done => $OLB = RETURN
        ]
    ]
].
)";

// What quvc compile prints for the program with `line` in place of its "@":
// the diagnostics, without the stage lines.
std::string Printed(const std::string& program, const std::string& line) {
    TempFolder dir;
    std::string source = program;
    source.replace(source.find("@\n"), 2, line);
    writeBytes(dir / "m.e", source);
    return withoutStageLines(runCommand("cd '" + dir.path + "' && " QUVC_PATH " compile m.e 2>/dev/null").out);
}

TEST(LanguagePage, EveryCommonMistakePrintsWhatThePageShows) {
    const std::map<std::string, const char*> programs{
        {"A call with $OLB", kMainStm},
        {"A value call without its ?", kMainStm},
        {"An equation without $O", kMainStm},
        {"An action without its $OLB", kMainAlg},
        {"A comparison beside $V or $C", kMainStm},
        {"A control set with =", kControls},
        {"A constant written", kConstant},
        {"A select of one alternative", kProcessAlg},
        {"A loop whose body ends with NEXT", kLoop},
        {"The wrong end", kLastStatement},
        {"A keyword as a name", kDeclaration},
    };
    const std::vector<ShownSlip> slips = ShownSlips(ReadMarkdown(readBytes(QUV_LANGUAGE_PAGE)));
    EXPECT_EQ(slips.size(), programs.size());
    for (const ShownSlip& slip : slips) {
        SCOPED_TRACE(slip.heading);
        const auto program = programs.find(slip.heading);
        if (program == programs.end()) {
            ADD_FAILURE() << "no program for this slip";
            continue;
        }
        const std::string wrong = Printed(program->second, slip.wrong);
        // The diagnostics shown whole, each with all its lines; then as many more as the page says.
        const auto count = [](const std::string& lines) { return std::count(lines.begin(), lines.end(), '\n'); };
        const long shown = count(diagLines(slip.printed));
        size_t cut = 0;
        for (long i = 0; i <= shown && cut != std::string::npos; ++i)
            cut = wrong.find("diag ", i == 0 ? 0 : cut + 1);
        EXPECT_EQ(wrong.substr(0, cut), slip.printed);
        EXPECT_EQ(count(diagLines(wrong)), shown + slip.more) << wrong;
        EXPECT_EQ(Printed(program->second, slip.right), "");
    }
}

// Each example that says what it prints, in a copy of its folder: its
// project is named after the folder, and every source starts with a comment
// that says what it shows.
TEST(ExampleProjects, EachPrintsItsExpectedOutput) {
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(QUV_EXAMPLES_DIR)) {
        const std::string name = entry.path().filename().string();
        if (!fs::exists(entry.path() / "expected.txt"))
            continue;
        SCOPED_TRACE(name);
        ++examples;
        TempFolder dir;
        fs::copy(entry.path(), dir.path, fs::copy_options::recursive);
        for (const auto& file : fs::directory_iterator(dir.path)) {
            if (file.path().extension() == ".e") {
                EXPECT_EQ(readBytes(file.path().string()).rfind("// ", 0), 0u) << file.path() << " has no header";
            }
        }
        const ProgramRun run = BuildAndRun(dir.path, name);
        EXPECT_EQ(run.status, 0) << run.log;
        EXPECT_EQ(run.out, readBytes(dir / "expected.txt"));
    }
    EXPECT_GE(examples, 6);
}

}  // namespace
