// quvbench started from shells with limits: a stack limit of 1 GiB under an
// address-space limit of 1 GiB, where no thread whose stack followed the
// stack limit fits (the IDE's own, the process runner's, the toolkit's), and
// no thread at all (quv_no_threads has the kernel refuse them, as a used-up
// process limit does); small stack limits, and address-space limits the IDE
// fits in. Under openbox on an X display of the test's own.
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/ide/ide_process.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ide::test;

using ShellLimits = IdeProcessTest;

// The project opened through the recent list, F5 builds and runs it: its
// program writes what it read beside it.
TEST_F(ShellLimits, UnderALargeStackLimitAndAnAddressSpaceLimitTheIdeBuildsAndRuns)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    rlimit stack{};
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < (1u << 30)))
        GTEST_SKIP() << "the stack limit cannot be raised to 1 GiB here";
    const std::string project = home / "project";
    fs::copy(QUV_TEST_DATA "/driver/beside", project);
    ASSERT_NO_FATAL_FAILURE(MakeRecent(project + "/sum.prj"));

    environment += "sh -c 'ulimit -s 1048576 && ulimit -v 1048576 && exec \"$0\" \"$@\"' ";
    const std::string frame = StartIde(project, "'" + project + "/sum.e'");
    ASSERT_FALSE(frame.empty()) << "the IDE did not show its frame alone";
    ASSERT_TRUE(OpenRecentProject(frame)) << "the project was not opened";
    ASSERT_TRUE(PressUntil("F5", [&] { return fs::exists(project + "/sum.exe"); })) << "F5 built no program";
    EXPECT_TRUE(ChildrenEnd()) << "the run did not end";
    EXPECT_EQ(readFile(project + "/sum.txt"), "sum 42\n");
    EXPECT_TRUE(Quit(frame)) << "quvbench did not end on Alt+F4";
}

// The toolkit cannot do without threads of its own: the IDE says so on the
// terminal and ends with status 1, not by the toolkit's signal.
TEST_F(ShellLimits, WithoutThreadsTheIdeSaysSoAndEnds)
{
    const RunResult probe = runCommand("'" NO_THREADS_PATH "' true");
    if (probe.status != 0)
        GTEST_SKIP() << "the system cannot be made to refuse threads here";
    const RunResult r = runCommand("env " + environment + "'" NO_THREADS_PATH "' '" QUVBENCH_PATH "' 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.rfind("quvbench: the system gives no thread to start with: ", 0), 0u) << r.out;
}

// A shell's limits the IDE runs under. (Those it does not fit in are told
// before the toolkit starts: error_log_test.cpp.)
struct Limits {
    const char* name;
    // For the shell, before it starts quvbench.
    const char* ulimit;
};

void PrintTo(const Limits& limits, std::ostream* out)
{
    *out << limits.name;
}

class SmallLimits : public IdeProcessTest, public testing::WithParamInterface<Limits> {};

TEST_P(SmallLimits, TheIdeShowsItsWindowAndItsMenus)
{
    const Limits& limits = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (std::string(limits.ulimit).find("v ") != std::string::npos)
        GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    environment += std::string("sh -c '") + limits.ulimit + " && exec \"$0\" \"$@\"' ";
    const std::string terminal = home / "terminal";
    fs::copy_file(QUV_EXAMPLES_DIR "/hello/hello.e", home / "hello.e");
    const std::string frame = StartIde(home.path, "hello.e", terminal);
    ASSERT_FALSE(frame.empty()) << "the IDE did not show its frame alone";
    // The windows take keys: a menu opens.
    bool menu = false;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        const std::optional<bool> shown = OpenFileMenu();
        ASSERT_TRUE(shown.has_value());
        menu = *shown;
    }
    EXPECT_TRUE(menu) << "the file menu did not open";
    Keep(SettledScreen(), std::string("shell_limits_") + limits.name);
    Xdotool("key Escape");
    ASSERT_TRUE(Quit(frame)) << "quvbench did not end on Alt+F4";
    EXPECT_TRUE(WIFEXITED(ide.status) && WEXITSTATUS(ide.status) == 0) << ide.status;
    EXPECT_EQ(readFile(terminal), "");
}

const Limits kLimits[] = {
    // The icons' loaders alone need more stack than these.
    {"stack_of_64_kib", "ulimit -s 64"},
    {"stack_of_96_kib", "ulimit -s 96"},
    {"address_space_of_512_mib", "ulimit -v 524288"},
    {"both", "ulimit -s 64 && ulimit -v 524288"},
    // The soft limit is raised as far as the IDE needs.
    {"soft_address_space_of_200_mib_under_a_hard_one_of_1_gib", "ulimit -Sv 204800 && ulimit -Hv 1048576"},
};

INSTANTIATE_TEST_SUITE_P(Shells, SmallLimits, testing::ValuesIn(kLimits),
                         [](const testing::TestParamInfo<Limits>& info) { return std::string(info.param.name); });

} // namespace
