// cl.exe and the run-time header precompiled beside it: how a source's first
// include and the precompiled header's list of headers are read, and, with
// cl.exe in a folder of its own beside a precompiled header that defines a
// mark the plain header lacks, which compiles take it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/toolchain/precompiled_header.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "tool_run.hpp"

namespace fs = std::filesystem;

namespace {

TEST(PrecompiledHeader, TheFirstIncludeIsFoundBehindBlanksAndCommentsOnly) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"#include \"a.hpp\"\n", "a.hpp"},
        {"/*---- banner ----*/\n/*-- file :/x/a.cpp --*/\n\n#include \"/x/aInner.hpp\"\n\nint x;", "/x/aInner.hpp"},
        {"  // a note\n\t/* two\nlines */ #  include\t\"b.hpp\"  // why\r\n", "b.hpp"},
        {"#include \"c.hpp\" /* note */\n", "c.hpp"},
        {"#include <iostream>\n", ""},
        {"int x;\n#include \"a.hpp\"\n", ""},
        {"#define X\n#include \"a.hpp\"\n", ""},
        {"#pragma once\n#include \"a.hpp\"\n", ""},
        {"/* never closed\n#include \"a.hpp\"\n", ""},
        {"// joined \\\n#include \"a.hpp\"\n", ""},
        {"#include \"a.hpp\" int x;\n", ""},
        {"#include \"\"\n", ""},
        {"#include \"a\\b.hpp\"\n", ""},
        {"#include \"a.hpp\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolchain::firstQuotedInclude(c.text), c.name) << c.text;
}

TEST(PrecompiledHeader, TheHeadersOfItsMakeRuleAreRead) {
    EXPECT_EQ(toolchain::ruleDependencies("/p/quv.hpp.gch: /p/quv.hpp \\\n /usr/a.h /usr/my\\ dir/b.h \\\n c$$.h\n"),
              (std::vector<std::string>{"/p/quv.hpp", "/usr/a.h", "/usr/my dir/b.h", "c$.h"}));
    EXPECT_TRUE(toolchain::ruleDependencies("").empty());
}

// The tool chain's own precompiled header is made with cl.exe's options and
// the macros of the driver's makefiles, so their compiles can take it.
TEST(PrecompiledHeader, TheToolChainsHeaderIsMadeWithTheMakefilesOptions) {
    const std::string pch = fs::path(CL_PATH).parent_path().string() + "/pch";
    EXPECT_EQ(readFile(pch + "/quv.hpp.options"), "-std=gnu++17\n-pthread\n-DWIN32\n-DNDEBUG\n-D_CONSOLE\n-D_MBCS\n");
    EXPECT_EQ(readFile(pch + "/quv.hpp"), readFile(QUV_RUNTIME_DIR "/quv.hpp"));
    EXPECT_TRUE(fs::exists(pch + "/quv.hpp.gch"));
}

class PrecompiledCompile : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tool("pch"));
        fs::copy_file(CL_PATH, tool("cl.exe"));
        // The real header's bytes beside a .gch made from them and a mark.
        const std::string header = readFile(QUV_RUNTIME_DIR "/quv.hpp");
        write(tool("pch/quv.hpp"), header);
        write(dir / "marked.hpp", "#define QUV_FROM_PRECOMPILED 1\n" + header);
        write(tool("pch/quv.hpp.options"), "-std=gnu++17\n-pthread\n-DWIN32\n-DNDEBUG\n-D_CONSOLE\n-D_MBCS\n");
        const RunResult made = runCommand("'" QUV_GXX "' -std=gnu++17 -pthread -DWIN32 -DNDEBUG -D_CONSOLE -D_MBCS "
                                          "-x c++-header '" + dir / "marked.hpp" + "' -o '" +
                                          tool("pch/.quv.hpp.gch.part") + "' -MD -MF '" + tool("pch/quv.hpp.d") +
                                          "' 2>&1");
        ASSERT_EQ(made.status, 0) << made.out;
        std::string error;
        ASSERT_TRUE(toolchain::sealPrecompiledHeader(tool("pch"), error)) << error;
        fs::create_directories(dir / "runtime");
        write(dir / "runtime/quv.hpp", header);
        fs::create_directories(dir / "project");
    }

    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // A source as the translation writes it: its inner-type header, which
    // includes its prototype header, which includes quv.hpp; then `check`.
    void writeSource(const std::string& name, const std::string& check, const std::string& before = "") {
        const std::string base = dir / ("project/" + name);
        write(base + ".cpp", "/*-- Program p --*/\n/*-- source file :" + base + ".cpp --*/\n\n" + before +
                                 "#include \"" + base + "Inner.hpp\"\n\n" + check);
        write(base + "Inner.hpp", "/*-- inner --*/\n#include \"" + base + "Proto.hpp\"\n\nvoid f();\n");
        write(base + "Proto.hpp", "/*-- prototypes --*/\n#include \"quv.hpp\"\n\nvoid g();\n");
    }

    // cl.exe's exit status for the source with the makefile's options and `more`.
    // `environment`: NAME=VALUE words for cl.exe's environment, which holds
    // no include folders of g++'s otherwise.
    int compile(const std::string& name, const std::string& more = "", const std::string& include = "",
                const std::string& environment = "") {
        const RunResult r = runCommand("cd '" + dir / "project" + "' && env -u CPATH -u CPLUS_INCLUDE_PATH " +
                                       "-u C_INCLUDE_PATH " + environment + " '" + tool("cl.exe") + "' -I" +
                                       (include.empty() ? dir / "runtime" : include) +
                                       " /nologo /MT /W3 /GX /D \"WIN32\" /D \"NDEBUG\" /D \"_CONSOLE\" /D \"_MBCS\" " +
                                       more + " /c " + name + ".cpp 2>&1");
        output = r.out;
        return r.status;
    }

    // cl.exe and its precompiled header in a folder of their own.
    std::string tool(const std::string& name) const { return dir / ("tools/" + name); }

    TempFolder dir{"quvpch"};
    std::string output;
};

const char kTaken[] = "#ifndef QUV_FROM_PRECOMPILED\n#error the plain header\n#endif\n";
const char kPlain[] = "#ifdef QUV_FROM_PRECOMPILED\n#error the precompiled header\n#endif\n";

TEST_F(PrecompiledCompile, ASourceThatLeadsToTheHeaderTakesItWhereItFits) {
    writeSource("taken", kTaken);
    EXPECT_EQ(compile("taken"), 0) << output;
    EXPECT_TRUE(fs::exists(dir / "project/taken.obj"));

    // Other macros, something before the include, another header where the
    // source would find it: the plain header.
    writeSource("macros", kPlain);
    EXPECT_EQ(compile("macros", "/D \"OTHER\""), 0) << output;
    writeSource("before", kPlain, "int before;\n");
    EXPECT_EQ(compile("before"), 0) << output;
    writeSource("own", kPlain);
    write(dir / "project/quv.hpp", readFile(QUV_RUNTIME_DIR "/quv.hpp") + "// a copy of the project's\n");
    EXPECT_EQ(compile("own"), 0) << output;
}

// g++ reads a header of the same name in an include folder in place of the
// system's, also in the folders of its environment (CPATH and
// CPLUS_INCLUDE_PATH, where an empty element is the current folder): the
// plain header then, as the compile reads it. A folder that only holds
// folders of the names the system's headers lie in, or of a header's own
// name, does not stand in the way, nor does C_INCLUDE_PATH, read for C only.
TEST_F(PrecompiledCompile, AnIncludeFolderThatHidesASystemHeaderGetsThePlainHeader) {
    const std::string header = readFile(QUV_RUNTIME_DIR "/quv.hpp");
    const std::string ownString = "#define QUV_OWN_STRING 1\n#include_next <string>\n";
    fs::create_directories(dir / "hiding");
    write(dir / "hiding/quv.hpp", header);
    write(dir / "hiding/string", ownString);
    for (const char* folder : {"lib", "include/c++/12", "usr/include/c++/12/bits", "gcc/x86_64-linux-gnu/12", "bits",
                               "string"})
        fs::create_directories(dir / "folders/" + folder);
    write(dir / "folders/quv.hpp", header);
    write(dir / "folders/bits/own.h", "");
    const struct {
        const char* name;
        std::string include;  // -I; empty: the run-time header's folder
        std::string environment;
        bool hidden;
    } cases[] = {
        {"an -I folder", dir / "hiding", "", true},
        {"CPATH", "", "CPATH='" + dir / "hiding" + "'", true},
        {"CPLUS_INCLUDE_PATH", "", "CPLUS_INCLUDE_PATH='/nowhere:" + dir / "hiding" + "'", true},
        {"the current folder, as an empty element of CPATH", "", "CPATH=:/nowhere", true},
        {"C_INCLUDE_PATH", "", "C_INCLUDE_PATH='" + dir / "hiding" + "'", false},
        {"folders named as the system's", dir / "folders", "", false},
        {"them through CPATH", "", "CPATH='" + dir / "folders" + "'", false},
    };
    const std::string mark = "QUV_OWN_STRING\n#error the system's string\n#endif\n";
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "hidden" + std::to_string(n++);
        if (c.environment == "CPATH=:/nowhere")
            write(dir / "project/string", ownString);
        writeSource(name, c.hidden ? std::string(kPlain) + "#ifndef " + mark
                                   : std::string(kTaken) + "#ifdef QUV_OWN_STRING\n#error the own string\n#endif\n");
        EXPECT_EQ(compile(name, "", c.include, c.environment), 0) << output;
        fs::remove(dir / "project/string");
    }
}

TEST_F(PrecompiledCompile, AHeaderNewerThanThePrecompiledOneGetsThePlainHeader) {
    const struct timespec old[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (tool("pch/quv.hpp.gch")).c_str(), old, 0), 0);
    writeSource("stale", kPlain);
    EXPECT_EQ(compile("stale"), 0) << output;
}

}  // namespace

namespace {

void changeByteAtHalf(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const off_t at = lseek(fd, 0, SEEK_END) / 2;
    char byte = 0;
    ASSERT_EQ(pread(fd, &byte, 1, at), 1);
    byte = static_cast<char>(~byte);
    ASSERT_EQ(pwrite(fd, &byte, 1, at), 1);
    close(fd);
}

// g++ stops with a fatal error at a precompiled header cut short (an
// interrupted copy or install, a full disk) rather than reading the plain
// header: every damage of the folder's files, also one made after a check
// stamped the .gch as whole, has cl.exe compile with the plain header.
TEST_F(PrecompiledCompile, ADamagedPrecompiledHeaderGetsThePlainHeader) {
    const std::string gch = tool("pch/quv.hpp.gch"), intact = dir / "intact.gch";
    fs::copy_file(gch, intact);
    const auto size = fs::file_size(gch);
    const struct {
        const char* name;
        bool checkedFirst;
        std::function<void()> damage;
    } cases[] = {
        {"cut to half", false, [&] { fs::resize_file(gch, size / 2); }},
        {"cut to 100 bytes", false, [&] { fs::resize_file(gch, 100); }},
        {"a byte changed", false, [&] { changeByteAtHalf(gch); }},
        {"its list of headers cut short", false, [&] { fs::resize_file(tool("pch/quv.hpp.d"), 200); }},
        {"its record gone", false, [&] { fs::remove(tool("pch/quv.hpp.record")); }},
        {"a byte changed after a check", true, [&] { changeByteAtHalf(gch); }},
    };
    const std::string record = readFile(tool("pch/quv.hpp.record")), rule = readFile(tool("pch/quv.hpp.d"));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(intact, gch, fs::copy_options::overwrite_existing);
        write(tool("pch/quv.hpp.record"), record);
        write(tool("pch/quv.hpp.d"), rule);
        if (c.checkedFirst) {
            // A check stamps only a .gch whose last change is two seconds past.
            struct stat st;
            ASSERT_EQ(stat(gch.c_str(), &st), 0);
            while (time(nullptr) <= st.st_ctim.tv_sec + 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            writeSource("taken" + std::to_string(n), kTaken);
            EXPECT_EQ(compile("taken" + std::to_string(n)), 0) << output;
            EXPECT_TRUE(fs::exists(tool("pch/quv.hpp.gch.checked")));
        }
        c.damage();
        const std::string name = "damaged" + std::to_string(n++);
        writeSource(name, kPlain);
        EXPECT_EQ(compile(name), 0) << output;
        fs::remove(tool("pch/quv.hpp.gch.checked"));
    }
}

}  // namespace
