#include "platform/toolchain/precompiled_header.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

#include "platform/toolchain/precompiled_record.hpp"

namespace toolchain {

namespace {

// The most bytes looked at: the start of a source for its first include, or
// a whole header that might be the run-time header (far larger than it).
constexpr std::size_t kMostBytes = 1 << 20;

// The first `limit` bytes of a regular file (a pipe or a device is not read:
// its bytes would be gone for the compiler); false when it cannot be read.
bool readStart(const std::string& path, std::size_t limit, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bytes.clear();
    char buffer[65536];
    while (ok && bytes.size() < limit) {
        const ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return ok;
}

// The whole file; false when it is longer than a header would be.
bool readAll(const std::string& path, std::string& bytes) {
    return readStart(path, kMostBytes, bytes) && bytes.size() < kMostBytes;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file `#include "name"` in `includer` stands for, as g++ looks for it:
// in the includer's folder, then in the include folders in order; empty when
// it is elsewhere or nowhere.
std::string findQuoted(const std::string& name, const std::string& includer, const std::vector<std::string>& includes) {
    if (name[0] == '/')
        return isRegularFile(name) ? name : std::string();
    const std::string here = folderOf(includer);
    if (isRegularFile(here + "/" + name))
        return here + "/" + name;
    for (const std::string& folder : includes)
        if (isRegularFile(folder + "/" + name))
            return folder + "/" + name;
    return std::string();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Skips blanks, line ends and comments from `at`; false at anything else
// that is no token (a line joined by a backslash, a comment left open).
bool skipSpace(const std::string& text, std::size_t& at) {
    while (at < text.size()) {
        const char c = text[at];
        if (isBlank(c) || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++at;
        } else if (text.compare(at, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", at + 2);
            if (end == std::string::npos)
                return false;
            at = end + 2;
        } else if (text.compare(at, 2, "//") == 0) {
            const std::size_t end = text.find('\n', at);
            if (end == std::string::npos)
                return false;
            if (text.find('\\', at) < end)
                return false;
            at = end + 1;
        } else {
            return true;
        }
    }
    return true;
}

// Whether the rest of the line from `at` holds only blanks and comments.
bool restOfLineIsSpace(const std::string& text, std::size_t at) {
    const std::size_t end = text.find('\n', at);
    const std::string rest = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::size_t i = 0;
    while (i < rest.size() && (isBlank(rest[i]) || rest[i] == '\r'))
        ++i;
    if (i == rest.size())
        return true;
    if (rest.compare(i, 2, "//") == 0)
        return rest.find('\\', i) == std::string::npos;
    if (rest.compare(i, 2, "/*") == 0) {
        const std::size_t close = rest.find("*/", i + 2);
        return close != std::string::npos && restOfLineIsSpace(rest, close + 2);
    }
    return false;
}

// The names through which g++ may have found each of `headers`: every tail
// of its path, from the file's own name up to the whole path, as the header
// was found as a search folder's path followed by the name it was included by.
std::set<std::string> namesFoundBy(const std::vector<std::string>& headers) {
    std::set<std::string> names;
    for (const std::string& header : headers)
        for (std::size_t slash = header.find('/'); slash != std::string::npos; slash = header.find('/', slash + 1))
            if (slash + 1 < header.size())
                names.insert(header.substr(slash + 1));
    for (const std::string& header : headers)
        if (!header.empty() && header[0] != '/')
            names.insert(header);
    return names;
}

// Whether `folder` holds a file g++ would open for one of `names` (what is
// not a folder: g++ passes over a folder of that name).
bool holdsAny(const std::string& folder, const std::set<std::string>& names) {
    // Only a name whose first part is in the folder can be found there; a
    // folder that cannot be listed (but perhaps searched) is asked for each.
    std::set<std::string> entries;
    DIR* dir = opendir(folder.c_str());
    if (!dir && (errno == ENOENT || errno == ENOTDIR))
        return false;
    if (dir) {
        while (const dirent* entry = readdir(dir))
            entries.insert(entry->d_name);
        closedir(dir);
    }
    for (const std::string& name : names) {
        if (dir && !entries.count(name.substr(0, name.find('/'))))
            continue;
        struct stat st;
        if (stat((folder + "/" + name).c_str(), &st) == 0 ? !S_ISDIR(st.st_mode) : errno != ENOENT && errno != ENOTDIR)
            return true;
    }
    return false;
}

// The include folders of g++'s environment for C++ (CPATH after the -I
// folders, CPLUS_INCLUDE_PATH after those, both before the system's); an
// empty element stands for the current folder, as for g++.
std::vector<std::string> environmentIncludes() {
    std::vector<std::string> folders;
    for (const char* variable : {"CPATH", "CPLUS_INCLUDE_PATH"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const std::string list = value;
        std::size_t start = 0;
        for (;;) {
            const std::size_t colon = list.find(':', start);
            const std::size_t end = colon == std::string::npos ? list.size() : colon;
            const std::string folder = list.substr(start, end - start);
            folders.push_back(folder.empty() ? "." : folder);
            if (colon == std::string::npos)
                break;
            start = colon + 1;
        }
    }
    return folders;
}

bool modifiedAt(const std::string& path, struct timespec& time) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    time = st.st_mtim;
    return true;
}

bool later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

}  // namespace

std::string firstQuotedInclude(const std::string& text) {
    std::size_t at = 0;
    if (!skipSpace(text, at) || at == text.size() || text[at] != '#')
        return std::string();
    ++at;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (text.compare(at, 7, "include") != 0)
        return std::string();
    at += 7;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at == text.size() || text[at] != '"')
        return std::string();
    const std::size_t close = text.find_first_of("\"\n\\", at + 1);
    if (close == std::string::npos || text[close] != '"' || close == at + 1)
        return std::string();
    if (!restOfLineIsSpace(text, close + 1))
        return std::string();
    return text.substr(at + 1, close - at - 1);
}

std::vector<std::string> ruleDependencies(const std::string& rule) {
    std::vector<std::string> files;
    std::string word;
    bool target = true;
    auto endWord = [&] {
        if (word.empty())
            return;
        if (target && word.back() == ':') {
            target = false;
        } else if (!target) {
            files.push_back(word);
        }
        word.clear();
    };
    for (std::size_t i = 0; i < rule.size(); ++i) {
        const char c = rule[i];
        if (c == '\\' && i + 1 < rule.size() && (rule[i + 1] == ' ' || rule[i + 1] == '#')) {
            word += rule[++i];
        } else if (c == '\\' && i + 1 < rule.size() && (rule[i + 1] == '\n' || rule[i + 1] == '\r')) {
            endWord();
        } else if (c == '$' && i + 1 < rule.size() && rule[i + 1] == '$') {
            word += rule[++i];
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            endWord();
        } else {
            word += c;
        }
    }
    endWord();
    return files;
}

std::string precompiledFolder() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return std::string();
    return folderOf(std::string(self, static_cast<std::size_t>(n))) + "/pch";
}

PrecompiledHeader::PrecompiledHeader(const std::string& folder, const std::vector<std::string>& options,
                                     const std::vector<std::string>& includes_)
    : includes(includes_) {
    const std::vector<std::string> fromEnvironment = environmentIncludes();
    includes.insert(includes.end(), fromEnvironment.begin(), fromEnvironment.end());
    if (!folder.empty() && fits(folder, options))
        copy = folder + "/quv.hpp";
}

bool PrecompiledHeader::fits(const std::string& folder, const std::vector<std::string>& options) {
    std::string written, rule;
    if (!readAll(folder + "/quv.hpp.options", written) || lines(written) != options)
        return false;
    if (!readAll(folder + "/quv.hpp", header) || !readAll(folder + "/quv.hpp.d", rule))
        return false;
    struct timespec made, read;
    if (!modifiedAt(folder + "/quv.hpp.gch", made))
        return false;
    const std::vector<std::string> headers = ruleDependencies(rule);
    if (headers.empty())
        return false;
    for (const std::string& h : headers)
        if (!modifiedAt(h, read) || later(read, made))
            return false;
    // The first is the copy itself, the rest the system's headers.
    const std::set<std::string> names = namesFoundBy(std::vector<std::string>(headers.begin() + 1, headers.end()));
    for (const std::string& include : includes)
        if (holdsAny(include, names))
            return false;
    // Last, as it may read the whole .gch.
    return recordHolds(folder, header, rule);
}

std::string PrecompiledHeader::forcedInclude(const std::string& source) const {
    if (copy.empty())
        return std::string();
    std::string file = source, bytes;
    if (!readStart(file, kMostBytes, bytes))
        return std::string();
    // A generated source reaches the header in two steps (its inner-type
    // header, then its prototype header); a few more are allowed.
    for (int depth = 0; depth < 8; ++depth) {
        const std::string name = firstQuotedInclude(bytes);
        if (name.empty())
            return std::string();
        file = findQuoted(name, file, includes);
        if (file.empty() || !readStart(file, kMostBytes, bytes))
            return std::string();
        if (bytes == header)
            return copy;
    }
    return std::string();
}

}  // namespace toolchain
