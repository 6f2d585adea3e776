#include "tests/ide/own_display.hpp"

#include <cstdlib>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tool_run.hpp"

namespace ide::test {

void Started::End()
{
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

bool Started::Ended()
{
    if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid)
        pid = -1;
    return pid <= 0;
}

bool Started::Ends()
{
    return Eventually([&] { return Ended(); });
}

void Start(Started& started, const std::string& command, int out)
{
    started.pid = ::fork();
    if (started.pid == 0) {
        ::setpgid(0, 0);
        if (out >= 0)
            ::dup2(out, 1);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

bool Installed(const std::string& program)
{
    return runCommand("command -v " + program + " >/dev/null 2>&1").status == 0;
}

// Now and then, with many servers starting at once, the window manager
// cannot open the display Xvfb said was ready; the two are started again, on
// the number Xvfb picks then.
std::string OwnDisplay::Open(int width, int height)
{
    std::string why;
    for (int attempt = 0; attempt < 3; ++attempt) {
        why = OpenOnce(width, height);
        if (why.empty() || name_.empty())
            return why;
        wm_.End();
        xvfb_.End();
    }
    return why;
}

std::string OwnDisplay::OpenOnce(int width, int height)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe for Xvfb";
    Start(xvfb_, "exec Xvfb -displayfd 1 -screen 0 " + std::to_string(width) + "x" + std::to_string(height) +
                     "x24 -nolisten tcp 2>'" + wmHome_.path + "/server said'",
          pipeFds[1]);
    ::close(pipeFds[1]);
    // Xvfb writes its display's number and a line end once it is ready.
    std::string number;
    for (char c = 0; number.size() < 8 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n';)
        number += c;
    ::close(pipeFds[0]);
    name_.clear();
    if (number.empty() || number[0] < '0' || number[0] > '9')
        return "Xvfb did not start";
    name_ = ":" + std::to_string(std::atoi(number.c_str()));

    // Its settings, caches and what it says are its own, not those of the
    // user that runs the tests nor of the window managers of the tests that
    // run beside it.
    const std::string xdg = "XDG_CONFIG_HOME='" + wmHome_.path + "' XDG_CACHE_HOME='" + wmHome_.path +
                            "' XDG_DATA_HOME='" + wmHome_.path + "' HOME='" + wmHome_.path + "' ";
    Start(wm_, "exec env " + Env() + xdg + "openbox >'" + wmHome_.path + "/said' 2>&1");
    // Up once it names its check window on the root; a window manager that
    // ended before that will not come.
    const auto up = [&] {
        return runCommand(Env() + "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").out.find("window id") !=
               std::string::npos;
    };
    if (!Eventually([&] { return wm_.Ended() || up(); }, std::chrono::milliseconds(100)) || !up())
        return "openbox did not start on " + name_ + ": " + readFile(wmHome_.path + "/said") +
               (xvfb_.Ended() ? "; Xvfb ended: " : "; Xvfb runs: ") + readFile(wmHome_.path + "/server said");
    return "";
}

bool OwnDisplay::WindowManagerHandled()
{
    Display* x = XOpenDisplay(name_.c_str());
    if (!x)
        return false;
    const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x, window, PropertyChangeMask);
    const Atom request = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False),
               extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x);
    const bool answered = Eventually(
        [&] {
            while (XPending(x)) {
                XNextEvent(x, &event);
                if (event.type == PropertyNotify && event.xproperty.atom == extents)
                    return true;
            }
            pollfd in = {ConnectionNumber(x), POLLIN, 0};
            ::poll(&in, 1, 20);
            return false;
        },
        std::chrono::milliseconds(0));
    XDestroyWindow(x, window);
    XCloseDisplay(x);
    return answered;
}

int WindowValue(const OwnDisplay& display, const std::string& window, const std::string& label)
{
    const std::string out = runCommand(display.Env() + "xwininfo -id " + window + " 2>/dev/null").out;
    const size_t at = out.find(label);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + label.size());
}

} // namespace ide::test
