// quvbench as a user meets it: the program itself in a process of its own,
// started from a folder of the test's choice, under openbox on an X display
// of the test's own, with its settings under the test's folder, and driven by
// the keys xdotool presses. Where no such window manager can run, a test says
// so and skips.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "tests/ide/own_display.hpp"
#include "tool_run.hpp"

namespace ide::test {

class IdeProcessTest : public ::testing::Test {
protected:
    // A common screen size, small enough that the README shows its pictures near their own size.
    static const int kScreenWidth = 1024, kScreenHeight = 768;

    void SetUp() override;

    // Starts quvbench in `folder` with `args` (quoted for the shell) and waits
    // until its frame shows alone (the splash gone: a key pressed while it is
    // up would end it and do nothing else). The frame's window, empty when it
    // did not show. What it writes on its terminal goes to `terminal`.
    std::string StartIde(const std::string& folder, const std::string& args,
                         const std::string& terminal = "/dev/null");
    bool Xdotool(const std::string& args);
    // The windows of the IDE that are shown.
    std::vector<std::string> ShownWindows();
    // Whether the IDE runs a process (nmake, the compilers, the program, the run's keeper).
    bool RunsChildren();
    // Whether the IDE's processes end within a minute. Between make and the
    // program nothing may run for a moment: a run is over once nothing has
    // run for a while.
    bool ChildrenEnd();
    // 文件 → 打开工程... (the sixth item of the file menu while a document is
    // open), then the project's full name in the file dialog's location
    // field; false when no dialog came or it stayed.
    bool OpenProjectThroughDialog(const std::string& frame, const std::string& project);
    // 文件 → 最近打开的工程... (the last item of the file menu but one) → its
    // first entry; false when the menu did not come or stayed.
    bool OpenRecentProject(const std::string& frame);
    // Presses `key` until `done` holds: a key pressed while a job still ends,
    // or before the IDE has taken in what came before, does nothing.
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
};

} // namespace ide::test
