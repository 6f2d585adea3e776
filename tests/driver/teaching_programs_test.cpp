// The programs a newcomer learns from: every program of the language page and
// every example project that says what it prints, built with quvc and our tool
// chain and run in a folder of its own, print exactly that.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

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
                                            "' QUVLIBPATH='" QUV_TOOLCHAIN_DIR "' timeout 120 " QUVC_PATH " build " +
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
