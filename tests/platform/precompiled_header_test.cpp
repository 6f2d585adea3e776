// cl.exe and the run-time header precompiled beside it: how a source's first
// include and the precompiled header's list of headers are read, and, with
// cl.exe in a folder of its own beside a precompiled header that defines a
// mark the plain header lacks, which compiles take it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/toolchain/precompiled_header.hpp"
#include "platform/toolchain/precompiled_maker.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "platform/toolchain/tool_steps.hpp"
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

// A make that failed is not tried again at every build: only once what it
// reads changed, or, where it failed for want of room, once the disk has room
// for a .gch more than it had then. The room of a disk others share comes and
// goes: a make that failed otherwise is not tried again for more room.
TEST(PrecompiledHeader, AFailedMakeIsTriedAgainOnlyWhenItsInputsOrTheRoomChanged) {
    TempFolder dir("quv_pch_");
    const unsigned long long room = toolchain::PrecompiledMaker::kRoomForAMake;
    const auto freeMiB = [&] {
        struct statvfs disk;
        return statvfs(dir.path.c_str(), &disk) == 0
                   ? static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize >> 20
                   : 0ULL;
    };
    if (freeMiB() < 16 * room)
        GTEST_SKIP() << "too little room on the disk to tell more room from less";
    // A g++ that tells its include folders as g++ does, then fails with `words`.
    const auto failingGxx = [&](const std::string& name, const std::string& words) {
        const std::string path = dir / name;
        std::ofstream(path) << "#!/bin/sh\nfor a; do [ \"$a\" = -E ] && exec '" QUV_GXX "' \"$@\"; done\n"
                            << "echo \"" << words << "\" >&2\nexit 1\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    };
    const struct {
        const char* name;
        std::string gxx;
        bool forWantOfRoom;
    } cases[] = {
        {"g++ tells no include folders", "/bin/false", false},
        {"a header not found", failingGxx("missing", "quv.hpp:1:10: fatal error: next.h: No such file or directory"),
         false},
        {"a full disk", failingGxx("full", "fatal error: cannot write PCH file: No space left on device"), true},
    };
    const std::vector<std::string> options = {"-std=gnu++17"};
    const std::string header = "#pragma once\n";
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir / ("pch" + std::to_string(n++));
        // Room others' files hold while the make fails, and let go of later.
        const std::string held = dir / "held";
        const int fd = open(held.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const bool holding = fallocate(fd, 0, 0, static_cast<off_t>(4 * room) << 20) == 0;
        close(fd);
        {
            toolchain::PrecompiledMaker maker(folder);
            ASSERT_TRUE(maker.lock(false));
            std::string error;
            const int output = toolchain::stepOutputFile();
            ASSERT_GE(output, 0);
            const pid_t pid = maker.start(c.gxx, header, options, output, error);
            int exitCode = 0;
            if (pid != 0)
                toolchain::awaitStep(pid, exitCode);
            EXPECT_FALSE(pid != 0 && maker.finish(exitCode, error));
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(maker.failedForWantOfRoom(), c.forWantOfRoom);
            close(output);
        }
        toolchain::PrecompiledMaker later(folder);
        EXPECT_TRUE(later.failedAlike(c.gxx, header, options));
        EXPECT_FALSE(later.failedAlike(c.gxx, header + "// changed\n", options));
        EXPECT_FALSE(later.failedAlike(c.gxx, header, {"-std=gnu++20"}));
        EXPECT_FALSE(later.failedAlike("/bin/true", header, options));

        // The disk has more room now: the held room let go, and a mark that
        // holds the MiB free when the make failed made to hold less.
        fs::remove(held);
        if (!holding && !c.forWantOfRoom)
            continue;  // a file system that sets no room aside: no more room to tell
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const std::size_t sum = std::string("quv.hpp.failed-").size(), free = name.find('-', sum);
            if (name.rfind("quv.hpp.failed-", 0) == 0 && free != std::string::npos)
                fs::rename(entry.path(), folder + "/" + name.substr(0, free) + "-" +
                                             std::to_string(freeMiB() - 3 * room));
        }
        EXPECT_EQ(later.failedAlike(c.gxx, header, options), !c.forWantOfRoom);
    }
}

class PrecompiledCompile : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tool("pch"));
        fs::copy_file(CL_PATH, tool("cl.exe"));
        fs::create_directories(dir / "own");
        write(dir / "own/own.h", "#define QUV_OWN_HEADER 1\n");
        makePrecompiled();
        fs::create_directories(dir / "runtime");
        write(dir / "runtime/quv.hpp", readFile(QUV_RUNTIME_DIR "/quv.hpp"));
        fs::create_directories(dir / "project");
    }

    // The real header's bytes (after `headerStart`) beside a .gch made from
    // them, a mark, and a header of the test's own, which it reads too; g++
    // searches the folders of `makeIncludes` first, as if they were its own.
    void makePrecompiled() {
        const std::string header = headerStart + readFile(QUV_RUNTIME_DIR "/quv.hpp");
        write(tool("pch/quv.hpp"), header);
        write(dir / "marked.hpp", "#define QUV_FROM_PRECOMPILED 1\n#include \"" + dir / "own/own.h" + "\"\n" + header);
        write(tool("pch/quv.hpp.options"), "-std=gnu++17\n-pthread\n-DWIN32\n-DNDEBUG\n-D_CONSOLE\n-D_MBCS\n");
        std::vector<std::string> options = toolchain::precompiledOptions();
        std::string folders;
        for (const std::string& folder : makeIncludes) {
            options.push_back("-I" + folder);
            folders += " '-I" + folder + "'";
        }
        // A header changed at the start of a make fails its seal: a tick of
        // the file clock between the two.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string error;
        ASSERT_TRUE(toolchain::writeSearchFolders(tool("pch"), QUV_GXX, options, error)) << error;
        const struct timespec started = toolchain::fileClockNow();
        const RunResult made = runCommand("'" QUV_GXX "' -std=gnu++17 -pthread -DWIN32 -DNDEBUG -D_CONSOLE -D_MBCS" +
                                          folders + " -x c++-header '" + dir / "marked.hpp" + "' -o '" +
                                          tool("pch/.quv.hpp.gch.part") + "' -MD -MF '" +
                                          tool("pch/.quv.hpp.d.part") + "' 2>&1");
        ASSERT_EQ(made.status, 0) << made.out;
        ASSERT_TRUE(toolchain::sealPrecompiledHeader(tool("pch"), started, error)) << error;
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
    std::string tool(const std::string& name) const { return dir / (tools + "/" + name); }

    // Whether the folder fits a compile of `source` with the makefile's
    // options, as made by the test or made again from the plain header.
    bool fits(const std::string& source) const {
        toolchain::PrecompiledHeader precompiled(tool("pch"), toolchain::precompiledOptions(), {dir / "runtime"});
        return !precompiled.forcedInclude(dir / ("project/" + source + ".cpp")).empty();
    }

    // The names in the folder of the precompiled header that a make left
    // half done.
    std::vector<std::string> unfinished() const {
        std::vector<std::string> names;
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(tool("pch"), none))
            if (entry.path().filename().string().find(".part") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }

    TempFolder dir{"quvpch"};
    std::string tools = "tools";
    std::string output;
    std::string headerStart;
    std::vector<std::string> makeIncludes;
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

// A header the .gch read changed, also where its size and times stay (a
// package update installs headers with the package's times; a copy put in
// place keeps them): the compile reads the plain header, and so does the
// next one, while the build that found it makes the precompiled header
// again, from the plain header, so that the one after takes it.
TEST_F(PrecompiledCompile, AChangedHeaderGetsThePlainHeaderAndIsPrecompiledAgain) {
    const std::string own = dir / "own/own.h";
    const auto keepTimes = [&](const std::function<void()>& change) {
        struct stat before;
        ASSERT_EQ(stat(own.c_str(), &before), 0);
        change();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, own.c_str(), times, 0), 0);
    };
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"its bytes, size and times kept", [&] { keepTimes([&] { write(own, "#define QUV_OWN_HEADER 2\n"); }); }},
        {"a copy of the same size and times in its place",
         [&] {
             keepTimes([&] {
                 write(dir / "own/new.h", "#define QUV_OWN_HEADER 3\n");
                 fs::rename(dir / "own/new.h", own);
             });
         }},
        {"only a newer time",
         [&] {
             const struct timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
             ASSERT_EQ(utimensat(AT_FDCWD, own.c_str(), now, 0), 0);
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (n > 0)
            makePrecompiled();
        const std::string name = "changed" + std::to_string(n++);
        writeSource(name + "a", kTaken);
        EXPECT_EQ(compile(name + "a"), 0) << output;
        c.change();
        for (const char* again : {"b", "c"}) {
            writeSource(name + again, kPlain);
            EXPECT_EQ(compile(name + again), 0) << output;
        }
        EXPECT_TRUE(fits(name + "c"));
    }
}

// A header installed later in a folder g++ searches before the one where
// the .gch found its namesake (/usr/local/include/bits/types.h after a make
// install, before /usr/include/x86_64-linux-gnu/bits/types.h; here folders
// of the test's that the .gch's make searched as its own): a compile reads
// it, as one without the .gch does, and fails on its #error. What stood
// ahead when the .gch was made (a header that g++ passed by, as an
// #include_next does) changes nothing. The make again, without the test's
// folders, fails: it says so once and is tried again only once a header it
// read changed.
TEST_F(PrecompiledCompile, AHeaderInstalledAheadOfOneThePrecompiledHeaderReadIsRead) {
    for (const char* folder : {"early", "late"})
        fs::create_directories(dir / folder);
    write(dir / "early/next.h", "#include_next <next.h>\n");
    write(dir / "late/next.h", "#define QUV_NEXT 1\n");
    write(dir / "late/own2.h", "#define QUV_OWN_TWO 1\n");
    headerStart = "#include <next.h>\n#include <own2.h>\n";
    makeIncludes = {dir / "early", dir / "late"};
    makePrecompiled();
    write(dir / "runtime/quv.hpp", headerStart + readFile(QUV_RUNTIME_DIR "/quv.hpp"));
    const std::string folders = "-I" + dir / "early" + " -I" + dir / "late";
    writeSource("before", kTaken);
    EXPECT_EQ(compile("before", folders), 0) << output;

    write(dir / "early/own2.h", "#error the header installed later\n");
    const std::string failed = "cl.exe: cannot make the precompiled header " + tool("pch") + "/quv.hpp.gch: ";
    const struct {
        const char* name;
        std::function<void()> change;
        bool madeAgain;
    } cases[] = {
        {"installed", [] {}, true},
        {"nothing changed", [] {}, false},
        {"a header it read changed", [&] { write(dir / "own/own.h", "#define QUV_OWN_HEADER 1\n"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        writeSource("after", kPlain);
        EXPECT_NE(compile("after", folders), 0) << output;
        EXPECT_NE(output.find("#error the header installed later"), std::string::npos) << output;
        EXPECT_EQ(output.find(failed) != std::string::npos, c.madeAgain) << output;
        EXPECT_NE(compile("after", folders + " /D OTHER"), 0) << output;
        EXPECT_NE(output.find("#error the header installed later"), std::string::npos) << output;
    }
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
        // Made again meanwhile, from the plain header.
        EXPECT_TRUE(fits(name));
        EXPECT_TRUE(unfinished().empty());
        fs::remove(tool("pch/quv.hpp.gch.checked"));
    }
}

}  // namespace

namespace {

// The tool chain's folder moved (or copied elsewhere, here under a name with
// a blank): its precompiled header, whose list names the old place of the
// copy, still fits; gone, it is made again by the compiles that find it
// missing, side by side, and taken by those after them.
TEST_F(PrecompiledCompile, AMovedToolChainKeepsItsPrecompiledHeaderAndAGoneOneIsMadeAgain) {
    fs::copy(dir / "tools", dir / "moved tools", fs::copy_options::recursive);
    fs::remove_all(dir / "tools");
    tools = "moved tools";
    writeSource("moved", kTaken);
    EXPECT_EQ(compile("moved"), 0) << output;

    fs::remove_all(tool("pch"));
    std::vector<std::thread> builds;
    std::vector<int> status(4);
    for (int i = 0; i < 4; ++i)
        writeSource("gone" + std::to_string(i), kPlain);
    for (int i = 0; i < 4; ++i)
        builds.emplace_back([&, i] {
            const RunResult r = runCommand("cd '" + dir / "project" + "' && '" + tool("cl.exe") + "' -I" +
                                           dir / "runtime" + " /D WIN32 /D NDEBUG /D _CONSOLE /D _MBCS /c gone" +
                                           std::to_string(i) + ".cpp 2>&1");
            status[i] = r.status;
        });
    for (std::thread& build : builds)
        build.join();
    EXPECT_EQ(status, std::vector<int>(4, 0));
    EXPECT_TRUE(fits("gone0"));
    EXPECT_TRUE(unfinished().empty());
}

// g++ reads the very .gch the check read, whatever is put in its place
// between the check and the compile: a copy of the header in a private
// folder, beside a link to the .gch the check holds open, which goes with
// the check.
TEST_F(PrecompiledCompile, TheCheckedPrecompiledHeaderIsTheOneTheCompilerReads) {
    writeSource("checked", kTaken);
    std::string folder;
    {
        toolchain::PrecompiledHeader precompiled(tool("pch"), toolchain::precompiledOptions(), {dir / "runtime"});
        const std::string include = precompiled.forcedInclude(dir / "project/checked.cpp");
        ASSERT_FALSE(include.empty());
        folder = precompiled.privateFolder();
        EXPECT_EQ(fs::path(include).parent_path().string(), folder);
        // A .gch cut short renamed into place: g++ stops at it, if it reads it.
        fs::copy_file(tool("pch/quv.hpp.gch"), dir / "cut.gch");
        fs::resize_file(dir / "cut.gch", 100);
        fs::rename(dir / "cut.gch", tool("pch/quv.hpp.gch"));
        const RunResult r = runCommand("cd '" + dir / "project" + "' && '" QUV_GXX "' -std=gnu++17 -pthread -c "
                                       "checked.cpp -o checked.obj -include '" + include + "' -I" + dir / "runtime" +
                                       " -DWIN32 -DNDEBUG -D_CONSOLE -D_MBCS 2>&1");
        EXPECT_EQ(r.status, 0) << r.out;
    }
    EXPECT_FALSE(fs::exists(folder));
}

// The processes whose command line names `text`.
std::vector<std::string> processesNaming(const std::string& text) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string line = readFile(entry.path() / "cmdline");
        std::replace(line.begin(), line.end(), '\0', ' ');
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

// A stop of cl.exe (the IDE's stop, Ctrl+C on quvc) at a spread of moments
// of its compile and of the make of the precompiled header beside it ends
// both: nothing of the make runs on or is left half done, and a later
// compile makes the header again.
TEST_F(PrecompiledCompile, AStopEndsTheMakeOfThePrecompiledHeaderWithTheCompile) {
    writeSource("stopped", kPlain);
    for (const int milliseconds : {0, 100, 300, 600, 900}) {
        SCOPED_TRACE(std::to_string(milliseconds) + " ms");
        fs::remove_all(tool("pch"));
        const pid_t cl = fork();
        if (cl == 0) {
            if (chdir((dir / "project").c_str()) == 0)
                execl(tool("cl.exe").c_str(), "cl.exe", ("-I" + dir / "runtime").c_str(), "/DWIN32", "/DNDEBUG",
                      "/D_CONSOLE", "/D_MBCS", "/c", "stopped.cpp", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        kill(cl, SIGTERM);
        waitpid(cl, nullptr, 0);
        EXPECT_TRUE(processesNaming(tool("pch")).empty());
        EXPECT_TRUE(unfinished().empty());
    }
    EXPECT_EQ(compile("stopped"), 0) << output;
    EXPECT_TRUE(fits("stopped"));
}

}  // namespace
