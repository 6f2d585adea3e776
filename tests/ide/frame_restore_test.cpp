// quvbench started under a window manager that maximises the frame
// (openbox, on an X display of the test's own), then un-maximised by a
// double click on its title bar: the frame takes the rectangle kept for it
// (on an empty settings folder three quarters of the screen in its middle),
// decorations included, and keeps exactly that at exit. openbox draws no
// borders around a maximised frame, so the frame's borders come and go on
// the way. Where no such window manager can run, the test says so and skips.
#include <cstdio>
#include <ostream>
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
const ide::FrameRect kScreen{0, 0, kScreenWidth, kScreenHeight};

std::string Text(const ide::FrameRect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

// The frame's rectangle as the user sees it: the client window with the
// window manager's decorations around it.
ide::FrameRect ShownFrame(const OwnDisplay& own, const std::string& frame)
{
    int left = 0, right = 0, top = 0, bottom = 0;
    const std::string extents = runCommand(own.Env() + "xprop -id " + frame + " _NET_FRAME_EXTENTS 2>/dev/null").out;
    const size_t at = extents.find('=');
    if (at != std::string::npos)
        std::sscanf(extents.c_str() + at + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom);
    return {WindowValue(own, frame, "Absolute upper-left X:") - left,
            WindowValue(own, frame, "Absolute upper-left Y:") - top, WindowValue(own, frame, "Width:") + left + right,
            WindowValue(own, frame, "Height:") + top + bottom};
}

struct RestoreCase {
    const char* name;
    ide::FrameRect saved;  // in the settings before the start; none for an empty folder
};

// Named, so that the test's name stays the same from one run to the next.
void PrintTo(const RestoreCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrameRestore : public testing::TestWithParam<RestoreCase> {};

TEST_P(FrameRestore, UnMaximisedTheFrameShowsAndKeepsItsOwnRectangle)
{
    if (!Installed("openbox") || !Installed("Xvfb") || !Installed("xdotool") || !Installed("xwininfo") ||
        !Installed("xprop"))
        GTEST_SKIP() << "no window manager that maximises (openbox, with Xvfb, xdotool, xwininfo and xprop) is installed";
    const TempFolder home("quvbench-frame-restore-");
    OwnDisplay own;
    const std::string failed = own.Open(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(own.Name().empty()) << failed;
    if (!failed.empty())
        GTEST_SKIP() << failed;
    const std::string env = own.Env();

    const std::string settings = "XDG_CONFIG_HOME='" + home.path + "' QUVBENCH_REGISTRY='" + home.path + "/registry' ";
    ASSERT_EQ(runCommand(settings + "'" QUVREG_PATH "' '" QUVPAD_PATH "' >/dev/null 2>&1").status, 0);
    const std::string ini = home.path + "/QuvBench/QuvBench.ini";
    if (GetParam().saved.width > 0) {
        ASSERT_EQ(runCommand("mkdir -p '" + home.path + "/QuvBench'").status, 0);
        platform::PrivateProfileFile profile(ini);
        ASSERT_TRUE(ide::SaveFramePlacementChange(ide::FrameRect(), GetParam().saved, profile));
        ASSERT_TRUE(profile.save());
    }
    const ide::FrameRect expected = ide::RestoredFrameRect(GetParam().saved, kScreen);
    const std::string source = home / "start.e";
    ASSERT_EQ(runCommand("printf '%%Prog p;\\n' >'" + source + "'").status, 0);
    Started ide;
    Start(ide, "exec env " + env + settings + "'" QUVBENCH_PATH "' '" + source + "' >/dev/null 2>&1");

    std::string frame;
    const auto maximised = [&] {
        return runCommand(env + "xprop -id " + frame + " _NET_WM_STATE 2>/dev/null").out.find("MAXIMIZED_HORZ") !=
               std::string::npos;
    };
    ASSERT_TRUE(Eventually(
        [&] {
            std::istringstream(runCommand(env + "xdotool search --onlyvisible --name '^QuvBench$' 2>/dev/null").out) >>
                frame;
            return !frame.empty() && maximised();
        },
        std::chrono::milliseconds(100)))
        << "the frame did not show maximised";

    // A double click on the title bar, above the frame's client area. The
    // window manager tells a double click by the times of its two clicks; on
    // a busy machine they may come too far apart, and the click is made
    // again only where the window manager took the two as single clicks.
    const int titleY = WindowValue(own, frame, "Absolute upper-left Y:") / 2;
    for (int attempt = 0; attempt < 3 && maximised(); ++attempt) {
        runCommand(env + "xdotool mousemove " + std::to_string(kScreenWidth / 2) + " " + std::to_string(titleY) +
                   " sleep 0.5 click --repeat 2 --delay 150 1 >/dev/null 2>&1");
        ASSERT_TRUE(own.WindowManagerHandled()) << "the window manager did not answer";
    }
    ASSERT_FALSE(maximised()) << "the double click on the title bar did not restore the frame";
    // The window manager's borders are back around the frame, not added to it.
    EXPECT_TRUE(Eventually([&] { return ShownFrame(own, frame) == expected; }, std::chrono::milliseconds(100)))
        << "the frame shows " << Text(ShownFrame(own, frame)) << ", not " << Text(expected);

    // Closed as a user closes it: the rectangle kept is the one shown. Now and
    // then the window manager lets an Alt+F4 go by, the idle frame never
    // hearing of it: the user presses it again, on the frame made active,
    // where the IDE has not ended long after.
    bool ended = false;
    for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
        runCommand(env + "xdotool windowactivate --sync " + frame + " >/dev/null 2>&1");
        runCommand(env + "xdotool mousemove " + std::to_string(kScreenWidth / 2) + " " +
                   std::to_string(kScreenHeight / 2) + " click 1 key alt+F4 >/dev/null 2>&1");
        ended = ide.Ends();
    }
    ASSERT_TRUE(ended) << "quvbench did not end on Alt+F4";
    const ide::FrameRect kept = ide::LoadFramePlacement(platform::PrivateProfileFile(ini));
    EXPECT_EQ(kept, expected) << "kept " << Text(kept) << ", not " << Text(expected);
}

// The first start, and a start with a rectangle an earlier one kept.
const RestoreCase kCases[] = {
    {"EmptySettingsFolder", {}},
    {"KeptRectangle", {100, 90, 700, 520}},
};

INSTANTIATE_TEST_SUITE_P(, FrameRestore, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

} // namespace
