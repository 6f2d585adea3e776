// The jobs that go beyond compiling: build the program with make and run it,
// with their output through the host's character callbacks; the program runs
// as a plain child when the host has not installed its run callbacks, in the
// folder the host asked for either way.
#include "compiler/driver/driver.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

void stageLine(const QUVCompiler& driver, const std::string& subject, const std::string& text) {
    if (driver.stageText)
        driver.stageText(subject.c_str(), text.c_str());
}

std::string outcome(int exitCode) {
    return exitCode != 0 ? "errors found!" : "successfully!";
}

// The host has no box to show here: why a child could not start goes where the driver's own report goes.
void showStartError(const platform::ChildResult& r) {
    if (!r.started)
        std::cerr << "ERROR! " << r.startError << std::endl;
}

// A line of the driver's own about a build, after make's words: in its report
// and, where the host shows make's output, there too.
void reportAfterMake(const QUVCompiler& driver, const std::string& line) {
    std::cerr << line << std::endl;
    if (driver.makeReport)
        driver.makeReport(line);
}

// make from the folder QuvMakePath names; without it, from the search path.
std::string makeProgram() {
    const char* folder = std::getenv("QuvMakePath");
    if (!folder || !*folder)
        return "nmake";
    return std::string(folder) + "/nmake.exe";
}

bool isExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The line that names `variable` of the tool chain when it does not lead to
// `file`, for a build that failed; empty when it does.
std::string missingThrough(const char* variable, const std::string& file) {
    const char* folder = std::getenv(variable);
    if (!folder || !*folder)
        return std::string(variable) + " is not set: the build looks for " + file + " in the folder it names";
    struct stat st;
    if (stat((std::string(folder) + "/" + file).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return std::string();
    return std::string(variable) + " names " + folder + ", which holds no " + file;
}

// The line that names QuvMakePath when nmake is not where it leads; empty
// when it is.
std::string missingMake() {
    const char* folder = std::getenv("QuvMakePath");
    if (folder && *folder)
        return isExecutableFile(makeProgram()) ? std::string()
                                               : "QuvMakePath names " + std::string(folder) + ", which holds no nmake.exe";
    return isExecutableFile(platform::findProgram("nmake")) ? std::string()
                                                          : "QuvMakePath is not set, and no folder of PATH holds nmake";
}

// After a failed build: a line for each variable of the tool chain that does
// not lead to what it must, as make's, the compiler's and the linker's "No
// such file or directory" do not say which.
void nameMissingToolChain(const QUVCompiler& driver) {
    for (const std::string& line : {missingMake(), missingThrough("QUVINCLUDEPATH", "quv.hpp"),
                                    missingThrough("QUVLIBPATH", "quvfuncs.lib")})
        if (!line.empty())
            reportAfterMake(driver, "ERROR! " + line);
}

}  // namespace

bool QUVCompiler::build(const std::vector<std::string>& files, const std::string& project) {
    generateMakefile(files, project);
    // After a stop neither make nor the program starts.
    if (!records().empty() || childProcess.stopRequested())
        return false;
    const std::string makefile = stripExtension(project) + ".mak";
    const std::string opening = "nmake /E /f " + makefile + " Started!";
    std::cerr << opening << std::endl;
    stageLine(*this, makefile, opening);

    const platform::ChildResult made = startBuild(makefile, makeStart, makeText, makeChar);
    if (!made.started)
        reportAfterMake(*this, "ERROR! " + made.startError);
    if (made.exitCode != 0 && !childProcess.stopRequested())
        nameMissingToolChain(*this);
    // The number of a make that never ran is the system's error, not make's.
    const std::string closing = made.started ? "nmake finished with exit code = " + std::to_string(made.exitCode) +
                                                   ", " + outcome(made.exitCode)
                                             : "nmake did not start, errors found!";
    std::cerr << closing << std::endl;
    stageLine(*this, makefile, closing);
    return made.started && made.exitCode == 0;
}

void QUVCompiler::run(const std::vector<std::string>& files, const std::string& project) {
    if (!build(files, project) || childProcess.stopRequested())
        return;
    const std::string exe = stripExtension(project) + ".exe";
    std::cerr << "Run program " + exe + " Started!" << std::endl;
    stageLine(*this, exe, "Run executable program " + exe + " Started!");

    int exitCode;
    if (runStart && runText && runChar) {
        exitCode = startProgram(exe, runStart, runText, runChar);
    } else {
        programEnd = platform::runPlain({exe}, childProcess, programFolder);
        exitCode = programEnd->started ? programEnd->exitCode : -1;
    }
    std::cerr << "program " << exe << " finished with exit code = " << exitCode << ", " << outcome(exitCode)
              << std::endl;
    if (programEnd->signal != 0)
        std::cerr << signalMeaning(programEnd->signal) << std::endl;
    stageLine(*this, project, "Run executable Program " + exe + "Finished!");
}

// onText is kept for the host's sake: make's standard error shares the one
// pipe with its standard output, in the order written. A null slot is skipped.
platform::ChildResult QUVCompiler::startBuild(const std::string& makefile, StartCallback onStart, TextCallback onText,
                                              CharCallback onChar) {
    (void)onText;
    if (onStart)
        onStart();
    const CharCallback toHost = onChar ? onChar : [](char) {};
    return platform::runPiped({makeProgram(), "-A", "-D", "-E", "-F", makefile}, childProcess, toHost);
}

int QUVCompiler::startProgram(const std::string& exe, StartCallback onStart, TextCallback onText,
                              CharCallback onChar) {
    (void)onText;
    onStart();
    programEnd = platform::runPiped({exe}, childProcess, onChar, programFolder);
    showStartError(*programEnd);
    return programEnd->exitCode;
}

namespace {

// ORDER: by signal number. What the signals a program commonly ends by mean
// to the one who wrote it.
const struct {
    int signal;
    const char* name;
    const char* meaning;
} kSignalMeanings[] = {
    {SIGHUP, "SIGHUP", "a hang-up: its terminal or session ended"},
    {SIGINT, "SIGINT", "an interrupt, such as Ctrl+C"},
    {SIGQUIT, "SIGQUIT", "a quit, such as Ctrl+\\"},
    {SIGILL, "SIGILL", "an illegal instruction: code the processor cannot run"},
    {SIGTRAP, "SIGTRAP", "a trap, such as a breakpoint"},
    {SIGABRT, "SIGABRT", "an abort: the program gave up after a failure it found (a failed check, an error nobody caught)"},
    {SIGBUS, "SIGBUS", "a bus error: memory that cannot be reached, such as a mapped file cut short"},
    {SIGFPE, "SIGFPE", "an arithmetic error, such as a division by zero"},
    {SIGKILL, "SIGKILL", "killed: by the system when memory ran short, by a limit, or by another program"},
    {SIGUSR1, "SIGUSR1", "a signal of another program's own, which this one does not take"},
    {SIGSEGV, "SIGSEGV", "a segmentation fault: memory the program may not touch, often a stack too small "
                         "(deep recursion or large local arrays; see ulimit -s) or an index past an array's end"},
    {SIGUSR2, "SIGUSR2", "a signal of another program's own, which this one does not take"},
    {SIGPIPE, "SIGPIPE", "a write to a pipe that nobody reads any more"},
    {SIGALRM, "SIGALRM", "a timer ran out that nothing waited for"},
    {SIGTERM, "SIGTERM", "asked to end, by another program"},
    {SIGXCPU, "SIGXCPU", "its processor time ran out (ulimit -t)"},
    {SIGXFSZ, "SIGXFSZ", "a file grew past the size limit (ulimit -f)"},
    {SIGSYS, "SIGSYS", "a system call the system refused"},
};

}  // namespace

std::string signalMeaning(int signal) {
    const std::string number = std::to_string(signal);
    for (const auto& s : kSignalMeanings)
        if (s.signal == signal)
            return "ended by signal " + number + " (" + s.name + "): " + s.meaning;
    const char* description = strsignal(signal);
    return "ended by signal " + number + (description ? std::string(": ") + description : std::string());
}
