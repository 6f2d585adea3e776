/*
 * PrecompiledMaker precompiles the run-time header into a folder. lock takes an exclusive flock on
 * the folder's lock file. start writes the header copy and its options, records g++'s search
 * folders and launches g++ into hidden .part files. finish either seals those files or leaves a
 * failure mark naming a checksum of the make's inputs, plus the MiB free when room ran short.
 * failedAlike reads these marks, so a make that failed the same way is skipped until enough room
 * appears.
 */
#include "platform/toolchain/precompiled_maker.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

// Writes `bytes` to `path` unless it holds them already.
bool writeUnlessSame(const std::string& path, const std::string& bytes, std::string& error) {
    std::string now;
    // Reading one byte more than `bytes` stops a longer file whose start matches from counting as
    // the same; an unchanged file is not rewritten, so its modification time stays.
    if (readFileStart(path, bytes.size() + 1, now) && now == bytes)
        return true;
    std::string reason;
    if (platform::WriteFileSafely(path, bytes, reason))
        return true;
    error = platform::WriteFailureMessage(path, reason);
    return false;
}

const char kFailureMark[] = "quv.hpp.failed-";

// The MiB free to us on the file system of `folder`, 0 when it cannot be told.
unsigned long long freeMiB(const std::string& folder) {
    struct statvfs fs;
    if (statvfs(folder.c_str(), &fs) != 0)
        return 0;
    // f_bavail counts blocks free to unprivileged users, each f_frsize bytes: 262144 blocks of
    // 4096 bytes give 1024 MiB.
    return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize / (1024 * 1024);
}

// Whether a make's words say the disk or the quota is full, as the system
// words it in the C locale.
bool saysNoRoom(const std::string& words) {
    for (const int number : {ENOSPC, EDQUOT})
        if (words.find(std::strerror(number)) != std::string::npos)
            return true;
    return false;
}

// The marks of failed makes in `folder`.
std::vector<std::string> failureMarks(const std::string& folder) {
    std::vector<std::string> marks;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return marks;
    while (const dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, kFailureMark, sizeof kFailureMark - 1) == 0)
            marks.push_back(entry->d_name);
    closedir(dir);
    return marks;
}

}  // namespace

PrecompiledMaker::PrecompiledMaker(const std::string& folder_) : folder(folder_) {}

PrecompiledMaker::~PrecompiledMaker() {
    // Without the lock the hidden files may belong to another process's make, so they are left
    // alone.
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
    // Retries only when a signal interrupted flock; with LOCK_NB a lock held elsewhere fails at
    // once instead.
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
    // Set before any failure can happen, since markFailure writes no mark while `inputs` is empty.
    inputs = makeInputsChecksum(folder, gxx, header, options);
    gxxOutput = output;
    if (!writeUnlessSame(folder + "/quv.hpp", header, error) ||
        !writeUnlessSame(folder + "/quv.hpp.options", lines, error)) {
        markFailure(error);
        return 0;
    }
    std::vector<std::string> argv = {gxx};
    argv.insert(argv.end(), options.begin(), options.end());
    const std::vector<std::string> files = hiddenFiles();
    // -MQ names the final .gch as the rule's target, not the hidden .part file g++ actually
    // writes.
    argv.insert(argv.end(), {"-x", "c++-header", fileArgument(folder + "/quv.hpp"), "-o", fileArgument(files[0]),
                             "-MD", "-MF", fileArgument(files[1]), "-MQ", folder + "/quv.hpp.gch"});
    // Before g++ reads a header: a folder of its list that comes meanwhile
    // shows as one that came since.
    if (!writeSearchFolders(folder, gxx, options, error)) {
        markFailure(error);
        return 0;
    }
    // Taken just before g++ starts and handed to sealPrecompiledHeader in finish.
    started = fileClockNow();
    const StepEnvironment systemHeadersOnly({{"CPATH", nullptr}, {"CPLUS_INCLUDE_PATH", nullptr}});
    const pid_t pid = startStep(argv, output, true, error);
    if (pid == 0)
        markFailure(error);
    return pid;
}

bool PrecompiledMaker::finish(int exitCode, std::string& error) {
    bool headerChanged = false;
    if (exitCode == 0 && sealPrecompiledHeader(folder, started, error, &headerChanged)) {
        removeFailureMarks();
        return true;
    }
    // At exit code 0 the error the seal gave is kept instead.
    if (exitCode != 0)
        error = "g++ ended with exit code " + std::to_string(exitCode);
    // A header that changed while g++ read it is no failure of the make's:
    // the next build makes it again.
    if (!headerChanged)
        markFailure(error + '\n' + (gxxOutput >= 0 ? stepOutput(gxxOutput, 1 << 20) : std::string()));
    return false;
}

bool PrecompiledMaker::failedAlike(const std::string& gxx, const std::string& header,
                                   const std::vector<std::string>& options) const {
    const std::string sum = makeInputsChecksum(folder, gxx, header, options);
    for (const std::string& mark : failureMarks(folder)) {
        // A mark's tail is SUM, or SUM-FREE when the failure wanted room.
        const std::string rest = mark.substr(sizeof kFailureMark - 1);
        const std::size_t dash = rest.find('-');
        if (rest.substr(0, dash) != sum)
            continue;
        // A failure that was not about room matches whatever the free space is now.
        if (dash == std::string::npos)
            return true;
        const unsigned long long freeThen = std::strtoull(rest.c_str() + dash + 1, nullptr, 10);
        // With freeThen 500, the mark counts as alike until at least 500 plus kRoomForAMake MiB
        // are free.
        if (freeMiB(folder) < freeThen + kRoomForAMake)
            return true;
    }
    return false;
}

void PrecompiledMaker::markFailure(const std::string& words) {
    // Clearing old marks first leaves at most one mark from this process.
    removeFailureMarks();
    if (inputs.empty())
        return;
    // Taken while the make's hidden files still hold the room they took.
    const unsigned long long freeNow = freeMiB(folder);
    // A failure counts as wanting room when free space is already below one make's worth, or when
    // g++'s words name ENOSPC or EDQUOT.
    wantedRoom = freeNow < kRoomForAMake || saysNoRoom(words);
    const std::string mark =
        folder + "/" + kFailureMark + inputs + (wantedRoom ? "-" + std::to_string(freeNow) : std::string());
    // Only the mark's name carries information; the file stays empty.
    const int fd = open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        close(fd);
}

void PrecompiledMaker::removeFailureMarks() const {
    for (const std::string& mark : failureMarks(folder))
        unlink((folder + "/" + mark).c_str());
}

std::vector<std::string> PrecompiledMaker::hiddenFiles() const {
    return {folder + "/.quv.hpp.gch.part", folder + "/.quv.hpp.d.part", folder + "/.quv.hpp.search.part"};
}

}  // namespace toolchain
