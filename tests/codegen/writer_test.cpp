/*
 * Tests how TopFragment writes a program into five files. The code, prototype and inner-type texts
 * each get a file, the .err file gets the records, and the typeset gets TypeSet.e. OutputFiles
 * derives the five names from a base path in a scratch folder, calls setProgram before writeFiles,
 * and masks the folder in read-back text so files can match golden copies. The tests cover golden
 * output, writing the same fragment again, each program kind's word, full replacement on rewrite,
 * and one file diagnostic per failed file.
 */
#include <gtest/gtest.h>

#include "fragment_support.hpp"
#include "test_support.hpp"

namespace {

// Indexes 0 to 4 name the code, prototype, inner-type, .err and typeset files, in the order
// writeFiles takes them.
const char* const suffixes[] = {".cpp", "Proto.hpp", "Inner.hpp", ".err", "TypeSet.e"};

struct OutputFiles {
    std::string dir;
    std::string base;
    std::string name(int i) const { return base + suffixes[i]; }
    // setProgram must come first so that writeFiles has the program's name, kind and texts to
    // write.
    void write(JobState& job, TopFragment& top, const std::string& program, int kind,
               const CodeFragment& main) const {
        top.setProgram(program, kind, main);
        top.writeFiles(job, {name(0), name(1), name(2), name(3), name(4)});
    }
    // The file's text with the folder written as @DIR@, as the golden files hold it.
    std::string read(int i) const {
        std::string text = readFile(name(i));
        // Each pass searches again from the start, so every occurrence of the folder is masked.
        for (size_t at; (at = text.find(dir)) != std::string::npos;)
            text.replace(at, dir.size(), "@DIR@");
        return text;
    }
};

OutputFiles outputsIn(const std::string& testName) {
    std::string dir = scratchDir(testName);
    // Every test's files share the base name demo inside that test's own scratch folder.
    return {dir, dir + "/demo"};
}

TEST(Writer, FilesMatchTheGoldenFiles) {
    DriverScope scope("demo.e");
    scope.driver.setWalkPosition(3, 7);
    scope.driver.setWalkRule("fieldDeclarationPart");
    // Two semantic records give the .err file something to hold.
    QUVException(scope.driver).makeSemantic(16);
    QUVException(scope.driver).makeSemantic(17);
    Filled<> main(Texts{"%Glob\n[\nk : Integer", "const int _k = 1;\nint main()\n{\n}\n", "typedef int inner;\n",
                        "void _proc_f_0 ( void *father );\n"});
    OutputFiles out = outputsIn("golden");
    TopFragment top;
    out.write(scope.driver, top, "demo", 0, main);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(suffixes[i]);
        EXPECT_EQ(out.read(i), readFile(std::string(QUV_GOLDEN_DIR) + "/demo" + suffixes[i]));
    }
    // The in-memory texts still carry the real folder, so they are compared with the unmasked
    // files.
    EXPECT_EQ(top.programKind, 0);
    EXPECT_EQ(top.getCode(), readFile(out.name(0)));
    EXPECT_EQ(top.getPrototypes(), readFile(out.name(1)));
    EXPECT_EQ(top.getInnerTypes(), readFile(out.name(2)));
    EXPECT_EQ(top.getTypeset(), readFile(out.name(4)));
}

// The file texts take the program's texts over: writing again, under other
// names, writes what a first write under those names does.
TEST(Writer, WritingAgainUnderOtherNamesWritesWhatAFirstWriteDoes) {
    DriverScope scope("demo.e");
    Filled<> main(Texts{"%Glob\n[\nk : Integer", "int main()\n{\n}\n", "typedef int inner;\n", "void f();\n"});
    OutputFiles first = outputsIn("again-first"), second = outputsIn("again-second"),
                fresh = outputsIn("again-fresh");
    TopFragment top;
    first.write(scope.driver, top, "demo", 1, main);
    // The same top is written again under the second names. The fresh output writes a new top
    // once, to give the reference texts.
    top.writeFiles(scope.driver, {second.name(0), second.name(1), second.name(2), second.name(3), second.name(4)});
    TopFragment other;
    fresh.write(scope.driver, other, "demo", 1, main);
    // Index 3, the .err file, is left out of the comparison.
    for (int i : {0, 1, 2, 4}) {
        SCOPED_TRACE(suffixes[i]);
        std::string expected = readFile(fresh.name(i)), got = readFile(second.name(i));
        for (std::string* text : {&expected, &got}) {
            // Each file names its own folder, so both folders are masked in both texts before
            // comparing.
            for (const std::string& dir : {fresh.dir, second.dir})
                for (size_t at; (at = text->find(dir)) != std::string::npos;)
                    text->replace(at, dir.size(), "@DIR@");
        }
        EXPECT_EQ(got, expected);
        // The first write's files stay whole: the typeset holds the source text and the other
        // files at least a newline.
        EXPECT_NE(readFile(first.name(i)).find(i == 4 ? "k : Integer" : "\n"), std::string::npos);
    }
    EXPECT_EQ(top.getCode(), readFile(second.name(0)));
    EXPECT_EQ(top.getTypeset(), readFile(second.name(4)));
}

TEST(Writer, EmptyMainStillGetsBannersAndIncludesAndEveryKindItsWord) {
    DriverScope scope;
    OutputFiles out = outputsIn("kinds");
    CodeFragment empty;
    struct Case {
        int kind;
        const char* word;
    } cases[] = {{0, "%Prog"}, {1, "%DProg"}, {2, "%MProg"}, {3, "error!"}};
    for (const Case& c : cases) {
        TopFragment top;
        out.write(scope.driver, top, "p", c.kind, empty);
        EXPECT_EQ(top.programKind, c.kind);
        // For an empty main, the typeset is the word, the name and " == [] ", followed by an empty
        // bracket block and a period.
        EXPECT_EQ(out.read(4), std::string(c.word) + " p == [] \n[\n\n]\n.");
    }
    // Only the last write is read here. Its .cpp file holds two banners and the include of the
    // inner-type header.
    EXPECT_EQ(out.read(0), "/*-----------------------Program p----------------------------*/\n"
                           "/*-------------------------- source file :@DIR@/demo.cpp----------------------------*/\n\n"
                           "#include \"@DIR@/demoInner.hpp\"\n\n");
    EXPECT_EQ(readFile(out.name(3)), "");
}

TEST(Writer, SecondWriteReplacesEveryFile) {
    DriverScope scope;
    OutputFiles out = outputsIn("rewrite");
    TopFragment first, second;
    // The first program's text is longer, so leftover bytes would show if a file were not fully
    // replaced.
    out.write(scope.driver, first, "p", 0, Filled<>("long text of the first program"));
    QUVException(scope.driver).makeSemantic(16);
    out.write(scope.driver, second, "p", 0, Filled<>("x"));
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(readFile(out.name(i)).find("first"), std::string::npos) << suffixes[i];
    // The record filed between the two writes makes the second .err file non-empty.
    EXPECT_NE(readFile(out.name(3)), "");
}

// A file that cannot be written is reported as a file diagnostic, one per
// file; the other files are written and the texts and kind are kept.
TEST(Writer, UnwritableFilesAreReported) {
    DriverScope scope("demo.e");
    OutputFiles out = outputsIn("unwritable");
    std::string missing = out.dir + "/no/such/folder/x";
    TopFragment top;
    Filled<> main("m");
    // "/dev/full" opens but refuses every write.
    top.setProgram("p", 2, main);
    // Files 0 and 3 lie in a missing folder and file 2 is /dev/full, so three writes fail and two
    // succeed.
    top.writeFiles(scope.driver, {missing + ".cpp", out.name(1), "/dev/full", missing + ".err", out.name(4)});
    ASSERT_EQ(scope.driver.records().size(), 3u);
    std::vector<std::string> failed;
    for (const QUVException& e : scope.driver.records()) {
        EXPECT_EQ(e.getKind(), QUVException::FileError);
        EXPECT_EQ(e.getRule(), "CodeFragment::writeFiles()");
        failed.push_back(e.getFileName());
    }
    EXPECT_EQ(failed, (std::vector<std::string>{missing + ".cpp", "/dev/full", missing + ".err"}));
    // The callback ran once per failed file.
    EXPECT_EQ(DriverScope::seen.size(), 3u);
    EXPECT_EQ(top.programKind, 2);
    // A failed file loses no text, because the code and inner columns stay in memory.
    EXPECT_NE(top.getCode().find("m1"), std::string::npos);
    EXPECT_NE(readFile(out.name(1)).find("m3"), std::string::npos);
    EXPECT_NE(top.getInnerTypes().find("m2"), std::string::npos);
    EXPECT_NE(readFile(out.name(4)).find("m0"), std::string::npos);
}

}  // namespace
