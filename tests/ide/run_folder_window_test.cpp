// Where the IDE runs a project's program: in the project's folder, whatever
// folder quvbench was started in and however the project was opened. The
// program opens input.txt by that name, prints the sum of its two numbers and
// writes it to sum.txt; quvbench itself, started in an empty folder with the
// project's source on its command line, under openbox on an X display of the
// test's own, opens the project and runs the program through the keys a user
// presses. The run pane's text is read back through its selection.
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ide/model/recent_list.hpp"
#include "platform/registry_file.hpp"
#include "tests/ide/ide_process.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ide::test;

struct OpenWay {
    const char* name;
    // The source on the command line by its full name, else by a name relative to the start folder.
    bool fullName;
    // Through 文件 → 最近打开的工程..., else through 文件 → 打开工程... and its dialog.
    bool recent;
};

// Named, so that the test's name stays the same from one run to the next.
void PrintTo(const OpenWay& way, std::ostream* out)
{
    *out << way.name;
}

class RunFolder : public IdeProcessTest, public testing::WithParamInterface<OpenWay> {
protected:
    void SetUp() override
    {
        IdeProcessTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::copy(QUV_TEST_DATA "/driver/beside", project);
        fs::create_directory(start);
    }

    // The project as the recent list's first entry, as an earlier IDE left it.
    void MakeRecent(const std::string& projectFile)
    {
        platform::RegistryFile registry(home / "registry");
        ASSERT_TRUE(registry.Load());
        registry.SetValue(std::string(ide::kAppRegistryKey) + "\\Recent Project List", "Project1", projectFile);
        ASSERT_TRUE(registry.Save());
    }

    const std::string project = home / "project";
    const std::string start = home / "start";
};

TEST_P(RunFolder, TheProgramOpensAndWritesItsFilesBesideItsProject)
{
    const OpenWay& way = GetParam();
    const std::string projectFile = project + "/sum.prj";
    if (way.recent)
        MakeRecent(projectFile);
    const std::string source = way.fullName ? project + "/sum.e" : "../project/sum.e";
    const std::string frame = StartIde(start, "'" + source + "'");
    ASSERT_FALSE(frame.empty()) << "the IDE did not show its frame alone";
    ASSERT_TRUE(way.recent ? OpenRecentProject(frame) : OpenProjectThroughDialog(frame, projectFile))
        << "the project was not opened";

    // F5 builds the program and runs it; what it prints shows in the run pane.
    ASSERT_TRUE(PressUntil("F5", [&] { return fs::exists(project + "/sum.exe"); })) << "F5 built no program";
    EXPECT_TRUE(ChildrenEnd()) << "the run did not end";
    EXPECT_EQ(readFile(project + "/sum.txt"), "sum 42\n");
    EXPECT_EQ(readFile(project + "/input.txt"), "40 2\n");
    Keep(SettledScreen(), std::string("run_folder_") + way.name);
    // A click into the run pane, the middle of the output bar along the
    // frame's foot, and Ctrl+A select what it shows.
    Xdotool("mousemove " + std::to_string(kScreenWidth / 2) + " " + std::to_string(kScreenHeight - 160) + " click 1");
    Xdotool("key ctrl+a");
    EXPECT_EQ(PrimarySelection(), "sum 42\n");

    for (const auto& left : fs::directory_iterator(start))
        ADD_FAILURE() << "left in the folder quvbench started in: " << left.path();
    EXPECT_TRUE(Quit(frame)) << "quvbench did not end on Alt+F4";
}

const OpenWay kWays[] = {
    {"dialog", true, false},
    {"recent_list", false, true},
};

INSTANTIATE_TEST_SUITE_P(Ways, RunFolder, testing::ValuesIn(kWays),
                         [](const testing::TestParamInfo<OpenWay>& info) { return std::string(info.param.name); });

} // namespace
