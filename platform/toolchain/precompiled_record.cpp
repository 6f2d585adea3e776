#include "platform/toolchain/precompiled_record.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>
#include <vector>

#include "platform/safe_write.hpp"
#include "platform/toolchain/file_state.hpp"
#include "platform/toolchain/precompiled_header.hpp"
#include "platform/toolchain/search_folders.hpp"
#include "platform/toolchain/tool_steps.hpp"

namespace toolchain {

namespace {

const char kHeader[] = "quv.hpp";
const char kOptions[] = "quv.hpp.options";
const char kRule[] = "quv.hpp.d";
const char kRulePart[] = ".quv.hpp.d.part";
const char kSearch[] = "quv.hpp.search";
const char kSearchPart[] = ".quv.hpp.search.part";
const char kGch[] = "quv.hpp.gch";
const char kPart[] = ".quv.hpp.gch.part";
const char kRecord[] = "quv.hpp.record";
const char kStamp[] = "quv.hpp.gch.checked";

// How old a .gch's change time must be for a stamp: more than the clock's
// resolution for file times.
constexpr time_t kSettledSeconds = 2;

// The most bytes of a header list: far more than g++ writes for quv.hpp.
constexpr std::size_t kMostRuleBytes = 1 << 20;

// A file's line of the record: "NAME SIZE CHECKSUM".
std::string recordLine(const std::string& name, std::uint64_t size, const Checksum& sum) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum.value()));
    return name + " " + std::to_string(size) + " " + hex + "\n";
}

std::string recordLine(const std::string& name, const std::string& bytes) {
    Checksum sum;
    sum.add(bytes.data(), bytes.size());
    return recordLine(name, bytes.size(), sum);
}

// The record line of the regular file open as `fd`, read to its end, with
// the file's state before the read in `before`; empty when it cannot be read.
std::string recordLineOf(const std::string& name, int fd, struct stat& before) {
    if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode))
        return std::string();
    Checksum sum;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::string();
        if (n == 0)
            break;
        sum.add(buffer.data(), static_cast<std::size_t>(n));
    }
    return recordLine(name, static_cast<std::uint64_t>(before.st_size), sum);
}

// What the stamp says of a .gch: its record line, then its state.
std::string stampOf(const std::string& gchLine, const struct stat& st) {
    return gchLine + stateOf(st);
}

// The state of each header of `headers` but the first (quv.hpp itself), a
// line each; "-" for one that is not there.
std::string headerStates(const std::vector<std::string>& headers) {
    std::string states;
    for (std::size_t i = 1; i < headers.size(); ++i) {
        struct stat st;
        states += stat(headers[i].c_str(), &st) == 0 ? stateOf(st) : "-\n";
    }
    return states;
}

bool later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The header of `headers` (the first aside) that is missing or changed at
// `started` or later; empty when none is.
std::string changedSince(const std::vector<std::string>& headers, const struct timespec& started) {
    for (std::size_t i = 1; i < headers.size(); ++i) {
        struct stat st;
        if (stat(headers[i].c_str(), &st) != 0 || !later(started, st.st_ctim))
            return headers[i];
    }
    return std::string();
}

// The .gch open for reading when it has the bytes of its line `gchLine`,
// known by its stamp, or by reading it, after which a stamp is left where it
// can be; -1 otherwise.
int openHoldingGch(const std::string& folder, const std::string& gchLine) {
    const std::string gch = folder + "/" + kGch;
    const int fd = open(gch.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat before, after;
    if (fstat(fd, &before) != 0) {
        close(fd);
        return -1;
    }
    // A .gch cut short is told by its size alone.
    const std::string sized = std::string(kGch) + " " + std::to_string(before.st_size) + " ";
    std::string stamp;
    bool holds = readFileStart(folder + "/" + kStamp, 4096, stamp) && stamp == stampOf(gchLine, before);
    if (!holds && gchLine.compare(0, sized.size(), sized) == 0) {
        // A file changed while it was read is not vouched for.
        holds = recordLineOf(kGch, fd, before) == gchLine && fstat(fd, &after) == 0 &&
                stateOf(before) == stateOf(after);
        // The stamp must not outlive bytes a crash could still take.
        if (holds && before.st_ctim.tv_sec + kSettledSeconds < std::time(nullptr) && fdatasync(fd) == 0) {
            const StopsHeld held;
            std::string reason;
            platform::WriteFileSafely(folder + "/" + kStamp, stampOf(gchLine, before), reason);
        }
    }
    if (holds)
        return fd;
    close(fd);
    return -1;
}

bool failWith(std::string& error, const std::string& what) {
    error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

struct timespec fileClockNow() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

bool readFileStart(const std::string& path, std::size_t limit, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bytes.clear();
    std::vector<char> buffer(65536);
    while (ok && bytes.size() < limit) {
        const ssize_t n = read(fd, buffer.data(), std::min(buffer.size(), limit - bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(fd);
    return ok;
}

namespace {
bool writeSearchPart(const std::string& folder, const SearchFolders& folders, std::string& error) {
    const std::string path = folder + "/" + kSearchPart;
    std::string reason;
    if (platform::WriteFileSafely(path, searchFoldersText(folders), reason))
        return true;
    error = platform::WriteFailureMessage(path, reason);
    return false;
}
}  // namespace

bool writeSearchFolders(const std::string& folder, const std::string& gxx, const std::vector<std::string>& options,
                        std::string& error) {
    SearchFolders folders;
    return askSearchFolders(gxx, options, folders, error) && writeSearchPart(folder, folders, error);
}

bool sealPrecompiledHeader(const std::string& folder, const struct timespec& started, std::string& error,
                           bool* headerChanged) {
    std::string rule, search;
    if (!readFileStart(folder + "/" + kRulePart, kMostRuleBytes, rule) || rule.size() == kMostRuleBytes) {
        error = "cannot read " + folder + "/" + kRulePart;
        return false;
    }
    const std::vector<std::string> headers = ruleDependencies(rule);
    if (headers.empty()) {
        error = folder + "/" + kRulePart + " names no header";
        return false;
    }
    SearchFolders folders;
    if (!readFileStart(folder + "/" + kSearchPart, kMostRuleBytes, search) || !readSearchFolders(search, folders)) {
        error = "cannot read the include folders in " + folder + "/" + kSearchPart;
        return false;
    }
    const std::string changed = changedSince(headers, started);
    if (!changed.empty()) {
        error = changed + " is gone or changed while it was precompiled";
        if (headerChanged)
            *headerChanged = true;
        return false;
    }
    // What stood ahead of the headers while g++ read them, it passed by.
    folders.passedBy = filesAhead(folders, std::vector<std::string>(headers.begin() + 1, headers.end()));
    if (!writeSearchPart(folder, folders, error))
        return false;
    std::string record;
    const struct {
        const char* file;
        const char* name;  // in the record
    } files[] = {{kHeader, kHeader}, {kOptions, kOptions}, {kRulePart, kRule}, {kSearchPart, kSearch}, {kPart, kGch}};
    for (const auto& f : files) {
        const std::string path = folder + "/" + f.file;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return failWith(error, "cannot read " + path);
        struct stat st;
        const std::string line = recordLineOf(f.name, fd, st);
        const bool synced = !line.empty() && fsync(fd) == 0;
        const int number = errno;
        close(fd);
        errno = number;
        if (!synced)
            return failWith(error, "cannot read " + path + " whole");
        // The .gch's line comes last, after the headers it read.
        record += (f.file == kPart ? headerStates(headers) : "") + line;
    }
    unlink((folder + "/" + kStamp).c_str());
    std::string reason;
    if (!platform::WriteFileSafely(folder + "/" + kRecord, record, reason)) {
        error = platform::WriteFailureMessage(folder + "/" + kRecord, reason);
        return false;
    }
    for (const auto& [from, to] :
         {std::make_pair(kRulePart, kRule), std::make_pair(kSearchPart, kSearch), std::make_pair(kPart, kGch)})
        if (std::rename((folder + "/" + from).c_str(), (folder + "/" + to).c_str()) != 0)
            return failWith(error, "cannot name " + folder + "/" + from + " " + to);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || fsync(dir) != 0) {
        if (dir >= 0)
            close(dir);
        return failWith(error, "cannot write " + folder + " to disk");
    }
    close(dir);
    return true;
}

std::string makeInputsChecksum(const std::string& folder, const std::string& gxx, const std::string& header,
                               const std::vector<std::string>& options) {
    std::string inputs = header + '\0';
    for (const std::string& option : options)
        inputs += option + '\n';
    struct stat st;
    inputs += stat(gxx.c_str(), &st) == 0 ? stateOf(st) : "-\n";
    std::string rule, search;
    if (readFileStart(folder + "/" + kRule, kMostRuleBytes, rule))
        inputs += headerStates(ruleDependencies(rule));
    SearchFolders folders;
    if (readFileStart(folder + "/" + kSearch, kMostRuleBytes, search) && readSearchFolders(search, folders))
        for (const std::string& searched : folders.searched)
            inputs += stat(searched.c_str(), &st) == 0 ? stateOf(st) : "-\n";
    Checksum sum;
    sum.add(inputs.data(), inputs.size());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum.value()));
    return hex;
}

bool recordVouchesFor(const PrecompiledFiles& files, const std::string& header) {
    const std::string line = recordLine(kHeader, header);
    return files.record.compare(0, line.size(), line) == 0;
}

int openVouchedGch(const std::string& folder, const PrecompiledFiles& files) {
    const std::vector<std::string> headers = ruleDependencies(files.rule);
    if (headers.empty())
        return -1;
    const std::string start = recordLine(kHeader, files.header) + recordLine(kOptions, files.options) +
                              recordLine(kRule, files.rule) + recordLine(kSearch, files.search) +
                              headerStates(headers);
    if (files.record.compare(0, start.size(), start) != 0)
        return -1;
    // The rest is the .gch's one line.
    const std::string gchLine = files.record.substr(start.size());
    const std::string named = std::string(kGch) + " ";
    if (gchLine.compare(0, named.size(), named) != 0 || gchLine.find('\n') + 1 != gchLine.size())
        return -1;
    return openHoldingGch(folder, gchLine);
}

}  // namespace toolchain
