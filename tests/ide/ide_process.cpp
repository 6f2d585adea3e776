#include "tests/ide/ide_process.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "screen_grab.hpp"
// After gtest and wx: X11 defines None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ide::test {

namespace fs = std::filesystem;

void IdeProcessTest::SetUp()
{
    if (!Installed("openbox") || !Installed("Xvfb") || !Installed("xdotool"))
        GTEST_SKIP() << "no window manager (openbox, with Xvfb and xdotool) is installed";
    const std::string failed = display.Open(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(display.Name().empty()) << failed;
    if (!failed.empty())
        GTEST_SKIP() << failed;
    // Everything the IDE and GTK keep (settings, recent files of the file
    // dialog) goes under the test's folder.
    environment = display.Env() + "HOME='" + home.path + "' XDG_CONFIG_HOME='" + home.path +
                  "/config' QUVBENCH_REGISTRY='" + home.path + "/registry' QuvMakePath='" QUV_TOOLCHAIN_DIR
                  "' QUVINCLUDEPATH='" QUV_RUNTIME_DIR "' QUVLIBPATH='" QUV_TOOLCHAIN_DIR "' ";
    ASSERT_EQ(runCommand(environment + "'" QUVREG_PATH "' '" QUVPAD_PATH "' >/dev/null 2>&1").status, 0);
}

std::string IdeProcessTest::StartIde(const std::string& folder, const std::string& args, const std::string& terminal)
{
    Start(ide, "cd '" + folder + "' && exec env " + environment + "'" QUVBENCH_PATH "' " + args + " >'" + terminal +
                   "' 2>&1");
    std::string frame;
    Within(300, [&] {
        const std::vector<std::string> shown = ShownWindows();
        frame = shown.size() == 1 ? shown[0] : "";
        return !frame.empty() &&
               runCommand(display.Env() + "xdotool getwindowname " + frame + " 2>/dev/null").out == "QuvBench\n";
    });
    return frame;
}

bool IdeProcessTest::Xdotool(const std::string& args)
{
    return runCommand(display.Env() + "xdotool " + args + " >/dev/null 2>&1").status == 0;
}

std::vector<std::string> IdeProcessTest::ShownWindows()
{
    std::istringstream out(
        runCommand(display.Env() + "xdotool search --onlyvisible --pid " + std::to_string(ide.pid) + " 2>/dev/null")
            .out);
    std::vector<std::string> windows;
    for (std::string w; out >> w;)
        windows.push_back(w);
    return windows;
}

// A menu the window manager let go by is opened again.
bool IdeProcessTest::OpenProjectThroughDialog(const std::string& frame, const std::string& project)
{
    bool dialog = false;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        Xdotool("windowactivate --sync " + frame);
        Xdotool("key --delay 100 alt+f Down Down Down Down Down Return");
        dialog = Within(50, [&] { return ShownWindows().size() == 2; });
        if (!dialog)
            Xdotool("key Escape Escape");
    }
    if (!dialog)
        return false;
    Xdotool("key --delay 100 ctrl+l");
    Xdotool("type --delay 20 '" + project + "'");
    // The field's completion may take the first Return for itself.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Xdotool("key Return");
        if (Within(50, [&] { return ShownWindows().size() == 1; }))
            return true;
    }
    return false;
}

// The menu and its sub-menu are windows of the IDE's besides its frame.
bool IdeProcessTest::OpenRecentProject(const std::string& frame)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        Xdotool("windowactivate --sync " + frame);
        Xdotool("key --delay 150 alt+f End Up Right");
        if (Within(50, [&] { return ShownWindows().size() == 3; })) {
            Xdotool("key Return");
            return Within(50, [&] { return ShownWindows().size() == 1; });
        }
        Xdotool("key Escape Escape Escape");
    }
    return false;
}

bool IdeProcessTest::RunsChildren()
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

bool IdeProcessTest::ChildrenEnd()
{
    return Within(600, [&] {
        for (int quiet = 0; quiet < 5; ++quiet, ::usleep(100000))
            if (RunsChildren())
                return false;
        return true;
    });
}

// The editor's caret blinks all the while; a row of text is far more pixels than a caret.
wxImage IdeProcessTest::SettledScreen()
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

void IdeProcessTest::Keep(const wxImage& screen, const std::string& name)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    fs::create_directories(IDE_SCREENSHOT_DIR);
    const std::string path = IDE_SCREENSHOT_DIR "/" + name + ".png";
    EXPECT_TRUE(screen.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
}

// Asks the selection's owner for its text as UTF-8 into a property of a
// window of our own, and reads it from there once the owner says it is in.
std::string IdeProcessTest::PrimarySelection()
{
    Display* x = XOpenDisplay(display.Name().c_str());
    if (!x) {
        ADD_FAILURE() << "no connection to " << display.Name();
        return "";
    }
    const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom property = XInternAtom(x, "QUV_TEST_SELECTION", False);
    XConvertSelection(x, XA_PRIMARY, utf8, property, window, CurrentTime);
    XFlush(x);
    std::string text;
    bool answered = false;
    Within(100, [&] {
        XEvent event;
        while (!answered && XCheckTypedWindowEvent(x, window, SelectionNotify, &event)) {
            answered = true;
            if (event.xselection.property == None)
                break;
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(x, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                                   &after, &data) == Success &&
                data)
                text.assign(reinterpret_cast<char*>(data), count);
            if (data)
                XFree(data);
        }
        return answered;
    });
    EXPECT_TRUE(answered) << "the selection's owner did not answer";
    XDestroyWindow(x, window);
    XCloseDisplay(x);
    return text;
}

bool IdeProcessTest::Quit(const std::string& frame)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        Xdotool("windowactivate --sync " + frame);
        Xdotool("key alt+F4");
        if (ide.Ended(100))
            return true;
    }
    return false;
}

} // namespace ide::test
