// cl.exe of our tool chain: compiles each C++ source of its command line (and
// of its "@" response files) with g++ into an ".obj" beside the source.
//
//     cl.exe @response      with -Idir /Idir /Dname /D name /c /nologo /MT /W3 /GX and sources
//
// Options without a meaning here are ignored; any other is refused.
//
// The sources of one call compile side by side, one g++ per core (the
// environment variable QUV_CL_JOBS lowers that number; 1 compiles them one
// after another with g++ writing straight to our streams). Each compiler's
// output is kept and passed on whole after its source's name, in the order of
// the sources, so the output reads as if they had compiled one by one.
//
// Each g++ runs in a process group of its own, which ends with it and with a
// stop of cl.exe: the compiler and assembler it starts do not outlive us.
//
// g++ writes each object to a hidden file beside it (hidden_output.hpp),
// which takes the object's name once g++ succeeded: a link of another build
// of the same folder never reads an object half written, and a failed or
// stopped compile leaves the object that was there.
//
// A source whose object's record holds (object_record.hpp: nothing it was
// compiled from changed) is not compiled again, nor named; g++ lists the
// headers of every compile, for the record of its object.
//
// A source that leads to the run-time header quv.hpp before anything else
// compiles with the header precompiled beside cl.exe, where it fits
// (precompiled_header.hpp). Where the precompiled header no longer fits
// (its files gone or damaged, a header it read changed, a header installed
// ahead of one), this call's sources read the plain header while g++ makes
// it again beside them (precompiled_maker.hpp), unless another build does so
// already or a make failed with nothing changed since; cl.exe ends once that
// make has ended too, so nothing of it outlives the build, and a stop ends
// it with the compiles. A make that failed is said in one line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

#include "platform/process_runner.hpp"
#include "platform/toolchain/file_state.hpp"
#include "platform/toolchain/hidden_output.hpp"
#include "platform/toolchain/object_record.hpp"
#include "platform/toolchain/precompiled_header.hpp"
#include "platform/toolchain/precompiled_maker.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "platform/toolchain/tool_arguments.hpp"
#include "platform/toolchain/tool_steps.hpp"

namespace {

const char kTool[] = "cl.exe";

// An object's hidden file: ".NAME.obj.cl-PID-N", N the source's place in the
// call, so two sources with one object name do not share one.
const char kObjectTag[] = ".cl-";
const char kShortName[] = ".quv-cl-";  // where the object's name would make the name too long
// The list of the files a compile read, beside the object in the same way.
const char kListTag[] = ".dep-";
const char kListShortName[] = ".quv-dep-";

// The hidden files of this call (objects, a make of the precompiled header)
// and the private folder of the precompiled header with its files, for a
// stop to remove; set before the first compile starts and not changed after.
const char* const* removedOnStop = nullptr;
size_t removedCount = 0;
const char* folderRemovedOnStop = nullptr;

extern "C" void removeOwnFiles(bool) {
    for (size_t i = 0; i < removedCount; ++i)
        unlink(removedOnStop[i]);
    if (folderRemovedOnStop)
        rmdir(folderRemovedOnStop);
}

int refuse(const std::string& message) {
    std::cerr << kTool << ": " << message << std::endl;
    return 2;
}

bool isSource(const std::string& word) {
    for (const char* suffix : {".cpp", ".cxx", ".cc"})
        if (toolchain::endsWithLetters(word, suffix))
            return true;
    return false;
}

bool isIgnored(const std::string& word) {
    // Quiet start, static run-time, warning level, exception handling: g++ needs none of them.
    for (const char* option : {"nologo", "MT", "GX", "W0", "W1", "W2", "W3", "W4"})
        if (toolchain::sameLetters(word.substr(1), option))
            return true;
    return false;
}

// The number of compilers that may run at once: the machine's cores, at most
// QUV_CL_JOBS; 0 when QUV_CL_JOBS is not a positive number.
unsigned jobLimit() {
    unsigned cores = std::thread::hardware_concurrency();
    if (cores == 0)
        cores = 1;
    if (cores > toolchain::kMaxSteps)
        cores = toolchain::kMaxSteps;
    const char* cap = std::getenv("QUV_CL_JOBS");
    if (!cap || !*cap)
        return cores;
    unsigned long value = 0;
    for (const char* c = cap; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        value = value * 10 + static_cast<unsigned long>(*c - '0');
        if (value > 1000000)
            value = 1000000;
    }
    if (value == 0)
        return 0;
    return value < cores ? static_cast<unsigned>(value) : cores;
}

// What g++ makes for one source: the object, written first to its hidden
// file, and the list of the files it read; and the headers the precompiled
// header read where it stands for the run-time header.
struct Target {
    std::string source;
    std::string object;
    std::string hidden;
    std::string list;
    std::vector<std::string> precompiledHeaders;
};

// Where the objects' records are kept, and the private folder of the
// precompiled header, whose files a record leaves out.
struct Records {
    toolchain::ObjectRecords& objects;
    std::string privateFolder;
};

// Gives a compile that started at `started` its object's name, with its
// record, when the compile succeeded, else removes what it wrote; the exit
// code, 2 with `error` set when the object cannot take its name.
int finish(const Target& target, int exitCode, const struct timespec& started, Records& records,
           std::string& error) {
    struct stat produced;
    const bool made = exitCode == 0 && stat(target.hidden.c_str(), &produced) == 0 &&
                      std::rename(target.hidden.c_str(), target.object.c_str()) == 0;
    const int number = errno;
    if (made)
        records.objects.record(target.source, target.object, target.list, started, produced,
                               target.precompiledHeaders, records.privateFolder);
    unlink(target.list.c_str());
    if (made)
        return 0;
    unlink(target.hidden.c_str());
    if (exitCode != 0)
        return exitCode;
    error = "cannot put the object in place as '" + target.object + "': " + std::strerror(number);
    return 2;
}

// One compile running with its standard output and standard error in a file
// of its own (already removed from its folder), read back once it has ended.
struct Compile {
    std::vector<std::string> argv;
    int output = -1;
    pid_t pid = 0;
    struct timespec started {};
    bool done = false;
    int exitCode = 0;
    std::string error;
};

void start(Compile& c) {
    c.output = toolchain::stepOutputFile();
    if (c.output < 0) {
        c.done = true;
        c.exitCode = 2;
        c.error = std::string("cannot make a file for the compiler's output: ") + std::strerror(errno);
        return;
    }
    std::string error;
    c.started = toolchain::fileClockNow();
    c.pid = toolchain::startStep(c.argv, c.output, true, error);
    if (c.pid == 0) {
        c.done = true;
        c.exitCode = 2;
        c.error = "cannot run '" + c.argv[0] + "': " + error;
    }
}

void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Copies a compiler's output file to our standard error, then closes it.
void passOn(int output) {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(output, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        writeAll(2, buffer, static_cast<size_t>(n));
        at += n;
    }
    close(output);
}

// Passes on a finished compile: its source's name, then its output and what
// went wrong around it.
void report(const std::string& source, Compile& c) {
    std::cout << source << std::endl;
    if (c.output >= 0)
        passOn(c.output);
    c.output = -1;
    if (!c.error.empty())
        std::cerr << kTool << ": " << c.error << std::endl;
}

// A make of the precompiled header beside the compiles, whose output is
// dropped but for the error that made it fail: it changes nothing of the
// call but its speed.
struct Remake {
    explicit Remake(const std::string& folder_) : folder(folder_), maker(folder_) {}
    std::string folder;
    toolchain::PrecompiledMaker maker;
    std::string header;
    Compile step;
};

// The last line of a compiler's output that tells an error, without its
// leading blanks; empty when none does.
std::string lastError(int output) {
    const std::string said = output >= 0 ? toolchain::stepOutput(output, 1 << 20) : std::string();
    std::string found;
    for (const std::string& line : toolchain::linesOf(said))
        if (line.find("error") != std::string::npos)
            found = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    return found;
}

// A make that failed is said once: the next builds leave it until what it
// reads or the room on the disk changed (precompiled_maker.hpp).
void finishRemake(Remake& remake, int exitCode) {
    Compile& c = remake.step;
    if (c.pid == 0 || !remake.maker.finish(exitCode, c.error)) {
        const std::string said = lastError(c.output);
        std::cerr << kTool << ": cannot make the precompiled header " << remake.folder << "/quv.hpp.gch: " << c.error
                  << (said.empty() ? "" : " (" + said + ")")
                  << "; compiles read the plain header until it is made again, once what it is made from changed"
                  << (remake.maker.failedForWantOfRoom() ? " or the disk has more room" : "") << std::endl;
    }
    if (c.output >= 0)
        close(c.output);
    c.output = -1;
    c.done = true;
}

void startRemake(Remake& remake) {
    Compile& c = remake.step;
    c.output = toolchain::stepOutputFile();
    if (c.output >= 0)
        c.pid = remake.maker.start(QUV_GXX, remake.header, toolchain::precompiledOptions(), c.output, c.error);
    else
        c.error = std::string("cannot make a file for g++'s output: ") + std::strerror(errno);
    if (c.pid == 0)
        finishRemake(remake, 2);
}

// The remake after the compiles, for those one after another.
void remakeAfterwards(Remake& remake) {
    startRemake(remake);
    int exitCode = 0;
    if (!remake.step.done && toolchain::awaitStep(remake.step.pid, exitCode) != 0)
        finishRemake(remake, exitCode);
}

// Compiles the sources side by side, at most `jobs` at a time (the remake
// first among them, where there is one), and reports each in the order of
// the sources as soon as it and those before it are done.
int compileSideBySide(const std::vector<std::string>& sources, const std::vector<Target>& targets,
                      const std::vector<std::vector<std::string>>& commands, unsigned jobs, Remake* remake,
                      Records& records) {
    std::vector<Compile> compiles(sources.size());
    size_t next = 0;
    size_t reported = 0;
    unsigned running = 0;
    int status = 0;
    if (remake) {
        startRemake(*remake);
        running += remake->step.done ? 0 : 1;
    }
    while (reported < sources.size() || (remake && !remake->step.done)) {
        while (running < jobs && next < sources.size()) {
            Compile& c = compiles[next];
            c.argv = commands[next];
            ++next;
            start(c);
            if (!c.done)
                ++running;
        }
        while (reported < sources.size() && compiles[reported].done) {
            report(sources[reported], compiles[reported]);
            if (compiles[reported].exitCode != 0)
                status = compiles[reported].exitCode;
            ++reported;
        }
        if (running == 0)
            continue;
        int exitCode = 0;
        const pid_t ended = toolchain::awaitStep(-1, exitCode);
        if (ended == 0)
            break;
        if (remake && !remake->step.done && ended == remake->step.pid) {
            finishRemake(*remake, exitCode);
            --running;
            continue;
        }
        for (size_t i = 0; i < compiles.size(); ++i) {
            Compile& c = compiles[i];
            if (c.pid != ended || c.done)
                continue;
            c.done = true;
            c.exitCode = finish(targets[i], exitCode, c.started, records, c.error);
            --running;
            break;
        }
    }
    return status;
}

// The make of the precompiled header in `folder` from `header`, where one
// is due and no other maker is at work; null otherwise.
std::unique_ptr<Remake> remakeFor(const std::string& folder, const std::string& header,
                                  const std::vector<std::string>& options, const std::vector<std::string>& includes) {
    if (header.empty())
        return nullptr;
    auto remake = std::make_unique<Remake>(folder);
    // Another maker may have ended since the folder was looked at; one that
    // failed is not tried again while nothing changed.
    if (!remake->maker.lock(false) || !toolchain::PrecompiledHeader(folder, options, includes).stale() ||
        remake->maker.failedAlike(QUV_GXX, header, toolchain::precompiledOptions()))
        return nullptr;
    remake->header = header;
    return remake;
}

}  // namespace

int main(int argc, char** argv) {
    // What the build wrote before, a compile started later finds settled.
    const struct timespec begun = toolchain::preciseNow();
    // Within the grace make gives us, so that the compilers are gone first.
    toolchain::endStepsOnStop(platform::kStopGrace / 4, {nullptr, removeOwnFiles});
    std::vector<std::string> words;
    std::string error;
    if (!toolchain::expandResponseFiles(std::vector<std::string>(argv + 1, argv + argc), words, error))
        return refuse(error);

    std::vector<std::string> flags;
    std::vector<std::string> includes;
    std::vector<std::string> options = toolchain::compilerOptions();
    std::vector<std::string> sources;
    bool compileOnly = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool option = w.size() > 1 && (w[0] == '-' || w[0] == '/');
        if (option && isIgnored(w))
            continue;
        if (option && toolchain::sameLetters(w.substr(1), "c")) {
            compileOnly = true;
        } else if (isSource(w)) {
            // Sources first: an absolute path starts with '/' too.
            sources.push_back(w);
        } else if (option && (w[1] == 'D' || w[1] == 'I')) {
            std::string value = w.substr(2);
            if (value.empty()) {
                // "-I$(QUVINCLUDEPATH)" with the macro unset leaves "-I" before the next option.
                const bool nextIsOption = i + 1 < words.size() && words[i + 1].size() > 1 &&
                                          (isIgnored(words[i + 1]) || toolchain::sameLetters(words[i + 1], "/c"));
                if (i + 1 == words.size() || nextIsOption)
                    return refuse("option '" + w + "' needs a value");
                value = words[++i];
            }
            flags.push_back(std::string("-") + w[1] + value);
            if (w[1] == 'I')
                includes.push_back(value);
            else
                options.push_back(flags.back());
        } else {
            return refuse(option ? "unknown option '" + w + "'" : "not a C++ source: '" + w + "'");
        }
    }
    if (!compileOnly)
        return refuse("only compiling (/c) is done here: link the objects with link.exe");
    if (sources.empty())
        return refuse("no source file");

    const unsigned jobs = jobLimit();
    if (jobs == 0)
        return refuse("QUV_CL_JOBS must be a positive number of compile jobs");

    const auto objectOf = [](const std::string& source) { return source.substr(0, source.rfind('.')) + ".obj"; };
    toolchain::ObjectRecords objects(QUV_GXX, toolchain::compilerOptions(), flags, includes);
    std::vector<std::string> due;
    for (const std::string& source : sources)
        if (!objects.upToDate(source, objectOf(source)))
            due.push_back(source);
    const std::string folder = toolchain::precompiledFolder();
    toolchain::PrecompiledHeader precompiled(folder, options, includes);
    // Made again where it no longer fits, also when no source compiles.
    std::string remakeHeader;
    for (const std::string& source : sources)
        if (remakeHeader.empty())
            remakeHeader = precompiled.remakeFrom(source);
    sources = due;
    std::vector<Target> targets;
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> compiler = toolchain::compilerOptions();
    compiler.insert(compiler.begin(), QUV_GXX);
    for (const std::string& source : sources) {
        const std::string object = objectOf(source);
        const int serial = static_cast<int>(targets.size());
        targets.push_back({source, object, toolchain::hiddenOutput(object, kObjectTag, kShortName, serial),
                           toolchain::hiddenOutput(object, kListTag, kListShortName, serial), {}});
        toolchain::removeLeftovers(object, kObjectTag, kShortName);
        toolchain::removeLeftovers(object, kListTag, kListShortName);
        std::vector<std::string> gxx = compiler;
        gxx.insert(gxx.end(),
                   {"-c", toolchain::fileArgument(source), "-o", toolchain::fileArgument(targets.back().hidden)});
        const std::string header = precompiled.forcedInclude(source);
        if (!header.empty()) {
            gxx.push_back("-include");
            gxx.push_back(header);
            targets.back().precompiledHeaders = precompiled.headersRead();
        }
        gxx.insert(gxx.end(), flags.begin(), flags.end());
        const std::vector<std::string> listing =
            toolchain::ObjectRecords::listingOptions(toolchain::fileArgument(targets.back().list));
        gxx.insert(gxx.end(), listing.begin(), listing.end());
        commands.push_back(gxx);
    }
    const std::unique_ptr<Remake> remake = remakeFor(folder, remakeHeader, options, includes);
    if (sources.empty() && !remake)
        return 0;
    std::vector<std::string> removed;
    for (const Target& target : targets)
        removed.insert(removed.end(), {target.hidden, target.list});
    if (remake)
        for (const std::string& file : remake->maker.hiddenFiles())
            removed.push_back(file);
    const std::string& own = precompiled.privateFolder();
    if (!own.empty())
        removed.insert(removed.end(), {own + "/quv.hpp.gch", own + "/quv.hpp"});
    std::vector<const char*> names;
    for (const std::string& file : removed)
        names.push_back(file.c_str());
    {
        const toolchain::StopsHeld held;
        removedOnStop = names.data();
        removedCount = names.size();
        folderRemovedOnStop = own.empty() ? nullptr : own.c_str();
    }
    int status = 0;
    Records records{objects, own};
    toolchain::awaitTheClockPast(begun);
    if (jobs > 1 && (sources.size() > 1 || remake)) {
        status = compileSideBySide(sources, targets, commands, jobs, remake.get(), records);
    } else {
        for (size_t i = 0; i < sources.size(); ++i) {
            std::cout << sources[i] << std::endl;
            std::string failure;
            const struct timespec started = toolchain::fileClockNow();
            const int code =
                finish(targets[i], toolchain::runStep(kTool, commands[i], true), started, records, failure);
            if (!failure.empty())
                std::cerr << kTool << ": " << failure << std::endl;
            if (code != 0)
                status = code;
        }
        if (remake)
            remakeAfterwards(*remake);
    }
    // Every hidden file is in place or gone; the names go with this frame.
    const toolchain::StopsHeld held;
    removedCount = 0;
    folderRemovedOnStop = nullptr;
    return status;
}
