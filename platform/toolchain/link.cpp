// link.exe of our tool chain: links the objects and libraries of its command
// line (and of its "@" response files) with g++ and pthreads into the program
// that /out: names; libraries come after the objects.
//
// g++ writes the program to a file beside it, which takes the program's name
// once the link has succeeded: a failed or stopped link leaves the program
// that was there. g++ runs in a process group of its own, which ends with it
// and with a stop of link.exe, so the linker it starts does not outlive us.
//
// A program whose record holds (made_record.hpp) is not linked again: its
// key is the command, the folder, what of the environment g++'s link reads
// and the files of collect2 and ld as g++ names them; its inputs those, g++,
// the objects and the libraries.
//
// Options without a meaning here are ignored; any other is refused.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/process_runner.hpp"
#include "platform/toolchain/file_state.hpp"
#include "platform/toolchain/hidden_output.hpp"
#include "platform/toolchain/made_record.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "platform/toolchain/tool_arguments.hpp"
#include "platform/toolchain/tool_steps.hpp"

namespace {

const char kTool[] = "link.exe";

int refuse(const std::string& message) {
    std::cerr << kTool << ": " << message << std::endl;
    return 2;
}

bool isIgnored(const std::string& word) {
    // A console program without incremental linking is all g++ makes.
    for (const char* option : {"nologo", "subsystem:console", "incremental:no"})
        if (toolchain::sameLetters(word.substr(1), option))
            return true;
    return word.size() > 9 && toolchain::sameLetters(word.substr(1, 8), "machine:");
}

// The program's hidden file (hidden_output.hpp) without the program's
// extension at its end, so nothing a killed link leaves is taken for a program.
const char kLinkTag[] = ".link-";
const char kShortName[] = ".quv-link-";  // where the program's name would make the name too long
char temporary[PATH_MAX];

extern "C" void removeTemporary(bool) {
    unlink(temporary);
}

// What of g++'s environment changes what a link reads or makes.
const char* const kEnvironment[] = {"LIBRARY_PATH", "GCC_EXEC_PREFIX", "COMPILER_PATH"};

// What the program `out` is made from besides its inputs' bytes, with the
// g++ command `gxx`; its inputs are g++'s programs, then what the command
// names after the program. Empty where g++ does not tell its programs.
toolchain::MadeFrom madeFrom(const std::vector<std::string>& gxx, std::size_t inputsFrom) {
    toolchain::MadeFrom made;
    // A name taken from the current folder names another file from another.
    bool relative = false;
    const char* libraries = std::getenv("LIBRARY_PATH");
    for (std::size_t start = 0; libraries;) {
        const std::string list = libraries;
        const std::size_t colon = list.find(':', start);
        relative = relative || start == list.size() || colon == start || list[start] != '/';
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    for (std::size_t i = inputsFrom - 1; i < gxx.size(); ++i)
        relative = relative || gxx[i].empty() || gxx[i][0] != '/';
    char folder[PATH_MAX];
    if (relative)
        made.key.push_back(std::string("folder ") + (getcwd(folder, sizeof folder) ? folder : ""));
    for (const char* variable : kEnvironment) {
        const char* value = std::getenv(variable);
        made.key.push_back(std::string("environment ") + variable + (value ? "=" + std::string(value) : ""));
    }
    made.inputs.push_back(QUV_GXX);
    for (const char* name : {"collect2", "ld"}) {
        const std::string file = toolchain::programOfGxx(QUV_GXX, name);
        if (file.empty())
            return toolchain::MadeFrom();
        made.key.push_back(std::string("program ") + name + " " + file);
        made.inputs.push_back(file);
    }
    for (const std::string& word : gxx)
        made.key.push_back("word " + word);
    made.inputs.insert(made.inputs.end(), gxx.begin() + static_cast<long>(inputsFrom), gxx.end());
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    // The objects cl.exe made before, a link started later finds settled.
    const struct timespec begun = toolchain::preciseNow();
    // Within the grace make gives us, so that the linker is gone first.
    toolchain::endStepsOnStop(platform::kStopGrace / 4, {nullptr, removeTemporary});
    std::vector<std::string> words;
    std::string error;
    if (!toolchain::expandResponseFiles(std::vector<std::string>(argv + 1, argv + argc), words, error))
        return refuse(error);

    std::string out;
    std::vector<std::string> objects;
    std::vector<std::string> libraries;
    for (const std::string& w : words) {
        const bool option = w.size() > 1 && (w[0] == '-' || w[0] == '/');
        // Objects and libraries first: an absolute name starts with '/' too,
        // and a name may start with "-out:" or "/machine:".
        if (toolchain::endsWithLetters(w, ".obj"))
            objects.push_back(toolchain::fileArgument(w));
        else if (toolchain::endsWithLetters(w, ".lib"))
            libraries.push_back(toolchain::fileArgument(w));
        else if (option && w.size() > 5 && toolchain::sameLetters(w.substr(1, 4), "out:"))
            out = w.substr(5);
        else if (option && isIgnored(w))
            continue;
        else
            return refuse(option ? "unknown option '" + w + "'" : "not an object or library: '" + w + "'");
    }
    if (objects.empty())
        return refuse("no object file");
    if (out.empty())
        out = objects.front().substr(0, objects.front().rfind('.')) + ".exe";

    std::vector<std::string> named = {QUV_GXX, "-pthread", "-o", out};
    named.insert(named.end(), objects.begin(), objects.end());
    named.insert(named.end(), libraries.begin(), libraries.end());
    const toolchain::MadeFrom made = madeFrom(named, 4);
    toolchain::MadeRecords records;
    toolchain::MadeFrom recorded;
    if (!made.key.empty() && records.holds(out, made.key, recorded))
        return 0;

    const std::string linked = toolchain::hiddenOutput(out, kLinkTag, kShortName);
    if (linked.size() >= sizeof temporary)
        return refuse("the program's name is too long: '" + out + "'");
    toolchain::removeLeftovers(out, kLinkTag, kShortName);
    {
        const toolchain::StopsHeld held;
        std::strcpy(temporary, linked.c_str());
    }
    std::vector<std::string> gxx = {QUV_GXX, "-pthread", "-o", toolchain::fileArgument(linked)};
    gxx.insert(gxx.end(), objects.begin(), objects.end());
    gxx.insert(gxx.end(), libraries.begin(), libraries.end());
    toolchain::awaitTheClockPast(begun);
    const struct timespec started = toolchain::fileClockNow();
    const int status = toolchain::runStep(kTool, gxx, true);
    // A stop from here on finds the program in place, or the old one and no
    // temporary file.
    toolchain::finishWithoutStops();
    if (status != 0) {
        removeTemporary(false);
        return status;
    }
    struct stat produced;
    if (stat(linked.c_str(), &produced) != 0 || std::rename(linked.c_str(), out.c_str()) != 0) {
        const int error = errno;
        removeTemporary(false);
        return refuse("cannot put the program in place as '" + out + "': " + std::strerror(error));
    }
    if (!made.key.empty())
        records.write(out, made, started, produced);
    // Gone at once, without the work of an ordinary exit: a stop that came
    // meanwhile has make wait a grace for us, and a make whose grace runs out
    // takes the program it finds in place for one we did not finish.
    std::cout.flush();
    _exit(0);
}
