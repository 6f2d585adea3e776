#include "platform/toolchain/precompiled_maker.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/safe_write.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "platform/toolchain/tool_arguments.hpp"
#include "platform/toolchain/tool_steps.hpp"

namespace toolchain {

namespace {

// The include folders of g++'s environment, which a make leaves out.
const char* const kIncludeVariables[] = {"CPATH", "CPLUS_INCLUDE_PATH"};

// Writes `bytes` to `path` unless it holds them already.
bool writeUnlessSame(const std::string& path, const std::string& bytes, std::string& error) {
    std::string now;
    if (readFileStart(path, bytes.size() + 1, now) && now == bytes)
        return true;
    std::string reason;
    if (platform::WriteFileSafely(path, bytes, reason))
        return true;
    error = platform::WriteFailureMessage(path, reason);
    return false;
}

// Unsets the include variables while it lives, then sets them back.
class WithoutIncludeVariables {
public:
    WithoutIncludeVariables() {
        for (const char* name : kIncludeVariables)
            if (const char* value = std::getenv(name)) {
                saved.emplace_back(name, value);
                unsetenv(name);
            }
    }
    ~WithoutIncludeVariables() {
        for (const auto& [name, value] : saved)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved;
};

}  // namespace

PrecompiledMaker::PrecompiledMaker(const std::string& folder_) : folder(folder_) {}

PrecompiledMaker::~PrecompiledMaker() {
    if (lockFile < 0)
        return;
    for (const std::string& file : hiddenFiles())
        unlink(file.c_str());
    close(lockFile);
}

bool PrecompiledMaker::lock(bool wait) {
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    if (access(folder.c_str(), W_OK) != 0)
        return false;
    const int fd = open((folder + "/.quv.hpp.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    int locked;
    while ((locked = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB))) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        close(fd);
        return false;
    }
    lockFile = fd;
    return true;
}

pid_t PrecompiledMaker::start(const std::string& gxx, const std::string& header,
                              const std::vector<std::string>& options, int output, std::string& error) {
    std::string lines;
    for (const std::string& option : options)
        lines += option + "\n";
    if (!writeUnlessSame(folder + "/quv.hpp", header, error) ||
        !writeUnlessSame(folder + "/quv.hpp.options", lines, error))
        return 0;
    std::vector<std::string> argv = {gxx};
    argv.insert(argv.end(), options.begin(), options.end());
    const std::vector<std::string> files = hiddenFiles();
    argv.insert(argv.end(), {"-x", "c++-header", fileArgument(folder + "/quv.hpp"), "-o", fileArgument(files[0]),
                             "-MD", "-MF", fileArgument(files[1]), "-MQ", folder + "/quv.hpp.gch"});
    started = fileClockNow();
    const WithoutIncludeVariables systemHeadersOnly;
    return startStep(argv, output, true, error);
}

bool PrecompiledMaker::finish(int exitCode, std::string& error) {
    if (exitCode != 0) {
        error = "g++ ended with exit code " + std::to_string(exitCode);
        return false;
    }
    return sealPrecompiledHeader(folder, started, error);
}

std::vector<std::string> PrecompiledMaker::hiddenFiles() const {
    return {folder + "/.quv.hpp.gch.part", folder + "/.quv.hpp.d.part"};
}

}  // namespace toolchain
