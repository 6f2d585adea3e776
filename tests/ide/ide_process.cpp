#include "tests/ide/ide_process.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include "ide/model/recent_list.hpp"
#include "platform/registry_file.hpp"
#include "screen_grab.hpp"
// After gtest and wx: X11 defines None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ide::test {

namespace fs = std::filesystem;

namespace {

// Errors of the requests made over the test's own connections.
int xErrors = 0;

} // namespace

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

IdeProcessTest::~IdeProcessTest()
{
    if (x_)
        XCloseDisplay(x_);
}

std::string IdeProcessTest::StartIde(const std::string& folder, const std::string& args, const std::string& terminal)
{
    Start(ide, "cd '" + folder + "' && exec env " + environment + "'" QUVBENCH_PATH "' " + args + " >'" + terminal +
                   "' 2>&1");
    std::string frame;
    Eventually(
        [&] {
            if (ide.Ended())
                return true;
            const std::vector<std::string> shown = ShownWindows();
            frame = shown.size() == 1 ? shown[0] : "";
            return !frame.empty() &&
                   runCommand(display.Env() + "xdotool getwindowname " + frame + " 2>/dev/null").out == "QuvBench\n";
        },
        std::chrono::milliseconds(100));
    frame_ = frame;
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

std::string IdeProcessTest::FocusedWindow()
{
    const RunResult focus = runCommand(display.Env() + "xdotool getwindowfocus 2>/dev/null");
    return focus.out.empty() ? "" : focus.out.substr(0, focus.out.size() - 1);
}

bool IdeProcessTest::Handled(const std::string& window)
{
    if (window.empty() && frame_.empty())
        return true;
    if (!x_) {
        x_ = XOpenDisplay(display.Name().c_str());
        if (!x_) {
            ADD_FAILURE() << "no connection to " << display.Name();
            return false;
        }
        // The answer goes to the root window, for those that listen to what
        // happens to its children.
        XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
        // A window that went meanwhile is an error of the request, not the
        // end of the test, which Xlib's own handler would make it.
        XSetErrorHandler([](Display*, XErrorEvent*) {
            ++xErrors;
            return 0;
        });
    }
    const Window frame = std::stoul(window.empty() ? frame_ : window);
    const Atom protocols = XInternAtom(x_, "WM_PROTOCOLS", False), ping = XInternAtom(x_, "_NET_WM_PING", False);
    // A stamp of the test's own, far from the server's times the window manager's pings carry.
    const long stamp = 0x7f000000 + ++pings_;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = frame;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(frame);
    const int errorsBefore = xErrors;
    XSendEvent(x_, frame, False, NoEventMask, &event);
    XSync(x_, False);
    if (xErrors != errorsBefore) {
        ADD_FAILURE() << "the IDE's window " << frame << " is gone";
        return false;
    }
    const bool answered = Eventually([&] {
        while (XPending(x_)) {
            XNextEvent(x_, &event);
            if (event.type == MapNotify && event.xmap.override_redirect && popups_.insert(event.xmap.window).second)
                ++popupChanges_;
            if (event.type == UnmapNotify && popups_.erase(event.xunmap.window))
                ++popupChanges_;
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                event.xclient.data.l[0] == static_cast<long>(ping) && event.xclient.data.l[1] == stamp)
                return true;
        }
        pollfd in = {ConnectionNumber(x_), POLLIN, 0};
        ::poll(&in, 1, 20);
        return false;
    }, std::chrono::milliseconds(0));
    EXPECT_TRUE(answered) << "the IDE did not answer a ping (it hangs, or it ended)";
    return answered;
}

bool IdeProcessTest::ReadyForKeys(const std::string& window)
{
    const std::string target = window.empty() ? frame_ : window;
    // The window manager makes the window active and gives it the focus;
    // asked again while it has not, as a dialog that just went may take the
    // focus along, and a dialog that just came may not get it.
    const bool focused = Eventually(
        [&] {
            if (ide.Ended() || FocusedWindow() == target)
                return true;
            Xdotool("windowactivate " + target);
            return false;
        },
        std::chrono::milliseconds(100));
    if (ide.Ended()) {
        ADD_FAILURE() << "the IDE ended";
        return false;
    }
    EXPECT_TRUE(focused) << "the IDE's window " << target << " did not get the focus";
    if (!focused || !Handled(target))
        return false;
    const bool idle = ChildrenEnd();
    EXPECT_TRUE(idle) << "the IDE's job did not end";
    return idle;
}

// A menu the window manager let go by is opened again. The menus and the
// dialog are windows of the IDE's besides its frame; the menus it shows and
// takes down itself, so their state is final once it has handled the keys.
bool IdeProcessTest::OpenProjectThroughDialog(const std::string& frame, const std::string& project)
{
    EXPECT_EQ(frame, frame_);
    std::string box;
    for (int attempt = 0; attempt < 3 && box.empty(); ++attempt) {
        const std::optional<bool> menu = OpenFileMenu();
        if (!menu)
            return false;
        if (!*menu)
            continue;
        Xdotool("key Down Down Down Down Down Return");
        // The dialog's loop answers once the menu's command has started it;
        // then the window manager shows it.
        if (!Handled())
            return false;
        Eventually(
            [&] {
                const std::vector<std::string> shown = ShownWindows();
                if (shown.size() == 2)
                    box = shown[0] == frame_ ? shown[1] : shown[0];
                return !box.empty();
            },
            std::chrono::milliseconds(100));
    }
    if (box.empty()) {
        ADD_FAILURE() << "the file dialog did not come";
        return false;
    }
    if (!ReadyForKeys(box))
        return false;
    Xdotool("key ctrl+l");
    Xdotool("type --delay 20 '" + project + "'");
    // The field's completion may take a Return for itself: its list is a
    // window of its own, which that Return takes down. Where none came or
    // went around the Return, the dialog took it and goes once it has
    // looked at the file.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Handled())
            return false;
        const int popupChanges = popupChanges_;
        Xdotool("key Return");
        if (!Handled())
            return false;
        if (popupChanges_ == popupChanges) {
            const bool gone = Eventually([&] { return ShownWindows().size() == 1; }, std::chrono::milliseconds(100));
            EXPECT_TRUE(gone) << "the file dialog took Return and stayed, the focus on " << FocusedWindow();
            return gone;
        }
        if (ShownWindows().size() == 1)
            return true;
    }
    ADD_FAILURE() << "the file dialog stayed";
    return false;
}

void IdeProcessTest::MakeRecent(const std::string& projectFile)
{
    platform::RegistryFile registry(home / "registry");
    ASSERT_TRUE(registry.Load());
    registry.SetValue(std::string(ide::kAppRegistryKey) + "\\Recent Project List", "Project1", projectFile);
    ASSERT_TRUE(registry.Save());
}

std::optional<bool> IdeProcessTest::OpenFileMenu()
{
    if (!ReadyForKeys())
        return std::nullopt;
    Xdotool("key alt+f");
    if (!Handled())
        return std::nullopt;
    return ShownWindows().size() == 2;
}

bool IdeProcessTest::OpenRecentProject(const std::string& frame)
{
    EXPECT_EQ(frame, frame_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<bool> menu = OpenFileMenu();
        if (!menu)
            return false;
        if (!*menu)
            continue;
        Xdotool("key End Up Right");
        if (!Handled())
            return false;
        if (ShownWindows().size() == 3) {
            Xdotool("key Return");
            return Handled() && ShownWindows().size() == 1;
        }
        Xdotool("key Escape Escape Escape");
    }
    return false;
}

bool IdeProcessTest::Busy()
{
    const fs::path process = "/proc/" + std::to_string(ide.pid);
    std::string name;
    std::getline(std::ifstream(process / "comm"), name);
    std::error_code error;
    int named = 0;
    for (const auto& task : fs::directory_iterator(process / "task", error)) {
        std::string child, thread;
        if (std::ifstream(task.path() / "children") >> child)
            return true;
        std::getline(std::ifstream(task.path() / "comm"), thread);
        named += task.path().filename() != process.filename() && thread == name;
    }
    // One of them runs the windows.
    return named > 1;
}

bool IdeProcessTest::ChildrenEnd()
{
    return Eventually([&] { return ide.Ended() || !Busy(); });
}

// The editor's caret blinks all the while; a row of text is far more pixels than a caret.
wxImage IdeProcessTest::SettledScreen()
{
    Handled();
    const wxRect all(0, 0, kScreenWidth, kScreenHeight);
    const int pixels = kScreenWidth * kScreenHeight;
    const int caretPixels = 200;
    wxImage last = quv::test::GrabScreen(all, display.Name().c_str());
    int alike = 0;
    Eventually(
        [&] {
            wxImage now = quv::test::GrabScreen(all, display.Name().c_str());
            int changed = 0;
            for (int p = 0; p < pixels && changed <= caretPixels; ++p)
                changed += !std::equal(now.GetData() + 3 * p, now.GetData() + 3 * p + 3, last.GetData() + 3 * p);
            alike = changed <= caretPixels ? alike + 1 : 0;
            last = now;
            return alike == 4;
        },
        std::chrono::milliseconds(250));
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
    // The keys that select come first.
    Handled();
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
    Eventually([&] {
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

// Now and then the window manager lets an Alt+F4 go by, the idle frame never
// hearing of it: the user presses it again, on the frame made active, once
// the IDE, still there and answering, shows its frame long after the first.
bool IdeProcessTest::Quit(const std::string& frame)
{
    EXPECT_EQ(frame, frame_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (ide.Ended())
            return true;
        if (!ReadyForKeys())
            return ide.Ended();
        Xdotool("key alt+F4");
        if (ide.Ends())
            return true;
    }
    return false;
}

} // namespace ide::test
