// For tests that run quvbench itself, as a user starts it: an X display of
// the test's own (Xvfb) with openbox on it, programs started in the
// background, and waits that poll for what the test expects (patience.hpp).
#pragma once
#include <string>

#include "tests/support/patience.hpp"
#include "tool_run.hpp"

#include <sys/types.h>
#include <unistd.h>

namespace ide::test {

// A program started in the background, ended with its process group when the object goes.
struct Started {
    pid_t pid = -1;
    // How it ended, as waitpid tells (valid once Ended said so).
    int status = 0;
    ~Started() { End(); }
    void End();
    // Whether it has ended by itself.
    bool Ended();
    // Waits for its end; false when it did not come within the test's patience.
    bool Ends();
};

// Starts `command` through the shell in a process group of its own, its
// standard output to `out` when given.
void Start(Started& started, const std::string& command, int out = -1);

bool Installed(const std::string& program);

using quv::test::Eventually;

// Xvfb of the given size with openbox on it, both ended when the object goes.
class OwnDisplay {
public:
    // Empty when the display and its window manager run; else why not. The
    // name stays empty where Xvfb itself did not start.
    std::string Open(int width, int height);
    // ":N".
    const std::string& Name() const { return name_; }
    // "DISPLAY=:N ", to put before a command.
    std::string Env() const { return "DISPLAY=" + name_ + " "; }
    // Waits until the window manager has handled every event that reached it
    // before (keys and clicks it takes for itself among them): it answers a
    // request for the frame extents of a window of the test's own, in turn.
    // False when no answer came.
    bool WindowManagerHandled();

private:
    std::string OpenOnce(int width, int height);

    // Declared in the order they start: the window manager ends before its
    // display, and its folder after it.
    TempFolder wmHome_{"quv-openbox-"};
    Started xvfb_;
    Started wm_;
    std::string name_;
};

// A number xwininfo prints after `label` for the window.
int WindowValue(const OwnDisplay& display, const std::string& window, const std::string& label);

} // namespace ide::test
