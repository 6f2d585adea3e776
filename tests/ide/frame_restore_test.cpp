// The first start of quvbench on an empty settings folder under a window
// manager that maximises the frame (openbox, on an X display of the test's
// own): un-maximised by a double click on its title bar, the frame takes
// three quarters of the screen in its middle, and that is the rectangle kept
// at exit. Where no such window manager can run, the test says so and skips.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ide/model/frame_placement.hpp"
#include "platform/private_profile.hpp"
#include "tests/ide/own_display.hpp"
#include "tool_run.hpp"

namespace {

using namespace ide::test;

const int kScreenWidth = 1280, kScreenHeight = 1024;

TEST(FrameRestore, TheFirstRestoreOnAnEmptySettingsFolderIsThreeQuartersOfTheScreenAndIsKept)
{
    if (!Installed("openbox") || !Installed("Xvfb") || !Installed("xdotool") || !Installed("xwininfo"))
        GTEST_SKIP() << "no window manager that maximises (openbox, with Xvfb, xdotool and xwininfo) is installed";
    const TempFolder home("quvbench-frame-restore-");
    OwnDisplay own;
    const std::string failed = own.Open(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(own.Name().empty()) << failed;
    if (!failed.empty())
        GTEST_SKIP() << failed;
    const std::string env = own.Env();

    const std::string settings = "XDG_CONFIG_HOME='" + home.path + "' QUVBENCH_REGISTRY='" + home.path + "/registry' ";
    ASSERT_EQ(runCommand(settings + "'" QUVREG_PATH "' '" QUVPAD_PATH "' >/dev/null 2>&1").status, 0);
    const std::string source = home / "start.e";
    ASSERT_EQ(runCommand("printf '%%Prog p;\\n' >'" + source + "'").status, 0);
    Started ide;
    Start(ide, "exec env " + env + settings + "'" QUVBENCH_PATH "' '" + source + "' >/dev/null 2>&1");

    std::string frame;
    const auto maximised = [&] {
        return runCommand(env + "xprop -id " + frame + " _NET_WM_STATE 2>/dev/null").out.find("MAXIMIZED_HORZ") !=
               std::string::npos;
    };
    ASSERT_TRUE(Within(300, [&] {
        std::istringstream(runCommand(env + "xdotool search --onlyvisible --name '^QuvBench$' 2>/dev/null").out) >>
            frame;
        return !frame.empty() && maximised();
    })) << "the frame did not show maximised";

    // A double click on the title bar, above the frame's client area.
    const int titleY = WindowValue(own, frame, "Absolute upper-left Y:") / 2;
    for (int attempt = 0; attempt < 3 && maximised(); ++attempt) {
        runCommand(env + "xdotool mousemove " + std::to_string(kScreenWidth / 2) + " " + std::to_string(titleY) +
                   " sleep 0.5 click --repeat 2 --delay 150 1 >/dev/null 2>&1");
        Within(20, [&] { return !maximised(); });
    }
    ASSERT_FALSE(maximised()) << "the double click on the title bar did not restore the frame";
    const ide::FrameRect fair = ide::RestoredFrameRect(ide::FrameRect(), {0, 0, kScreenWidth, kScreenHeight});
    // The client area is the frame less the window manager's borders and title.
    EXPECT_TRUE(Within(50, [&] {
        const int width = WindowValue(own, frame, "Width:");
        return width > fair.width - 40 && width <= fair.width;
    })) << WindowValue(own, frame, "Width:") << " wide, not " << fair.width;
    EXPECT_GT(WindowValue(own, frame, "Height:"), fair.height - 80);
    EXPECT_NEAR(WindowValue(own, frame, "Absolute upper-left X:"), fair.x, 20);

    // Closed as a user closes it: the rectangle kept is the one shown. Now and
    // then the window manager lets an Alt+F4 go by, the idle frame never
    // hearing of it: the user presses it again, on the frame made active.
    bool ended = false;
    for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
        if (attempt > 0)
            runCommand(env + "xdotool windowactivate --sync " + frame + " >/dev/null 2>&1");
        runCommand(env + "xdotool mousemove " + std::to_string(kScreenWidth / 2) + " " +
                   std::to_string(kScreenHeight / 2) + " click 1 sleep 0.3 key alt+F4 >/dev/null 2>&1");
        ended = ide.Ended(100);
    }
    ASSERT_TRUE(ended) << "quvbench did not end on Alt+F4";
    EXPECT_EQ(ide::LoadFramePlacement(platform::PrivateProfileFile(home.path + "/QuvBench/QuvBench.ini")), fair);
}

} // namespace
