#include "tests/ide/own_display.hpp"

#include <cstdlib>

#include <signal.h>
#include <sys/wait.h>

#include "tool_run.hpp"

namespace ide::test {

void Started::End()
{
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

bool Started::Ended(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return true;
        }
        ::usleep(100000);
    }
    return false;
}

void Start(Started& started, const std::string& command, int out)
{
    started.pid = ::fork();
    if (started.pid == 0) {
        ::setpgid(0, 0);
        if (out >= 0)
            ::dup2(out, 1);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

bool Installed(const std::string& program)
{
    return runCommand("command -v " + program + " >/dev/null 2>&1").status == 0;
}

std::string OwnDisplay::Open(int width, int height)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe for Xvfb";
    Start(xvfb_, "exec Xvfb -displayfd 1 -screen 0 " + std::to_string(width) + "x" + std::to_string(height) +
                     "x24 -nolisten tcp 2>/dev/null",
          pipeFds[1]);
    ::close(pipeFds[1]);
    // Xvfb writes its display's number and a line end once it is ready.
    std::string number;
    for (char c = 0; number.size() < 8 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n';)
        number += c;
    ::close(pipeFds[0]);
    if (number.empty() || number[0] < '0' || number[0] > '9')
        return "Xvfb did not start";
    name_ = ":" + std::to_string(std::atoi(number.c_str()));

    Start(wm_, "exec env " + Env() + "openbox >/dev/null 2>&1");
    if (!Within(100, [&] {
            return runCommand(Env() + "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").out.find("window id") !=
                   std::string::npos;
        }))
        return "openbox did not start on " + name_;
    return "";
}

int WindowValue(const OwnDisplay& display, const std::string& window, const std::string& label)
{
    const std::string out = runCommand(display.Env() + "xwininfo -id " + window + " 2>/dev/null").out;
    const size_t at = out.find(label);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + label.size());
}

} // namespace ide::test
