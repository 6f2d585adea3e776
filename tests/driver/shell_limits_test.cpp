// quvc and quvdump started from shells with limits: a stack limit and an
// address-space limit under which a thread whose stack followed the stack
// limit would not fit, and no thread at all (quv_no_threads has the kernel
// refuse every new thread, as a used-up process limit does, also for root).
// Each tool does its work or says in one line why it cannot, and ends with an
// exit status, never by a signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "tool_run.hpp"

namespace {

namespace fs = std::filesystem;

struct Ran {
    std::string out;  // standard output and standard error
    int status;
};

Ran runIn(const TempFolder& dir, const std::string& command) {
    const RunResult r = runCommand("cd '" + dir.path + "' && (" + command + ") 2>&1");
    return {r.out, r.status};
}

bool endedByItself(int status) {
    return status >= 0 && status < 128;
}

class ShellLimits : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(QUV_EXAMPLES_DIR "/hello", dir.path, fs::copy_options::recursive);
        const std::string nested = std::string(3000, '(') + "1" + std::string(3000, ')');
        std::ofstream(dir / "deep.e") << "%Prog p == [ ]\n[\n\t%Var [ x : Int ]\n\t[\n\t\t%Stm [\n\t\t\tLB = s => $O x = "
                                      << nested << " ^ $OLB = RETURN\n\t\t]\n\t]\n].\n";
    }

    // `command` without threads; empty where the system cannot be made to
    // refuse them here.
    std::string withoutThreads(const std::string& command) {
        if (!refusalWorks) {
            const Ran probe = runIn(dir, NO_THREADS_PATH " true");
            refusalWorks = probe.status == 0 ? 1 : -1;
        }
        return refusalWorks > 0 ? NO_THREADS_PATH " " + command : std::string();
    }

    TempFolder dir{"quvlimits"};
    int refusalWorks = 0;
};

// A thread's default stack is as large as the stack limit: 1 GiB here, which
// the address space of 1 GiB or 512 MiB cannot hold beside the program. Every
// thread has a stack of its own size instead.
TEST_F(ShellLimits, ABigStackLimitUnderAnAddressSpaceLimitLeavesTheToolsWorking) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    for (const char* space : {"1048576", "524288"}) {
        const std::string command = underStackLimit("1048576", std::string("ulimit -v ") + space + " && " QUVC_PATH
                                                                                            " check hello.e");
        if (command.empty())
            GTEST_SKIP() << "the stack limit cannot be raised to 1 GiB here";
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(command + ", run " + std::to_string(run));
            const Ran r = runIn(dir, command);
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find("Syntax Checking Finished!, 0 errors found!"), std::string::npos) << r.out;
        }
    }
}

// Without threads the jobs that need none run on the main thread, whose stack
// is the limit's: an ordinary source still compiles under small limits, and
// one nested too deeply gets its one diagnostic. A build, whose make needs
// threads to be waited for and read, says so in one line and fails.
TEST_F(ShellLimits, WithoutThreadsTheToolsDoTheWorkOrSaySoInOneLine) {
    if (withoutThreads("true").empty())
        GTEST_SKIP() << "the system cannot be made to refuse threads here";
    for (const char* stack : {"8192", "256", "64"}) {
        // quvdump prints the diagnostics of a tree it could make, with status 0.
        const struct {
            const char* command;
            int diagnostics;
            int status;
        } cases[] = {
            {QUVC_PATH " check hello.e", 0, 0},
            {QUVC_PATH " compile hello.e", 0, 0},
            {QUVDUMP_PATH " parse hello.e", 0, 0},
            {QUVDUMP_PATH " translate hello.e", 0, 0},
            {QUVC_PATH " check deep.e", 1, 1},
            {QUVDUMP_PATH " tree deep.e", 1, 0},
        };
        for (const auto& c : cases) {
            const std::string command = underStackLimit(stack, withoutThreads(c.command));
            if (command.empty())
                continue;
            SCOPED_TRACE(command);
            const Ran r = runIn(dir, command);
            ASSERT_TRUE(endedByItself(r.status)) << r.out;
            EXPECT_EQ(r.status, c.status) << r.out;
            const std::string diags = diagLines(r.out);
            EXPECT_EQ(std::count(diags.begin(), diags.end(), '\n'), c.diagnostics) << r.out;
            if (c.diagnostics > 0) {
                EXPECT_NE(diags.find(" 5 21 "), std::string::npos) << diags;
            }
        }
    }
    EXPECT_TRUE(fs::exists(dir / "hello.cpp"));

    const Ran build = runIn(dir, "QuvMakePath='" QUV_TOOLCHAIN_DIR "' " + withoutThreads(QUVC_PATH " build hello.prj"));
    ASSERT_TRUE(endedByItself(build.status)) << build.out;
    EXPECT_EQ(build.status, 1) << build.out;
    EXPECT_NE(build.out.find("\nERROR! no thread to run " QUV_TOOLCHAIN_DIR "/nmake.exe with: "), std::string::npos)
        << build.out;
    // nmake never ran: no exit code of its own.
    EXPECT_NE(build.out.find("stage hello.mak: nmake did not start, errors found!\n"), std::string::npos) << build.out;
    EXPECT_EQ(build.out.find("exit code"), std::string::npos) << build.out;
    EXPECT_FALSE(fs::exists(dir / "hello.exe"));
}

// Memory that runs out under an address-space limit, wherever it runs out
// (the threads that parse ahead, the parse, the walk, the release of the
// tree, the files written), ends quvc and quvdump with their one line and the
// status 1, or the job is done: never an abort, on every run. The limits go
// from one under which the tools cannot start their job to one that holds it.
TEST_F(ShellLimits, MemoryThatRunsOutEndsTheToolsWithOneLineNeverASignal) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    ASSERT_EQ(runIn(dir, QUVGEN_PATH " valid 5000 > large.e").status, 0);
    const struct {
        const char* command;
        const char* line;
    } tools[] = {
        {QUVC_PATH " compile large.e", "quvc: memory ran out\n"},
        {QUVDUMP_PATH " translate large.e >/dev/null", "quvdump: translate stopped: memory ran out\n"},
        {QUVDUMP_PATH " tree large.e >/dev/null", "quvdump: tree stopped: memory ran out\n"},
    };
    int ranOut = 0, done = 0;
    for (const char* space : {"32768", "65536", "98304", "131072", "196608", "262144"}) {
        for (const auto& tool : tools) {
            const std::string command = std::string("ulimit -v ") + space + " && " + tool.command;
            // Five runs under 256 MiB, where a compile used to abort in most, two under the others.
            const int runs = std::string(space) == "262144" ? 5 : 2;
            for (int run = 1; run <= runs; ++run) {
                SCOPED_TRACE(command + ", run " + std::to_string(run));
                const Ran r = runIn(dir, command);
                ASSERT_TRUE(endedByItself(r.status)) << r.out.substr(r.out.size() - std::min<size_t>(r.out.size(), 2000));
                size_t lines = 0;
                for (size_t at = r.out.find(tool.line); at != std::string::npos; at = r.out.find(tool.line, at + 1))
                    ++lines;
                if (r.status == 0) {
                    EXPECT_EQ(lines, 0u);
                    ++done;
                } else {
                    EXPECT_EQ(r.status, 1);
                    EXPECT_EQ(lines, 1u) << r.out.substr(r.out.size() - std::min<size_t>(r.out.size(), 2000));
                    ++ranOut;
                }
                EXPECT_EQ(r.out.find("Fatal Exception"), std::string::npos);
                EXPECT_EQ(r.out.find("terminate called"), std::string::npos);
            }
        }
    }
    // Both ends were reached: the limits are no test where nothing ran out, or nothing could.
    EXPECT_GT(ranOut, 0);
    EXPECT_GT(done, 0);
}

}  // namespace
