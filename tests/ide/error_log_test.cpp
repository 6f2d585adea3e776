// quvbench started from a terminal: what it writes to standard error goes to
// quvbench.log in its settings folder, and the terminal sees only a line of
// its own when the window system cannot be started, or when an address-space
// limit leaves it too little room, which it tells before the window system
// starts. The log keeps earlier runs' lines and stays bounded.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tool_run.hpp"

namespace {

namespace fs = std::filesystem;

// Starts `count` quvbench at once without a display, on the settings folder
// under `home`, and waits for them.
void StartWithoutDisplay(const fs::path& home, int count)
{
    std::string command;
    for (int i = 0; i < count; ++i)
        command += "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + home.string() + "' QUVBENCH_REGISTRY='" +
                   (home / "registry").string() + "' '" + QUVBENCH_PATH + "' 2>/dev/null & ";
    runCommand(command + "wait");
}

long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(QuvBenchErrorLog, WithoutADisplayTheTerminalGetsOneLineAndTheLogTheRest)
{
    const fs::path home = fs::temp_directory_path() / ("quvbench-log-test-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const std::string terminal = (home / "terminal").string();
    const std::string log = (home / "QuvBench" / "quvbench.log").string();
    const RunResult run = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + home.string() +
                                     "' QUVBENCH_REGISTRY='" + (home / "registry").string() + "' '" +
                                     QUVBENCH_PATH + "' 2>'" + terminal + "'");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile(terminal), "quvbench: the window system could not be started; see " + log + "\n");
    // The toolkit said why, into the log.
    EXPECT_NE(readFile(log), "");
    fs::remove_all(home);
}

// A shell's address-space limits, and the line quvbench starts them with.
struct AddressSpace {
    const char* name;
    const char* ulimit;
    const char* line;
    int status;
};

void PrintTo(const AddressSpace& limits, std::ostream* out)
{
    *out << limits.name;
}

class QuvBenchUnderLimits : public testing::TestWithParam<AddressSpace> {};

TEST_P(QuvBenchUnderLimits, TheTerminalGetsOneLineNamingTheLimitThatIsTooSmall)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    const fs::path home = fs::temp_directory_path() / ("quvbench-limits-test-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const std::string terminal = (home / "terminal").string();
    const std::string log = (home / "QuvBench" / "quvbench.log").string();
    const RunResult run = runCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='") + home.string() +
                                     "' QUVBENCH_REGISTRY='" + (home / "registry").string() + "' sh -c '" +
                                     GetParam().ulimit + " && exec \"$0\"' '" + QUVBENCH_PATH + "' 2>'" + terminal +
                                     "'");
    EXPECT_EQ(run.status, GetParam().status);
    const std::string said = readFile(terminal);
    EXPECT_EQ(said.rfind(GetParam().line, 0), 0u) << said;
    EXPECT_EQ(Lines(said), 1) << said;
    fs::remove_all(home);
}

const AddressSpace kAddressSpaces[] = {
    {"too_small", "ulimit -v 204800", "quvbench: the address-space limit (ulimit -v 204800) is below the ", 1},
    {"soft_one_under_a_hard_one_too_small", "ulimit -Sv 102400 && ulimit -Hv 204800",
     "quvbench: the address-space limit (ulimit -v 204800) is below the ", 1},
    // Raised as far as quvbench needs, the limit lets it go on, to the window system.
    {"soft_one_too_small_under_a_hard_one_large_enough", "ulimit -Sv 102400 && ulimit -Hv 1048576",
     "quvbench: the window system could not be started; see ", 255},
};

INSTANTIATE_TEST_SUITE_P(Shells, QuvBenchUnderLimits, testing::ValuesIn(kAddressSpaces),
                         [](const testing::TestParamInfo<AddressSpace>& info) { return std::string(info.param.name); });

// What a start writes stays through the next starts; a log past 1 MiB is
// moved aside whole at a start, also when two IDEs start at once.
TEST(QuvBenchErrorLog, EarlierLinesStayAndTheLogStaysBounded)
{
    const fs::path home = fs::temp_directory_path() / ("quvbench-log-keep-" + std::to_string(::getpid()));
    const std::string log = (home / "QuvBench" / "quvbench.log").string();
    fs::remove_all(home);
    fs::create_directories(home / "QuvBench");
    StartWithoutDisplay(home, 1);
    const long oneStart = Lines(readFile(log));
    ASSERT_GT(oneStart, 0);
    const std::string full = std::string(1 << 20, 'x') + "\n";
    const struct {
        std::string before;
        int starts;
        std::string movedAside, kept;
    } rows[] = {{"earlier\n", 1, "older\n", "earlier\n"}, {full, 2, full, ""}};
    for (const auto& r : rows) {
        std::ofstream(log, std::ios::binary) << r.before;
        std::ofstream(log + ".1", std::ios::binary) << "older\n";
        StartWithoutDisplay(home, r.starts);
        const std::string after = readFile(log);
        EXPECT_EQ(readFile(log + ".1"), r.movedAside);
        EXPECT_EQ(after.substr(0, r.kept.size()), r.kept);
        EXPECT_EQ(Lines(after), Lines(r.kept) + r.starts * oneStart);
    }
    fs::remove_all(home);
}

} // namespace

