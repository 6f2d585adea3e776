// quvbench: the QuvBench IDE.
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include <wx/log.h>

#include "ide/wx/app.hpp"
#include "ide/wx/error_log.hpp"
#include "ide/wx/start_limits.hpp"
#include "ide/wx/toolkit_leaks.hpp"
#include "platform/thread.hpp"

wxIMPLEMENT_APP_NO_MAIN(ide::CQuvBenchApp);

namespace {

// The exit statuses of a start that ends by itself: the IDE cannot run under
// the limits it was given (too little address space, no thread), or its
// command line is refused.
constexpr int kCannotRunStatus = 1;
constexpr int kCommandLineStatus = 2;

// Where the lines for the user go: the terminal the IDE started from, while
// standard error goes to the log.
int terminal = STDERR_FILENO;

// Set once the toolkit has started and the application begins: from then on
// the IDE tells its failures in its own windows.
bool windowsStarted = false;
// Set when the application's start ended by itself, with a line that says why.
int startStatus = 0;

void SayOnTerminal(const std::string& line)
{
    dprintf(terminal, "%s\n", line.c_str());
}

class QuvBench : public ide::CQuvBenchApp {
public:
    bool OnInit() override
    {
        windowsStarted = true;
        const std::string noRoom = ide::MakeRoomForSession();
        if (!noRoom.empty()) {
            SayOnTerminal(noRoom);
            startStatus = kCannotRunStatus;
            return false;
        }
        // The toolkit's own messages may show in windows again.
        delete wxLog::SetActiveTarget(nullptr);
        SetTerminalLine(SayOnTerminal);
        if (CQuvBenchApp::OnInit())
            return true;
        if (CommandLineRefused())
            startStatus = kCommandLineStatus;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Before any thread: it sets what the threads' allocations share.
    const std::string noRoom = ide::PrepareForAddressSpaceLimit();
    if (!noRoom.empty()) {
        std::fprintf(stderr, "%s\n", noRoom.c_str());
        return kCannotRunStatus;
    }
    // The toolkit starts threads of its own, whose stacks would follow the
    // stack limit: 1 GiB each under `ulimit -s 1048576` does not fit under
    // an address-space limit.
    platform::sizeDefaultThreadStack(platform::kWorkStack);
    const std::string log = ide::StandardErrorLogPath();
    const int kept = ide::SendStandardErrorTo(log);
    terminal = kept >= 0 ? kept : STDERR_FILENO;
    // Until the windows are up the toolkit's messages are only written: a
    // message box without a display would end the program with a signal.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The windows run on a thread of their own, whose stack is the size the
    // toolkit needs whatever the stack limit (`ulimit -s 64` would end it by
    // a signal in its icons' loaders). The toolkit cannot do without threads
    // either: where the system gives none, it would end the program by a
    // signal; said here instead, on the terminal.
    int result = 0;
    int error = 0;
    platform::Thread windows = platform::tryThread(
        platform::kWorkStack,
        [&result, &argc, argv] {
            wxApp::SetInstance(new QuvBench);
            result = wxEntry(argc, argv);
        },
        error);
    if (!windows.joinable()) {
        SayOnTerminal(std::string("quvbench: the system gives no thread to start with: ") + std::strerror(error));
        return kCannotRunStatus;
    }
    windows.join();
    if (startStatus != 0)
        return startStatus;
    // Without windows the user would learn nothing of why the IDE did not come up.
    if (!windowsStarted)
        SayOnTerminal("quvbench: the window system could not be started; see " + log);
    return result;
}

// A sanitized build looks past the window toolkit's own caches only.
extern "C" const char* __lsan_default_suppressions()
{
    return toolkit::leakSuppressions();
}
