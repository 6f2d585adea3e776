// A file named on quvbench's command line, as a user starts it: quvbench
// itself, under openbox on an X display of the test's own. A project file
// opens as a document (the one kind there is), in its own folder or by its
// full name from another, goes to the recent-file list by its full name, and
// the IDE ends without a signal when its frame is closed. A file that cannot
// be opened (a named pipe and a device among them, which are not waited for)
// is told in a box, and the IDE then ends with an exit status of its own,
// never a signal. "--" ends the options; an option the IDE does not know is
// told in a line and ends it; of several files the first opens, and a line
// names the others.
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ide/model/recent_list.hpp"
#include "platform/registry_file.hpp"
#include "tests/ide/ide_process.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ide::test;

struct Named {
    const char* name;
    // Where quvbench starts: the project's folder, else a folder beside it.
    bool inProjectFolder;
    // The command line's file, from where quvbench starts ("@" is the project's folder).
    const char* argument;
};

void PrintTo(const Named& named, std::ostream* out)
{
    *out << named.name;
}

std::string HowItEnded(int status)
{
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// The folders a test starts quvbench in, with the files it names.
class CommandLineFolders : public IdeProcessTest {
protected:
    void SetUp() override
    {
        IdeProcessTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::copy(QUV_TEST_DATA "/driver/beside", project);
        fs::create_directory(start);
        for (const char* name : {"-dash.e", "first.e", "second.e", "third one.e"})
            std::ofstream(start + "/" + name) << "%Prog p == [ ] [ %Stm [ LB = e => $OLB = RETURN ] ].\n";
        ASSERT_EQ(mkfifo((start + "/fifo.e").c_str(), 0600), 0);
        // The full name as the system gives the IDE its folder: without a link of TMPDIR's.
        projectFolder = fs::canonical(project).string();
    }

    const std::string project = home / "project";
    const std::string start = home / "start";
    std::string projectFolder;
};

class CommandLine : public CommandLineFolders, public testing::WithParamInterface<Named> {
protected:
    std::string Folder() const { return GetParam().inProjectFolder ? project : start; }
    std::string Argument() const
    {
        std::string argument = GetParam().argument;
        if (argument[0] == '@')
            argument.replace(0, 1, projectFolder);
        return argument;
    }
};

class ProjectFileNamed : public CommandLine {};

TEST_P(ProjectFileNamed, OpensAsADocumentKeptByItsFullName)
{
    const std::string frame = StartIde(Folder(), "'" + Argument() + "'");
    ASSERT_FALSE(frame.empty()) << "the IDE did not show its frame alone";
    Keep(SettledScreen(), std::string("command_line_") + GetParam().name);
    ASSERT_TRUE(Quit(frame)) << "quvbench did not end on Alt+F4";
    EXPECT_TRUE(WIFEXITED(ide.status) && WEXITSTATUS(ide.status) == 0) << HowItEnded(ide.status);

    platform::RegistryFile registry(home / "registry");
    ASSERT_TRUE(registry.Load());
    EXPECT_EQ(registry.GetValue(std::string(ide::kAppRegistryKey) + "\\Recent File List", "File1"),
              projectFolder + "/sum.prj");
}

const Named kProjectFiles[] = {
    {"project_file_in_its_folder", true, "sum.prj"},
    {"project_file_by_full_name", false, "@/sum.prj"},
};

INSTANTIATE_TEST_SUITE_P(Ways, ProjectFileNamed, testing::ValuesIn(kProjectFiles),
                         [](const testing::TestParamInfo<Named>& info) { return std::string(info.param.name); });

class UnopenableFileNamed : public CommandLine {};

TEST_P(UnopenableFileNamed, IsToldAndEndsTheIdeWithAnExitStatus)
{
    Start(ide, "cd '" + Folder() + "' && exec env " + environment + "'" QUVBENCH_PATH "' '" + Argument() +
                   "' >/dev/null 2>&1");
    // The box that tells it, alone: the frame never shows.
    std::string box;
    ASSERT_TRUE(Eventually(
        [&] {
            for (const std::string& window : ShownWindows())
                if (runCommand(display.Env() + "xdotool getwindowname " + window + " 2>/dev/null").out == "错误\n")
                    box = window;
            return !box.empty();
        },
        std::chrono::milliseconds(100)))
        << "no box told that the file cannot be opened";
    Keep(SettledScreen(), std::string("command_line_") + GetParam().name);
    // Return once the box has the focus; pressed again only where the box
    // is still up with the focus long after.
    for (int attempt = 0; attempt < 3 && !ide.Ended(); ++attempt) {
        if (!Eventually([&] { return ide.Ended() || FocusedWindow() == box; }, std::chrono::milliseconds(100)))
            Xdotool("windowactivate --sync " + box);
        Xdotool("key Return");
        if (ide.Ends())
            break;
    }
    ASSERT_EQ(ide.pid, -1) << "quvbench did not end once the box was answered";
    EXPECT_TRUE(WIFEXITED(ide.status) && WEXITSTATUS(ide.status) != 0) << HowItEnded(ide.status);
}

const Named kUnopenable[] = {
    {"missing_file", false, "missing.e"},
    {"folder", false, "@"},
    {"named_pipe_without_a_writer", false, "fifo.e"},
    {"device", false, "/dev/null"},
};

INSTANTIATE_TEST_SUITE_P(Ways, UnopenableFileNamed, testing::ValuesIn(kUnopenable),
                         [](const testing::TestParamInfo<Named>& info) { return std::string(info.param.name); });

// A command line the IDE starts with: the file that opens, as the recent-file
// list names it once the IDE has ended, and what the terminal shows.
struct Opening {
    const char* name;
    // For the shell, in the start folder.
    const char* args;
    // In the start folder.
    const char* opened;
    const char* terminal;
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

class CommandLineOpening : public CommandLineFolders, public testing::WithParamInterface<Opening> {};

TEST_P(CommandLineOpening, OpensTheFileAndSaysWhatItLeaves)
{
    const Opening& opening = GetParam();
    const std::string terminal = home / "terminal";
    const std::string frame = StartIde(start, opening.args, terminal);
    ASSERT_FALSE(frame.empty()) << "the IDE did not show its frame alone";
    ASSERT_TRUE(Quit(frame)) << "quvbench did not end on Alt+F4";
    EXPECT_TRUE(WIFEXITED(ide.status) && WEXITSTATUS(ide.status) == 0) << HowItEnded(ide.status);
    EXPECT_EQ(readFile(terminal), opening.terminal);

    platform::RegistryFile registry(home / "registry");
    ASSERT_TRUE(registry.Load());
    const std::string recent = std::string(ide::kAppRegistryKey) + "\\Recent File List";
    EXPECT_EQ(registry.GetValue(recent, "File1"), fs::canonical(start).string() + "/" + opening.opened);
    EXPECT_FALSE(registry.GetValue(recent, "File2")) << "a second document was opened";
}

const Opening kOpenings[] = {
    {"name_beginning_with_a_dash_after_double_dash", "-- -dash.e", "-dash.e", ""},
    {"automation_start_then_double_dash", "-Embedding -- -dash.e", "-dash.e", ""},
    {"several_files", "first.e second.e 'third one.e'", "first.e",
     "quvbench: one file opens at a start, first.e; not opened: second.e 'third one.e'\n"},
};

INSTANTIATE_TEST_SUITE_P(Ways, CommandLineOpening, testing::ValuesIn(kOpenings),
                         [](const testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

// A command line the IDE refuses, with the line it says.
struct Refusal {
    const char* name;
    const char* args;
    const char* line;
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class CommandLineRefused : public CommandLineFolders, public testing::WithParamInterface<Refusal> {};

TEST_P(CommandLineRefused, IsToldInALineAndEndsTheIdeWithStatus2)
{
    const Refusal& refusal = GetParam();
    const RunResult r =
        runCommand("cd '" + start + "' && env " + environment + "'" QUVBENCH_PATH "' " + refusal.args + " 2>&1");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, refusal.line);
}

const Refusal kRefusals[] = {
    {"name_beginning_with_a_dash", "-dash.e",
     "quvbench: unknown option -dash.e (quvbench [-Embedding | -Automation] [--] [FILE]; "
     "a file whose name begins with - opens after --)\n"},
    {"unknown_option_after_a_file", "first.e --help",
     "quvbench: unknown option --help (quvbench [-Embedding | -Automation] [--] [FILE]; "
     "a file whose name begins with - opens after --)\n"},
    {"empty_name", "''", "quvbench: an empty file name (quvbench [-Embedding | -Automation] [--] [FILE])\n"},
};

INSTANTIATE_TEST_SUITE_P(Ways, CommandLineRefused, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
