// The compile menu's enable rules and the compile thread over the real
// driver, without a display.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the bytes in use (its allocator stands in for malloc's).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <gtest/gtest.h>

#include "compiler/core/diagnostics.hpp"
#include "compiler/core/job_state.hpp"
#include "ide/model/compile_thread.hpp"
#include "tool_run.hpp"

namespace ide {
namespace {

TEST(CompileCommands, EnableRules)
{
    typedef CompileCommand C;
    const C file[] = {C::Typeset, C::SyntaxCheck, C::CompileFile};
    const C project[] = {C::CompileProject, C::GenerateMakefile, C::Build, C::Run};
    const struct {
        CompileCommandState state;
        bool fileOn, projectOn, stopOn;
    } cases[] = {
        {{false, false, 0}, false, false, false},
        {{false, true, 0}, true, false, false},
        {{false, false, 2}, false, true, false},
        {{false, true, 1}, true, true, false},
        {{true, true, 3}, false, false, true},
        {{true, false, 0}, false, false, true},
    };
    for (const auto& c : cases) {
        for (C command : file)
            EXPECT_EQ(IsCommandEnabled(command, c.state), c.fileOn) << static_cast<int>(command);
        for (C command : project)
            EXPECT_EQ(IsCommandEnabled(command, c.state), c.projectOn) << static_cast<int>(command);
        EXPECT_EQ(IsCommandEnabled(C::Stop, c.state), c.stopOn);
    }
    EXPECT_EQ(JobKindOf(C::Typeset), 0);
    EXPECT_EQ(JobKindOf(C::Run), 6);
    EXPECT_EQ(JobKindOf(C::Stop), -1);
}

// A project's program runs in the project file's folder; a project file named
// without one leaves the IDE's own.
TEST(CompileJob, TheProgramRunsInTheProjectFilesFolder)
{
    const struct {
        const char* project;
        const char* folder;
    } cases[] = {
        {"/home/u/w/demo.prj", "/home/u/w"},
        {"/home/u/我的 工程/demo.prj", "/home/u/我的 工程"},
        {"/demo.prj", "/"},
        {"w/demo.prj", "w"},
        {"demo.prj", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCompileJob(KindRun, {"a.e"}, c.project).ProgramFolder(), c.folder) << c.project;
}

// Records every report, from whichever thread makes it.
class RecordingSink : public CompileSink {
public:
    void ErrorRow(const QUVException& r) override
    {
        places += std::to_string(r.getLine()) + ":" + std::to_string(r.getColumn()) + "\n";
        Note("error " + std::to_string(r.getLine()));
    }
    void TextRow(const std::string& first, const std::string& second) override { Note("text " + second); }
    void OutOfMemory() override { Note("out of memory"); }
    void MakeStart() override { Note("make start"); }
    void MakeChar(char) override {}
    void RunStart() override { Note("run start"); }
    void RunChar(char) override {}
    void TypesetDone(bool ok) override { Note(ok ? "typeset ok" : "typeset failed"); }
    void JobEnded() override { Note("ended"); }
    std::vector<std::string> reports;
    // "LINE:COLUMN" of each error, a line each.
    std::string places;

    // The report that finds no memory for itself.
    std::string starvedAt;

private:
    void Note(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (s == starvedAt)
            throw std::bad_alloc();
        reports.push_back(s);
    }
    std::mutex mutex_;
};

class CompileThreadTest : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return (folder_ / name).string();
    }

    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("quvbench-compile-thread-" + std::to_string(::getpid()));
    CompileSession session_;
    std::atomic<int> busy_{0};
};

TEST_F(CompileThreadTest, RunsTheJobReportsInOrderAndClearsTheBusyFlagLast)
{
    const struct {
        int kind;
        std::string source;
        std::vector<std::string> expected;
        bool typesetText;
    } cases[] = {
        {KindSyntaxCheck, "%Prog p == [ ]\n[\n  Syn\n  [ %Stm [ LB = a => $OLB = NEXT ",
         {"text Syntax Checking Started!", "error 4", "error 4", "error 4", "error 4", "error 4",
          "text Syntax Checking Finished!, 5 errors found!", "ended"},
         false},
        {KindTypeset, "%Prog p == [ ] [ Syn [ %Stm [ LB = e => $OLB = RETURN ] ] ].\n",
         {"text Typesetting Finished!, 0 errors found!", "typeset ok", "ended"},
         true},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        auto job = std::make_shared<CCompileJob>(c.kind, Write("job.e", c.source));
        busy_ = 1;
        CQUVCompileThread thread(job, session_, sink, busy_);
        ASSERT_TRUE(thread.Start());
        thread.Join();
        EXPECT_EQ(sink.reports, c.expected) << c.kind;
        EXPECT_EQ(busy_, 0);
        EXPECT_EQ(!job->typesetText.empty(), c.typesetText);
    }
}

// A job that finds no memory (for the typeset text it hands over, or for a
// report) ends early and says so; the thread ends as any job's does, and a
// stop after it reaches no driver.
TEST_F(CompileThreadTest, AJobWithoutMemoryEndsAndSaysSo)
{
    const std::string source = Write("job.e", "%Prog p == [ ] [ Syn [ %Stm [ LB = e => $OLB = RETURN ] ] ].\n");
    const struct {
        int kind;
        const char* starvedAt;
        std::vector<std::string> expected;
    } cases[] = {
        {KindTypeset, "typeset ok", {"text Typesetting Finished!, 0 errors found!", "out of memory", "ended"}},
        {KindCompileFile, "text Syntax Checking Started!", {"out of memory", "ended"}},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        sink.starvedAt = c.starvedAt;
        auto job = std::make_shared<CCompileJob>(c.kind, source);
        busy_ = 1;
        CQUVCompileThread thread(job, session_, sink, busy_);
        ASSERT_TRUE(thread.Start());
        thread.Join();
        EXPECT_EQ(sink.reports, c.expected) << c.starvedAt;
        EXPECT_EQ(busy_, 0);
        EXPECT_TRUE(thread.Stop());
    }
}

TEST_F(CompileThreadTest, AStopBeforeTheThreadRunsCancelsTheJob)
{
    RecordingSink sink;
    auto job = std::make_shared<CCompileJob>(KindCompileFile, Write("job.e", "%Prog p == [ ]"));
    busy_ = 1;
    CQUVCompileThread thread(job, session_, sink, busy_);
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(busy_, 1) << "only the ending thread clears the flag";
    ASSERT_TRUE(thread.Start());
    thread.Join();
    EXPECT_EQ(sink.reports, std::vector<std::string>{"ended"});
    EXPECT_EQ(busy_, 0);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "job.cpp"));
}

// The bytes the process holds from the allocator.
std::size_t BytesInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Under `ulimit -s unlimited` a new thread gets a stack of 2 MiB by default,
// less than a parse may take: the process's default is set so here. A source
// nested past the parser's budget, small or large enough for its procedures
// to be parsed ahead, still ends its job with the one error that says so.
TEST_F(CompileThreadTest, ADeeplyNestedSourceEndsInOneErrorWhateverTheDefaultStack)
{
    // The default as under no limit, and back as it was at the end.
    struct SmallDefaultStack {
        SmallDefaultStack()
        {
            pthread_getattr_default_np(&kept);
            pthread_attr_init(&small);
            pthread_attr_setstacksize(&small, 2 * 1024 * 1024);
            set = pthread_setattr_default_np(&small) == 0;
        }
        ~SmallDefaultStack()
        {
            pthread_setattr_default_np(&kept);
            pthread_attr_destroy(&small);
            pthread_attr_destroy(&kept);
        }
        pthread_attr_t kept, small;
        bool set = false;
    } smallStack;
    ASSERT_TRUE(smallStack.set);
    const std::string deep = std::string(20000, '(') + "1" + std::string(20000, ')');
    const std::string procedure = "d() == [ %Loc [ t : Int ] %Stm [ LB = s => $O t = " + deep +
                                  " ^ $OLB = RETURN ] ]";
    std::string padding;
    while (padding.size() < 80 * 1024)
        padding += "// a line that only makes the source longer\n";
    for (const std::string& tail : {std::string(), padding}) {
        SCOPED_TRACE(tail.empty() ? "small" : "large");
        RecordingSink sink;
        const std::string source =
            "%Prog p == [ ]\n[\n%Proc [ " + procedure + " ]\n[ %Stm [ LB = m => $OLB = RETURN ] ]\n].\n" + tail;
        auto job = std::make_shared<CCompileJob>(KindCompileFile, Write("deep.e", source));
        busy_ = 1;
        CQUVCompileThread thread(job, session_, sink, busy_);
        ASSERT_TRUE(thread.Start());
        thread.Join();
        EXPECT_EQ(std::count_if(sink.reports.begin(), sink.reports.end(),
                                [](const std::string& r) { return r.rfind("error ", 0) == 0; }),
                  1);
        EXPECT_EQ(sink.reports.back(), "ended");
    }
}

// quvc parses on a stack of the compile thread's size: under any stack limit
// it refuses the sources the IDE refuses, at the same place, and checks
// without a word those the IDE takes. The brackets go from 3,000 down by a
// quarter at a time to the first depth the IDE takes, near its limit (which
// the build's frame sizes set).
TEST_F(CompileThreadTest, QuvcRefusesWhatTheIdeRefusesUnderAnyStackLimit)
{
    std::string places = "refused";
    for (int depth = 3000; !places.empty(); depth = depth * 3 / 4) {
        SCOPED_TRACE(std::to_string(depth) + " brackets deep");
        Write("deep.e", "%Prog p == [ ]\n[\n%Var [ x : Int ]\n[ %Stm [ LB = s => $O x = " + std::string(depth, '(') +
                            "1" + std::string(depth, ')') + " ^ $OLB = RETURN ] ]\n].\n");
        RecordingSink sink;
        busy_ = 1;
        CQUVCompileThread thread(std::make_shared<CCompileJob>(KindSyntaxCheck, (folder_ / "deep.e").string()),
                                 session_, sink, busy_);
        ASSERT_TRUE(thread.Start());
        thread.Join();
        places = sink.places;
        if (depth == 3000) {
            EXPECT_FALSE(places.empty());
        }
        for (const char* limit : {"8192", "unlimited", "1024", "512"}) {
            const std::string command =
                underStackLimit(limit, "cd '" + folder_.string() + "' && " QUVC_PATH " check deep.e 2>/dev/null");
            if (command.empty())
                continue;  // the limit cannot be raised so far here
            SCOPED_TRACE(command);
            // "diag deep.e LINE:COLUMN KIND NUMBER RULE"
            const size_t placeAt = std::string("diag deep.e ").size();
            std::istringstream diags(diagLines(runCommand(command).out));
            std::string quvcPlaces;
            for (std::string line; std::getline(diags, line);)
                quvcPlaces += line.substr(placeAt, line.find(' ', placeAt) - placeAt) + "\n";
            EXPECT_EQ(quvcPlaces, places);
        }
    }
}

// Compiling a large source again and again, as a user does at every change,
// keeps no more memory once the first compiles have made what they keep:
// whatever the compile and its helper threads build is used again by the
// next compile.
TEST_F(CompileThreadTest, CompilingALargeSourceAgainKeepsNoMoreMemory)
{
    const std::string path = Write("large.e", "");
    ASSERT_EQ(runCommand(std::string(QUVGEN_PATH " valid 3000 > '") + path + "'").status, 0);
    ASSERT_GE(std::filesystem::file_size(path), 128u * 1024u);
    auto compile = [&] {
        RecordingSink sink;
        auto job = std::make_shared<CCompileJob>(KindCompileFile, path);
        busy_ = 1;
        CQUVCompileThread thread(job, session_, sink, busy_);
        ASSERT_TRUE(thread.Start());
        thread.Join();
        ASSERT_EQ(sink.reports.back(), "ended");
        EXPECT_EQ(std::count_if(sink.reports.begin(), sink.reports.end(),
                                [](const std::string& r) { return r.rfind("error ", 0) == 0; }),
                  0);
    };
    for (int i = 0; i < 3; ++i)
        compile();
    const std::size_t before = BytesInUse();
    for (int i = 0; i < 10; ++i)
        compile();
    const std::size_t after = BytesInUse();
    // Less than a compile of this source made when it leaked what its
    // helpers built: a few batches of blocks at most.
    EXPECT_LT(after, before + 1024 * 1024) << "grew from " << before << " to " << after << " bytes";
}

// The address space the process takes now, in bytes.
std::size_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A compile job whose memory runs out under an address-space limit, wherever
// it runs out (the threads that parse ahead, the parse, the walk, the release
// of the tree): the job ends as a stopped one does, telling only that memory
// ran out, or it is done. It lists no fatal error for it, and never ends the
// IDE. Each job runs in a child of the test, limited to what the child takes
// already and some room beside it.
TEST_F(CompileThreadTest, AJobWhoseMemoryRunsOutEndsAndSaysSoWhereverItRanOut)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    const std::string path = Write("large.e", "");
    ASSERT_EQ(runCommand(std::string(QUVGEN_PATH " valid 5000 > '") + path + "'").status, 0);
    const auto job = std::make_shared<CCompileJob>(KindCompileFile, path);
    int ranOut = 0, done = 0;
    for (std::size_t room : {12, 16, 24, 32, 48, 64, 96, 128, 256}) {
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(std::to_string(room) + " MiB of room, run " + std::to_string(run));
            int reports[2];
            ASSERT_EQ(pipe(reports), 0);
            const pid_t child = fork();
            if (child == 0) {
                close(reports[0]);
                // The driver's own report (the tree) is no part of the test's.
                const int quiet = open("/dev/null", O_WRONLY);
                dup2(quiet, 2);
                const rlimit limit{AddressSpaceInUse() + room * 1024 * 1024, RLIM_INFINITY};
                RecordingSink sink;
                sink.reports.reserve(64);
                std::atomic<int> busy{1};
                if (setrlimit(RLIMIT_AS, &limit) != 0)
                    _exit(2);
                {
                    CQUVCompileThread thread(job, session_, sink, busy);
                    if (!thread.Start())
                        _exit(3);
                    thread.Join();
                }
                // The job is gone, and so is what it held: there is memory to tell it with.
                std::string told;
                for (const std::string& r : sink.reports)
                    told += r + "\n";
                const bool whole = write(reports[1], told.data(), told.size()) == static_cast<ssize_t>(told.size());
                _exit(whole && busy == 0 ? 0 : 4);
            }
            close(reports[1]);
            const std::string told = readToEnd(reports[0]);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << told;
            ASSERT_EQ(WEXITSTATUS(status), 0) << told;
            EXPECT_EQ(told.find("error "), std::string::npos) << told;
            if (told.size() >= 20 && told.compare(told.size() - 20, 20, "out of memory\nended\n") == 0) {
                ++ranOut;
            } else {
                EXPECT_NE(told.find("text Semantic Checking Finished!, 0 errors found!\nended\n"), std::string::npos)
                    << told;
                ++done;
            }
        }
    }
    // The room went from too little to enough. After other tests of this
    // process the memory they left free (in the allocator and the pool of
    // tree nodes) may hold the job whatever the room: run alone, as CTest
    // runs each test, the least room is too little.
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
        EXPECT_GT(ranOut, 0);
    }
    EXPECT_GT(done, 0);
}

} // namespace
} // namespace ide
