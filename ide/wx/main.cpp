// quvbench: the QuvBench IDE.
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <wx/log.h>

#include "ide/wx/app.hpp"
#include "ide/wx/error_log.hpp"
#include "ide/wx/toolkit_leaks.hpp"
#include "platform/thread.hpp"

wxIMPLEMENT_APP_NO_MAIN(ide::CQuvBenchApp);

namespace {

// Set once the toolkit has started and the application begins: from then on
// the IDE tells its failures in its own windows.
bool windowsStarted = false;

class QuvBench : public ide::CQuvBenchApp {
public:
    bool OnInit() override
    {
        windowsStarted = true;
        // The toolkit's own messages may show in windows again.
        delete wxLog::SetActiveTarget(nullptr);
        return CQuvBenchApp::OnInit();
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The toolkit starts threads of its own, whose stacks would follow the
    // stack limit: 1 GiB each under `ulimit -s 1048576` does not fit under
    // an address-space limit.
    platform::sizeDefaultThreadStack(platform::kWorkStack);
    // Nor can the toolkit do without them: where the system gives no thread
    // it ends the program by a signal. Said here instead, on the terminal.
    int error = 0;
    platform::Thread probe = platform::tryThread(platform::kSmallStack, [] {}, error);
    if (!probe.joinable()) {
        std::fprintf(stderr, "quvbench: the system gives no thread to start with: %s\n", std::strerror(error));
        return 1;
    }
    probe.join();
    const std::string log = ide::StandardErrorLogPath();
    const int terminal = ide::SendStandardErrorTo(log);
    // Until the windows are up the toolkit's messages are only written: a
    // message box without a display would end the program with a signal.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new QuvBench);
    const int result = wxEntry(argc, argv);
    // Without windows the user would learn nothing of why the IDE did not come up.
    if (!windowsStarted && terminal >= 0)
        dprintf(terminal, "quvbench: the window system could not be started; see %s\n", log.c_str());
    return result;
}

// A sanitized build looks past the window toolkit's own caches only.
extern "C" const char* __lsan_default_suppressions()
{
    return toolkit::leakSuppressions();
}
