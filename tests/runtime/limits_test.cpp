// A program built with our tool chain, whose processes need the stack the
// main block has (tests/data/runtime/limits.e), run from shells with limits:
// a stack limit of 1 GiB under an address-space limit of 1 GiB, which threads
// whose stacks followed the stack limit do not fit in; an unlimited stack
// limit, under which the C library gives a thread 2 MiB; the common 8 MiB; a
// small one, below what a process gets; and no thread at all (quv_no_threads). The program prints what it must, or says
// in one line which process it could not start and why, keeping what it
// printed before; it ends with an exit status of its own, never by a signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tool_run.hpp"

namespace {

const char kPrinted[] = "starting\n1275 + 3775 = 5050\n100001 deep\n";

struct Ran {
    std::string out;
    std::string err;
    int status;
};

class ProcessLimits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempFolder>("quvlimits");
        std::filesystem::copy_file(QUV_TEST_DATA "/runtime/limits.e", *dir / "limits.e");
        std::ofstream(*dir / "limits.prj") << "[QuvBench]\nProject Name=limits\nProject File Num=1\nFile 1=limits.e\n";
        build = runCommand("cd '" + dir->path + "' && QuvMakePath='" QUV_TOOLCHAIN_DIR "' QUVINCLUDEPATH='" QUV_RUNTIME_DIR
                           "' QUVLIBPATH='" QUV_TOOLCHAIN_DIR "' " QUVC_PATH " build limits.prj 2>&1");
    }
    static void TearDownTestSuite() { dir.reset(); }

    void SetUp() override { ASSERT_EQ(build.status, 0) << build.out; }

    // Runs the program as `command` names it (after the limits it sets).
    static Ran run(const std::string& command) {
        const RunResult r = runCommand("cd '" + dir->path + "' && (" + command + ") 2>limits.err");
        return {r.out, readFile(*dir / "limits.err"), r.status};
    }

    static std::unique_ptr<TempFolder> dir;
    static RunResult build;
};

std::unique_ptr<TempFolder> ProcessLimits::dir;
RunResult ProcessLimits::build;

TEST_F(ProcessLimits, ProcessesRunAsTheMainBlockWouldUnderStackAndAddressSpaceLimits) {
    const struct {
        const char* stack;
        const char* addressSpace;  // null: as it is
        int runs;
    } cases[] = {
        {"1048576", "1048576", 5},
        {"1048576", "524288", 2},
        {"unlimited", nullptr, 2},
        {"unlimited", "1048576", 2},
        {"8192", nullptr, 1},
        {"256", nullptr, 1},
    };
    int ran = 0;
    for (const auto& c : cases) {
        const std::string command = underStackLimit(
            c.stack, (c.addressSpace ? std::string("ulimit -v ") + c.addressSpace + " && " : std::string()) +
                         "./limits.exe");
        if (command.empty())
            continue;
        ++ran;
        for (int i = 1; i <= c.runs; ++i) {
            SCOPED_TRACE(command + ", run " + std::to_string(i));
            const Ran r = run(command);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, kPrinted);
            EXPECT_EQ(r.err, "");
        }
    }
    if (ran < static_cast<int>(std::size(cases)))
        GTEST_SKIP() << "the hard stack limit here lets a shell raise its limit to only some of the sizes";
}

TEST_F(ProcessLimits, WithoutThreadsTheProgramSaysWhichProcessCouldNotStart) {
    const std::string command = withoutThreads("./limits.exe");
    if (command.empty())
        GTEST_SKIP() << "the system cannot be made to refuse threads here";
    const Ran r = run(command);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "starting\n");
    EXPECT_EQ(r.err, "quv: error: no thread to start process a with: Resource temporarily unavailable\n");
}

}  // namespace
