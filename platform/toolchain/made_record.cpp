#include "platform/toolchain/made_record.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/toolchain/file_state.hpp"
#include "platform/toolchain/hidden_output.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "platform/toolchain/tool_steps.hpp"

namespace toolchain {

namespace {

// The first line of a record: a record of another form is not read.
const char kFormat[] = "quv made record 1";

// The most bytes of a record: far more than the headers of a source take.
constexpr std::size_t kMostRecordBytes = 16 << 20;

// The temporary file a record is written to before it takes its name.
const char kRecordTag[] = ".tmp-";
const char kShortName[] = ".quv-record-";

// A text on one line: a backslash and a line end as two characters each.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string hexOf(std::uint64_t sum) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
    return hex;
}

// A file's line: "ROLE STATE SUM PATH", STATE "-" where it is not settled
// or its seven figures separated by commas.
std::string fileLine(const char* role, const std::string& state, std::uint64_t sum, const std::string& path) {
    std::string figures = state.empty() ? "-" : state.substr(0, state.size() - 1);
    for (char& c : figures)
        if (c == ' ')
            c = ',';
    return std::string(role) + " " + figures + " " + hexOf(sum) + " " + escaped(path) + "\n";
}

// Reads a file's line after its role; false for one that is not one.
template <typename Entry>
bool readFileLine(const std::string& rest, Entry& entry) {
    const std::size_t blank = rest.find(' ');
    const std::size_t second = blank == std::string::npos ? blank : rest.find(' ', blank + 1);
    if (second == std::string::npos || second - blank - 1 != 16)
        return false;
    const std::string figures = rest.substr(0, blank);
    entry.state.clear();
    if (figures != "-") {
        entry.state = figures + "\n";
        for (char& c : entry.state)
            if (c == ',')
                c = ' ';
    }
    char* end = nullptr;
    const std::string hex = rest.substr(blank + 1, 16);
    entry.sum = std::strtoull(hex.c_str(), &end, 16);
    entry.path = unescaped(rest.substr(second + 1));
    return end == hex.c_str() + 16 && !entry.path.empty();
}

// The file execvp starts for `name`: the first executable of that name in
// the folders of PATH; empty when none holds one.
std::string onSearchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/bin:/usr/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string file = folder + "/" + name;
        struct stat st;
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0)
            return file;
        start = end + 1;
    }
    return std::string();
}

}  // namespace

std::string recordOf(const std::string& output) {
    return output + ".record";
}

bool MadeRecords::sumOf(const std::string& path, const std::string& state, bool settled, std::uint64_t& sum) {
    const auto known = sums.find({path, state});
    if (known != sums.end()) {
        sum = known->second;
        return true;
    }
    if (!checksumOfFile(path, state, sum))
        return false;
    // Only a settled state stands for the same bytes when it is seen again.
    if (settled)
        sums[{path, state}] = sum;
    return true;
}

bool MadeRecords::fileHolds(const Entry& entry, std::string& settled) {
    const struct timespec now = fileClockNow();
    struct stat st;
    if (stat(entry.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const std::string state = stateOf(st);
    if (!entry.state.empty() && state == entry.state)
        return true;
    const bool nowSettled = settledBefore(st, now);
    std::uint64_t sum = 0;
    if (!sumOf(entry.path, state, nowSettled, sum) || sum != entry.sum)
        return false;
    if (nowSettled)
        settled = state;
    return true;
}

bool MadeRecords::holds(const std::string& output, const std::vector<std::string>& key, MadeFrom& made) {
    std::string text;
    if (!readFileStart(recordOf(output), kMostRecordBytes, text) || text.size() == kMostRecordBytes)
        return false;
    const std::vector<std::string> lines = linesOf(text);
    if (lines.empty() || lines[0] != kFormat)
        return false;
    made = MadeFrom();
    std::vector<Entry> files;
    bool outputSeen = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t blank = line.find(' ');
        const std::string role = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        Entry entry;
        if (role == "key") {
            made.key.push_back(unescaped(rest));
        } else if (role == "note") {
            made.notes.push_back(unescaped(rest));
        } else if ((role == "input" || role == "output") && readFileLine(rest, entry) && !outputSeen) {
            // The output comes last.
            outputSeen = role == "output";
            if (outputSeen && entry.path != output)
                return false;
            if (!outputSeen)
                made.inputs.push_back(entry.path);
            files.push_back(entry);
        } else {
            return false;
        }
    }
    if (!outputSeen || made.key != key)
        return false;
    bool refreshed = false;
    for (Entry& entry : files) {
        std::string settled;
        if (!fileHolds(entry, settled))
            return false;
        if (!settled.empty()) {
            // The output's bytes are on the disk before their state vouches for them.
            if (&entry == &files.back()) {
                const int fd = open(output.c_str(), O_RDONLY | O_CLOEXEC);
                const bool synced = fd >= 0 && fdatasync(fd) == 0;
                if (fd >= 0)
                    close(fd);
                if (!synced)
                    continue;
            }
            entry.state = settled;
            refreshed = true;
        }
    }
    // A record that cannot be written again is read in full next time.
    if (refreshed)
        store(output, made, files);
    return true;
}

bool MadeRecords::write(const std::string& output, const MadeFrom& made, const struct timespec& started,
                        const struct stat& produced) {
    std::vector<Entry> files;
    std::set<std::string> seen;
    for (const std::string& input : made.inputs) {
        if (!seen.insert(input).second)
            continue;
        Entry entry;
        entry.path = input;
        struct stat st;
        // A change since the make started may have come after the make read the file.
        if (stat(input.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !settledBefore(st, started))
            return false;
        entry.state = stateOf(st);
        if (!sumOf(input, entry.state, true, entry.sum))
            return false;
        files.push_back(entry);
    }
    Entry out;
    out.path = output;
    struct stat st;
    if (stat(output.c_str(), &st) != 0 || st.st_dev != produced.st_dev || st.st_ino != produced.st_ino ||
        !checksumOfFile(output, stateOf(st), out.sum))
        return false;
    files.push_back(out);
    return store(output, made, files);
}

bool MadeRecords::store(const std::string& output, const MadeFrom& made, const std::vector<Entry>& files) const {
    std::string text = std::string(kFormat) + "\n";
    for (const std::string& item : made.key)
        text += "key " + escaped(item) + "\n";
    for (const std::string& note : made.notes)
        text += "note " + escaped(note) + "\n";
    for (std::size_t i = 0; i < files.size(); ++i)
        text += fileLine(i + 1 == files.size() ? "output" : "input", files[i].state, files[i].sum, files[i].path);
    const std::string record = recordOf(output);
    removeLeftovers(record, kRecordTag, kShortName);
    const std::string temporary = hiddenOutput(record, kRecordTag, kShortName);
    // A stop waits until the record is in place or gone.
    const StopsHeld held;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = close(fd) == 0 && done == text.size() && std::rename(temporary.c_str(), record.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

std::string programOfGxx(const std::string& gxx, const std::string& name) {
    const int output = stepOutputFile();
    if (output < 0)
        return std::string();
    std::string error;
    const pid_t pid = startStep({gxx, "-print-prog-name=" + name}, output, false, error);
    int exitCode = 1;
    if (pid != 0)
        awaitStep(pid, exitCode);
    const std::vector<std::string> said = linesOf(stepOutput(output, 1 << 16));
    close(output);
    if (exitCode != 0 || said.size() != 1 || said[0].empty())
        return std::string();
    // A name without a folder: g++ starts it through the search path.
    return said[0].find('/') == std::string::npos ? onSearchPath(said[0]) : said[0];
}

}  // namespace toolchain
