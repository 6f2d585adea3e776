// Where the IDE runs a project's program: in the project's folder, whatever
// folder quvbench was started in and however the project was opened. The
// program opens input.txt by that name, prints the sum of its two numbers and
// writes it to sum.txt; quvbench itself, started in an empty folder with the
// project's source on its command line, under openbox on an X display of the
// test's own, opens the project and runs the program through the keys a user
// presses. The run pane's text is read back through its selection. F5 again
// on the unchanged project runs the program without making anything again.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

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

// F5 again on a project where nothing changed: the program runs again after
// only the checks, with no file of the build made or written again, though
// the IDE's compile jobs share one session (the processes' generated names
// are numbered within each job).
class RunAgain : public IdeProcessTest {};

const char kTally[] = R"(%Prog tally == [ ]
[
    Syn
    %Pros [
        writer(%Inp/ n : Int) == [
            %Loc [ g : Stream ]
            %Alg [
                LB = a => Fopen(g, "tally.txt");
                LB = b => Fwriteln(g, "tally ", n);
                LB = c => Fclose(g);
                LB = d => $OLB = STOP
            ]
        ];
        teller(%Inp/ n : Int) == [
            %Alg [
                LB = a => Writeln("teller ", n);
                LB = b => $OLB = STOP
            ]
        ]
    ]
    [
        %Loc [ w, t : NM ]
        %Stm [
            LB = b => $O w == writer ^ $O t == teller ^ $OLB = NEXT;
            LB = m => || [ w(%Inp/ 42 | n); t(%Inp/ 1 | n) ];
            LB = e => $OLB = RETURN
        ]
    ]
].
)";

TEST_F(RunAgain, F5OnAnUnchangedProjectRunsTheProgramWithoutMakingItAgain)
{
    const std::string project = home / "project";
    fs::create_directory(project);
    std::ofstream(project + "/tally.e") << kTally;
    std::ofstream(project + "/tally.prj") << "[QuvBench]\nProject Name=tally\nProject File Num=1\nFile 1=tally.e\n";
    const std::string frame = StartIde(project, "tally.e");
    ASSERT_FALSE(frame.empty()) << "the IDE did not show its frame alone";
    ASSERT_TRUE(OpenProjectThroughDialog(frame, project + "/tally.prj")) << "the project was not opened";
    const std::vector<std::string> made = {"tally.cpp", "tallyProto.hpp", "tallyInner.hpp", "tally.mak", "tally.obj",
                                           "tally.exe"};
    std::vector<std::string> before;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first F5" : "F5 again");
        fs::remove(project + "/tally.txt");
        ASSERT_TRUE(PressUntil("F5", [&] { return fs::exists(project + "/tally.txt"); })) << "F5 ran no program";
        EXPECT_TRUE(ChildrenEnd()) << "the run did not end";
        EXPECT_EQ(readFile(project + "/tally.txt"), "tally 42\n");
        std::vector<std::string> states;
        for (const std::string& file : made) {
            struct stat st {};
            EXPECT_EQ(stat((project + "/" + file).c_str(), &st), 0) << file;
            states.push_back(file + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_ctim.tv_sec) + "." +
                             std::to_string(st.st_ctim.tv_nsec));
        }
        if (run == 1) {
            EXPECT_EQ(states, before) << "made or written again";
        }
        before = states;
    }
    Keep(SettledScreen(), "run_again");
    // The make pane's tab, the third along the output bar's foot: make's
    // lines of the second run, with no source compiled.
    Xdotool("mousemove 176 " + std::to_string(kScreenHeight - 41) + " click 1");
    Keep(SettledScreen(), "run_again_make");
    EXPECT_TRUE(Quit(frame)) << "quvbench did not end on Alt+F4";
}

const OpenWay kWays[] = {
    {"dialog", true, false},
    {"recent_list", false, true},
};

INSTANTIATE_TEST_SUITE_P(Ways, RunFolder, testing::ValuesIn(kWays),
                         [](const testing::TestParamInfo<OpenWay>& info) { return std::string(info.param.name); });

} // namespace
