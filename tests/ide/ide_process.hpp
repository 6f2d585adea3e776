// quvbench as a user meets it: the program itself in a process of its own,
// started from a folder of the test's choice, under openbox on an X display
// of the test's own, with its settings under the test's folder, and driven by
// the keys xdotool presses. Where no such window manager can run, a test says
// so and skips.
#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "tests/ide/own_display.hpp"
#include "tool_run.hpp"

struct _XDisplay;

namespace ide::test {

class IdeProcessTest : public ::testing::Test {
protected:
    // A common screen size, small enough that the README shows its pictures near their own size.
    static const int kScreenWidth = 1024, kScreenHeight = 768;

    void SetUp() override;
    ~IdeProcessTest() override;

    // Starts quvbench in `folder` with `args` (quoted for the shell) and waits
    // until its frame shows alone (the splash gone: a key pressed while it is
    // up would end it and do nothing else). The frame's window, empty when it
    // did not show. What it writes on its terminal goes to `terminal`.
    std::string StartIde(const std::string& folder, const std::string& args,
                         const std::string& terminal = "/dev/null");
    bool Xdotool(const std::string& args);
    // The windows of the IDE that are shown.
    std::vector<std::string> ShownWindows();
    // The window that has the X server's input focus.
    std::string FocusedWindow();
    // Waits until the IDE has handled every X event that reached it before
    // (the keys and clicks pressed so far among them), through a ping of the
    // window manager's kind to its frame, which the toolkit answers from its
    // main loop once the events queued before it are dispatched; false when
    // no answer came. Through `window` where given, a window of the IDE's.
    bool Handled(const std::string& window = "");
    // Whether the IDE runs a job: a thread of its own besides the main one
    // and the one that runs the windows (the toolkit names its threads, the
    // IDE's bear the program's name), or a process (nmake, the compilers,
    // the program, the run's keeper).
    bool Busy();
    // Whether the IDE's job ends: its processes and the thread that runs them.
    bool ChildrenEnd();
    // Waits until a key pressed now reaches the frame and does what it says:
    // the frame is active with the input focus, every event before is
    // handled and no job runs (a key pressed while a job still ends does
    // nothing). False, after a failure that says what did not come, when it
    // was not so within the test's patience. The same for another window of
    // the IDE's (a dialog) where given.
    bool ReadyForKeys(const std::string& window = "");
    // The project as the recent list's first entry, as an earlier IDE left it.
    void MakeRecent(const std::string& projectFile);
    // Alt+F on the ready frame: whether the file menu came; nothing where
    // the IDE was not ready for the key or did not answer.
    std::optional<bool> OpenFileMenu();
    // 文件 → 打开工程... (the sixth item of the file menu while a document is
    // open), then the project's full name in the file dialog's location
    // field; false when no dialog came or it stayed.
    bool OpenProjectThroughDialog(const std::string& frame, const std::string& project);
    // 文件 → 最近打开的工程... (the last item of the file menu but one) → its
    // first entry; false when the menu did not come or stayed.
    bool OpenRecentProject(const std::string& frame);
    // Presses `key` on the ready frame until `done` holds once the job it
    // started has ended. The key is pressed again only where the IDE took it
    // while ready, ended what it started and shows no effect.
    template <typename F>
    bool PressUntil(const std::string& key, F done)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!ReadyForKeys())
                return false;
            if (done())
                return true;
            Xdotool("key " + key);
            if (!Handled())
                return false;
            if (!ChildrenEnd()) {
                ADD_FAILURE() << "the job " << key << " started did not end";
                return false;
            }
            if (done())
                return true;
        }
        return false;
    }
    // The screen once it has looked the same for about a second.
    wxImage SettledScreen();
    // Saves the screen as build/screenshots/<name>.png.
    void Keep(const wxImage& screen, const std::string& name);
    // What the X server's primary selection holds (the text selected last
    // on the display), empty when nothing is selected.
    std::string PrimarySelection();
    // Alt+F4 on the frame until the IDE ends; false when it did not.
    bool Quit(const std::string& frame);

    TempFolder home{"quvbench-"};
    OwnDisplay display;
    // The environment quvbench starts with, for the shell.
    std::string environment;
    Started ide;

private:
    // The IDE's frame, as StartIde found it.
    std::string frame_;
    // A connection of the test's own to the display, for the pings.
    _XDisplay* x_ = nullptr;
    long pings_ = 0;
    // Windows the window manager does not manage (menus, a completion's
    // list) that are mapped, and how often one came or went, as the events
    // that Handled reads tell.
    std::set<unsigned long> popups_;
    int popupChanges_ = 0;
};

} // namespace ide::test
