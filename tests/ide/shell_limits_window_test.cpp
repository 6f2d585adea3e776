// quvbench started from shells with limits: a stack limit of 1 GiB under an
// address-space limit of 1 GiB, where no thread whose stack followed the
// stack limit fits (the IDE's own, the process runner's, the toolkit's), and
// no thread at all (quv_no_threads has the kernel refuse them, as a used-up
// process limit does). Under openbox on an X display of the test's own.
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ide/model/recent_list.hpp"
#include "platform/registry_file.hpp"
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
    platform::RegistryFile registry(home / "registry");
    ASSERT_TRUE(registry.Load());
    registry.SetValue(std::string(ide::kAppRegistryKey) + "\\Recent Project List", "Project1", project + "/sum.prj");
    ASSERT_TRUE(registry.Save());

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

} // namespace
