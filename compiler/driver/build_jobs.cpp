// The jobs that go beyond compiling: build the program with make and run it,
// with their output through the host's character callbacks; the program runs
// as a plain child when the host has not installed its run callbacks, in the
// folder the host asked for either way.
#include "compiler/driver/driver.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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
        const platform::ChildResult r = platform::runPlain({exe}, childProcess, programFolder);
        exitCode = r.started ? r.exitCode : -1;
    }
    std::cerr << "program " << exe << " finished with exit code = " << exitCode << ", " << outcome(exitCode)
              << std::endl;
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
    const platform::ChildResult r = platform::runPiped({exe}, childProcess, onChar, programFolder);
    showStartError(r);
    return r.exitCode;
}
