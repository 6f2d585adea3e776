// The first program of the README as a newcomer meets it in the IDE: quvbench
// itself, under openbox on an X display of the test's own, opens the project
// through 文件 → 打开工程... and the file dialog, the source from the project
// tree, compiles the file and the project and runs the program, each through
// the keys a user presses. The screen after the project's compile and after
// the run is kept under the build's screenshots/, where scripts/screenshot
// takes the README's pictures from.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "screen_grab.hpp"
#include "tests/ide/own_display.hpp"
#include "tool_run.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ide::test;

// A common screen size, small enough that the README shows the picture near
// its own size.
const int kScreenWidth = 1024, kScreenHeight = 768;

class FirstProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Installed("openbox") || !Installed("Xvfb") || !Installed("xdotool"))
            GTEST_SKIP() << "no window manager (openbox, with Xvfb and xdotool) is installed";
        const std::string failed = display.Open(kScreenWidth, kScreenHeight);
        ASSERT_FALSE(display.Name().empty()) << failed;
        if (!failed.empty())
            GTEST_SKIP() << failed;
        fs::copy(QUV_EXAMPLES_DIR "/hello", home / "hello");
        // Everything the IDE and GTK keep (settings, recent files of the file
        // dialog) goes under the test's folder.
        environment = display.Env() + "HOME='" + home.path + "' XDG_CONFIG_HOME='" + home.path +
                      "/config' QUVBENCH_REGISTRY='" + home.path + "/registry' QuvMakePath='" QUV_TOOLCHAIN_DIR
                      "' QUVINCLUDEPATH='" QUV_RUNTIME_DIR "' QUVLIBPATH='" QUV_TOOLCHAIN_DIR "' ";
        ASSERT_EQ(runCommand(environment + "'" QUVREG_PATH "' '" QUVPAD_PATH "' >/dev/null 2>&1").status, 0);
    }

    bool Xdotool(const std::string& args)
    {
        return runCommand(display.Env() + "xdotool " + args + " >/dev/null 2>&1").status == 0;
    }

    // The windows of the IDE that are shown.
    std::vector<std::string> ShownWindows()
    {
        std::istringstream out(
            runCommand(display.Env() + "xdotool search --onlyvisible --pid " + std::to_string(ide.pid) + " 2>/dev/null")
                .out);
        std::vector<std::string> windows;
        for (std::string w; out >> w;)
            windows.push_back(w);
        return windows;
    }

    // The processes the IDE runs (nmake, the compilers, the program, the run's keeper).
    bool RunsChildren()
    {
        const fs::path tasks = "/proc/" + std::to_string(ide.pid) + "/task";
        std::error_code error;
        for (const auto& task : fs::directory_iterator(tasks, error)) {
            std::ifstream children(task.path() / "children");
            std::string child;
            if (children >> child)
                return true;
        }
        return false;
    }

    // The screen once it has looked the same for about a second: the panes
    // have taken in what they were sent. The editor's caret blinks all the
    // while; a row of text is far more pixels than a caret.
    wxImage SettledScreen()
    {
        const wxRect all(0, 0, kScreenWidth, kScreenHeight);
        const int pixels = kScreenWidth * kScreenHeight;
        const int caretPixels = 200;
        wxImage last = quv::test::GrabScreen(all, display.Name().c_str());
        int alike = 0;
        for (int round = 0; round < 100 && alike < 4; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            wxImage now = quv::test::GrabScreen(all, display.Name().c_str());
            int changed = 0;
            for (int p = 0; p < pixels && changed <= caretPixels; ++p)
                changed += !std::equal(now.GetData() + 3 * p, now.GetData() + 3 * p + 3, last.GetData() + 3 * p);
            alike = changed <= caretPixels ? alike + 1 : 0;
            last = now;
        }
        EXPECT_EQ(alike, 4) << "the screen did not settle";
        return last;
    }

    // Presses `key` until `done` holds: a compile key pressed while a job
    // still ends, or before the editor has its document, does nothing.
    template <typename F>
    bool PressUntil(const std::string& key, F done)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Xdotool("key " + key);
            if (Within(40, done))
                return true;
        }
        return false;
    }

    void Keep(const wxImage& screen, const std::string& name)
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        fs::create_directories(IDE_SCREENSHOT_DIR);
        const std::string path = IDE_SCREENSHOT_DIR "/" + name + ".png";
        EXPECT_TRUE(screen.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
    }

    TempFolder home{"hello-"};
    OwnDisplay display;
    std::string environment;
    Started ide;
};

TEST_F(FirstProgram, IsOpenedCompiledAndRunThroughTheKeysOfTheIde)
{
    const std::string folder = home / "hello";
    Start(ide, "exec env " + environment + "'" QUVBENCH_PATH "' '" + folder + "/hello.e' >/dev/null 2>&1");
    std::string frame;
    // The splash goes by itself; a key pressed while it is up would end it and do nothing else.
    ASSERT_TRUE(Within(300, [&] {
        const std::vector<std::string> shown = ShownWindows();
        frame = shown.size() == 1 ? shown[0] : "";
        return !frame.empty() &&
               runCommand(display.Env() + "xdotool getwindowname " + frame + " 2>/dev/null").out == "QuvBench\n";
    })) << "the IDE did not show its frame alone";

    // 文件 → 打开工程..., the sixth item of the file menu, then the project's
    // full name in the file dialog's location field. A menu the window manager
    // let go by is opened again.
    bool dialog = false;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        Xdotool("windowactivate --sync " + frame);
        Xdotool("key --delay 100 alt+f Down Down Down Down Down Return");
        dialog = Within(50, [&] { return ShownWindows().size() == 2; });
        if (!dialog)
            Xdotool("key Escape Escape");
    }
    ASSERT_TRUE(dialog) << "文件 → 打开工程... showed no dialog";
    Xdotool("key --delay 100 ctrl+l");
    Xdotool("type --delay 20 '" + folder + "/hello.prj'");
    Xdotool("key Return");
    ASSERT_TRUE(Within(100, [&] { return ShownWindows().size() == 1; })) << "the file dialog stayed";

    // The project tree has the focus, its name selected: the row below is the
    // source, which Return opens. Ctrl+F7 compiles the file open in the editor.
    Xdotool("key --delay 100 Down Return");
    const auto compiled = [&] { return fs::exists(folder + "/hello.cpp"); };
    ASSERT_TRUE(PressUntil("ctrl+F7", compiled)) << "Ctrl+F7 compiled no open file";

    // F7 compiles the project; its rows show in the compile pane.
    fs::remove(folder + "/hello.cpp");
    ASSERT_TRUE(PressUntil("F7", compiled)) << "F7 compiled no project";
    Keep(SettledScreen(), "first_program_compile");
    EXPECT_FALSE(fs::exists(folder + "/hello.mak"));

    // F5 builds the program and runs it; what it prints shows in the run pane.
    Xdotool("key F5");
    ASSERT_TRUE(Within(900, [&] { return fs::exists(folder + "/hello.exe"); })) << "F5 built no program";
    // Between make and the program nothing may run for a moment: the run is
    // over once nothing has run for a while.
    EXPECT_TRUE(Within(600, [&] {
        for (int quiet = 0; quiet < 5; ++quiet, ::usleep(100000))
            if (RunsChildren())
                return false;
        return true;
    })) << "the run did not end";
    EXPECT_TRUE(fs::exists(folder + "/hello.mak"));
    Keep(SettledScreen(), "first_program_run");

    // Nothing was edited: Alt+F4 ends the IDE at once.
    bool ended = false;
    for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
        Xdotool("windowactivate --sync " + frame);
        Xdotool("key alt+F4");
        ended = ide.Ended(100);
    }
    EXPECT_TRUE(ended) << "quvbench did not end on Alt+F4";
}

} // namespace
