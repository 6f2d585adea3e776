#include "platform/toolchain/precompiled_header.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/toolchain/hidden_output.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "platform/toolchain/search_folders.hpp"
#include "platform/toolchain/tool_steps.hpp"

namespace toolchain {

namespace {

// The most bytes looked at: the start of a source for its first include, or
// a whole header that might be the run-time header (far larger than it).
constexpr std::size_t kMostBytes = 1 << 20;

// The whole file; false when it is longer than a header would be.
bool readAll(const std::string& path, std::string& bytes) {
    return readFileStart(path, kMostBytes, bytes) && bytes.size() < kMostBytes;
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
// in the includer's folder, then in the include folders in order, which
// sets `inIncludeFolder`; empty when it is elsewhere or nowhere.
std::string findQuoted(const std::string& name, const std::string& includer, const std::vector<std::string>& includes,
                       bool& inIncludeFolder) {
    inIncludeFolder = false;
    if (name[0] == '/')
        return isRegularFile(name) ? name : std::string();
    const std::string here = folderOf(includer);
    if (isRegularFile(here + "/" + name))
        return here + "/" + name;
    inIncludeFolder = true;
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

// The include folders of g++'s environment variable `variable` (CPATH,
// searched after the -I folders as they are, or CPLUS_INCLUDE_PATH, after
// those as g++'s own are); an empty element stands for the current folder,
// as for g++.
std::vector<std::string> environmentIncludes(const char* variable) {
    std::vector<std::string> folders;
    const char* value = std::getenv(variable);
    if (!value || !*value)
        return folders;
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
    return folders;
}

// The private folders of this tool in the temporary folder:
// "quv-pch-PID-SERIAL".
const char kPrivateTag[] = "quv-pch-";

void removePrivateFolder(const std::string& folder) {
    unlink((folder + "/quv.hpp.gch").c_str());
    unlink((folder + "/quv.hpp").c_str());
    rmdir(folder.c_str());
}

// Removes the private folders in `parent` of processes that are gone
// (killed without a word).
void removeLeftFolders(const std::string& parent) {
    DIR* dir = opendir(parent.c_str());
    if (!dir)
        return;
    std::vector<std::string> left;
    while (const dirent* entry = readdir(dir))
        if (leftByAGoneProcess(entry->d_name, kPrivateTag))
            left.push_back(parent + "/" + entry->d_name);
    closedir(dir);
    for (const std::string& folder : left)
        removePrivateFolder(folder);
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

std::vector<std::string> compilerOptions() {
    // No optimisation: a program's loop that waits for another process to
    // change a shared variable relies on every read going to memory.
    return {"-std=gnu++17", "-pthread"};
}

std::vector<std::string> precompiledOptions() {
    std::vector<std::string> options = compilerOptions();
    for (const char* macro : {"-DWIN32", "-DNDEBUG", "-D_CONSOLE", "-D_MBCS"})
        options.push_back(macro);
    return options;
}

PrecompiledHeader::PrecompiledHeader(const std::string& folder, const std::vector<std::string>& options,
                                     const std::vector<std::string>& includes_)
    : includes(includes_) {
    // g++ reads C_INCLUDE_PATH for C only.
    const std::vector<std::string> plain = environmentIncludes("CPATH");
    includes.insert(includes.end(), plain.begin(), plain.end());
    systemFrom = includes.size();
    const std::vector<std::string> system = environmentIncludes("CPLUS_INCLUDE_PATH");
    includes.insert(includes.end(), system.begin(), system.end());
    // A make again is for the makefiles' compiles only.
    if (!folder.empty())
        isStale = !fits(folder, options) && options == precompiledOptions();
}

PrecompiledHeader::~PrecompiledHeader() {
    if (!own.empty())
        removePrivateFolder(own);
    if (gch >= 0)
        close(gch);
}

bool PrecompiledHeader::fits(const std::string& folder, const std::vector<std::string>& options) {
    PrecompiledFiles files;
    if (!readAll(folder + "/quv.hpp.options", files.options) || linesOf(files.options) != options)
        return false;
    if (!readAll(folder + "/quv.hpp", files.header) || !readAll(folder + "/quv.hpp.d", files.rule) ||
        !readAll(folder + "/quv.hpp.search", files.search) || !readAll(folder + "/quv.hpp.record", files.record))
        return false;
    header = files.header;
    copyVouched = recordVouchesFor(files, header);
    const std::vector<std::string> headers = ruleDependencies(files.rule);
    SearchFolders folders;
    if (headers.empty() || !readSearchFolders(files.search, folders))
        return false;
    // The first is the copy itself, the rest the system's headers. One
    // hidden by an include folder of the compile is no matter of the
    // folder's files: the folder is not stale, but does not fit these
    // compiles. One hidden in g++'s own folders is read by a make again.
    const std::vector<std::string> plain(includes.begin(), includes.begin() + static_cast<long>(systemFrom));
    const std::vector<std::string> system(includes.begin() + static_cast<long>(systemFrom), includes.end());
    switch (whatStandsAhead(plain, system, folders, std::vector<std::string>(headers.begin() + 1, headers.end()))) {
    case Ahead::InFolderBefore:
        return true;
    case Ahead::InOwnFolder:
        return false;
    case Ahead::Nothing:
        break;
    }
    gchHeaders = headers;
    // Last, as it may read the whole .gch.
    gch = openVouchedGch(folder, files);
    return gch >= 0;
}

template <typename Visit>
bool PrecompiledHeader::followIncludes(const std::string& source, Visit visit) const {
    std::string file = source, bytes;
    if (!readFileStart(file, kMostBytes, bytes))
        return false;
    // A generated source reaches the header in two steps (its inner-type
    // header, then its prototype header); a few more are allowed.
    for (int depth = 0; depth < 8; ++depth) {
        const std::string name = firstQuotedInclude(bytes);
        bool inIncludeFolder = false;
        if (name.empty())
            return false;
        file = findQuoted(name, file, includes, inIncludeFolder);
        if (file.empty() || !readFileStart(file, kMostBytes, bytes))
            return false;
        if (visit(file, bytes, inIncludeFolder))
            return true;
    }
    return false;
}

std::string PrecompiledHeader::forcedInclude(const std::string& source) {
    if (gch < 0 || !followIncludes(source, [this](const std::string&, const std::string& bytes, bool) {
            return bytes == header;
        }))
        return std::string();
    return makePrivateFolder() ? own + "/quv.hpp" : std::string();
}

std::string PrecompiledHeader::remakeFrom(const std::string& source) const {
    std::string from;
    if (!isStale)
        return from;
    followIncludes(source, [&](const std::string& file, const std::string& bytes, bool inIncludeFolder) {
        const bool runtime = copyVouched ? bytes == header
                                         : inIncludeFolder && file.size() >= 8 &&
                                               file.compare(file.size() - 8, 8, "/quv.hpp") == 0;
        if (runtime)
            from = bytes;
        return runtime;
    });
    return from;
}

bool PrecompiledHeader::makePrivateFolder() {
    if (!own.empty())
        return true;
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent = tmp && *tmp ? tmp : "/tmp";
    removeLeftFolders(parent);
    std::string folder;
    for (int serial = 0; folder.empty(); ++serial) {
        const std::string name = parent + "/" + kPrivateTag + std::to_string(getpid()) + "-" + std::to_string(serial);
        if (mkdir(name.c_str(), 0700) == 0)
            folder = name;
        else if (errno != EEXIST || serial == 100)
            return false;
    }
    const std::string copy = folder + "/quv.hpp";
    const int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool made = fd >= 0 && write(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size());
    if (fd >= 0)
        made = close(fd) == 0 && made;
    const std::string checked = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(gch);
    made = made && symlink(checked.c_str(), (folder + "/quv.hpp.gch").c_str()) == 0;
    if (!made) {
        removePrivateFolder(folder);
        return false;
    }
    own = folder;
    return true;
}

}  // namespace toolchain
