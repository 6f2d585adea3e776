// quvbench started without a variable of its tool chain, as a launcher or a
// shell of the user's own starts it: F5 on a project fails, and the make pane
// says which variable leads nowhere, below make's own words, as quvc prints
// it. quvbench itself under openbox on an X display of the test's own, driven
// by the keys a user presses; the pane's text is read back through its
// selection.
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/ide/ide_process.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ide::test;

struct Missing {
    const char* variable;  // left out of quvbench's environment
    const char* before;    // what the pane shows before the driver's line
    const char* line;      // the driver's line that names the variable
};

// Named, so that the test's name stays the same from one run to the next.
void PrintTo(const Missing& missing, std::ostream* out)
{
    *out << missing.variable;
}

class MakePane : public IdeProcessTest, public testing::WithParamInterface<Missing> {
protected:
    // What the make pane shows, through a click into it (the middle of the
    // output bar along the frame's foot) and Ctrl+A.
    std::string PaneText()
    {
        Xdotool("mousemove " + std::to_string(kScreenWidth / 2) + " " + std::to_string(kScreenHeight - 160) +
                " click 1");
        Xdotool("key ctrl+a");
        return PrimarySelection();
    }
};

TEST_P(MakePane, F5WithoutAVariableOfTheToolChainNamesItBelowMakesWords)
{
    const Missing& missing = GetParam();
    const std::string project = home / "project";
    fs::copy(QUV_TEST_DATA "/driver/beside", project);
    ASSERT_NO_FATAL_FAILURE(MakeRecent(project + "/sum.prj"));

    // Without the variable, whatever the test's own environment holds, and
    // with a search path that holds no nmake.
    const std::string name = missing.variable;
    const std::size_t at = environment.find(name + "='");
    ASSERT_NE(at, std::string::npos);
    environment.erase(at, environment.find("' ", at) + 2 - at);
    environment = "-u " + name + " PATH=/usr/bin:/bin " + environment;
    const std::string frame = StartIde(project, "'" + project + "/sum.e'");
    ASSERT_FALSE(frame.empty()) << "the IDE did not show its frame alone";
    ASSERT_TRUE(OpenRecentProject(frame)) << "the project was not opened";

    // The build writes the makefile before it starts nmake.
    ASSERT_TRUE(PressUntil("F5", [&] { return fs::exists(project + "/sum.mak"); })) << "F5 built nothing";
    const std::string line = std::string("ERROR! ") + missing.line + "\n";
    std::string pane;
    const auto endsWithLine = [&] {
        pane = PaneText();
        return pane.size() >= line.size() && pane.compare(pane.size() - line.size(), line.size(), line) == 0;
    };
    EXPECT_TRUE(Eventually(endsWithLine, std::chrono::milliseconds(100))) << pane;
    EXPECT_TRUE(ChildrenEnd()) << "the build did not end";
    const std::size_t before = pane.find(missing.before);
    EXPECT_NE(before, std::string::npos) << pane;
    EXPECT_LT(before, pane.rfind(line)) << pane;
    EXPECT_FALSE(fs::exists(project + "/sum.exe"));
    Keep(SettledScreen(), std::string("make_pane_without_") + missing.variable);
    EXPECT_TRUE(Quit(frame)) << "quvbench did not end on Alt+F4";
}

const Missing kMissing[] = {
    // nmake cannot start: the system's words say why first.
    {"QuvMakePath", "ERROR! No such file or directory\n", "QuvMakePath is not set, and no folder of PATH holds nmake"},
    {"QUVINCLUDEPATH", "cl.exe: option '-I' needs a value\n",
     "QUVINCLUDEPATH is not set: the build looks for quv.hpp in the folder it names"},
};

INSTANTIATE_TEST_SUITE_P(Variables, MakePane, testing::ValuesIn(kMissing),
                         [](const testing::TestParamInfo<Missing>& info) { return std::string(info.param.variable); });

} // namespace
