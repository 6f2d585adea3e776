// The first program of the README as a newcomer meets it in the IDE: quvbench
// itself, under openbox on an X display of the test's own, opens the project
// through 文件 → 打开工程... and the file dialog, the source from the project
// tree, compiles the file and the project and runs the program, each through
// the keys a user presses. The screen after the project's compile and after
// the run is kept under the build's screenshots/, where scripts/screenshot
// takes the README's pictures from.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/ide/ide_process.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ide::test;

class FirstProgram : public IdeProcessTest {
protected:
    void SetUp() override
    {
        IdeProcessTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            fs::copy(QUV_EXAMPLES_DIR "/hello", home / "hello");
    }
};

TEST_F(FirstProgram, IsOpenedCompiledAndRunThroughTheKeysOfTheIde)
{
    const std::string folder = home / "hello";
    const std::string frame = StartIde(home.path, "'" + folder + "/hello.e'");
    ASSERT_FALSE(frame.empty()) << "the IDE did not show its frame alone";

    ASSERT_TRUE(OpenProjectThroughDialog(frame, folder + "/hello.prj")) << "文件 → 打开工程... opened no project";

    // The project tree has the focus, its name selected: the row below is the
    // source, which Return opens. Ctrl+F7 compiles the file open in the editor.
    ASSERT_TRUE(ReadyForKeys());
    Xdotool("key Down Return");
    const auto compiled = [&] { return fs::exists(folder + "/hello.cpp"); };
    ASSERT_TRUE(PressUntil("ctrl+F7", compiled)) << "Ctrl+F7 compiled no open file";

    // F7 compiles the project; its rows show in the compile pane.
    fs::remove(folder + "/hello.cpp");
    ASSERT_TRUE(PressUntil("F7", compiled)) << "F7 compiled no project";
    Keep(SettledScreen(), "first_program_compile");
    EXPECT_FALSE(fs::exists(folder + "/hello.mak"));

    // F5 builds the program and runs it; what it prints shows in the run pane.
    ASSERT_TRUE(PressUntil("F5", [&] { return fs::exists(folder + "/hello.exe"); })) << "F5 built no program";
    EXPECT_TRUE(ChildrenEnd()) << "the run did not end";
    EXPECT_TRUE(fs::exists(folder + "/hello.mak"));
    Keep(SettledScreen(), "first_program_run");

    // Nothing was edited: Alt+F4 ends the IDE at once.
    EXPECT_TRUE(Quit(frame)) << "quvbench did not end on Alt+F4";
}

} // namespace
