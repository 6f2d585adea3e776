/*
 * Names the hidden files tools write before a rename, and removes those left by processes that
 * have ended. hiddenOutput and removeLeftovers build the same folder-and-name prefix, so a
 * leftover is found as that prefix followed by a process id.
 */
#include "platform/toolchain/hidden_output.hpp"

#include <dirent.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace toolchain {

namespace {

std::string folderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    // Keeps the trailing slash, so folder plus file name is a path. A bare name gives an empty
    // folder, which removeLeftovers opens as ".".
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

// The process id that `file` carries after `start` characters: digits, then
// at most a "-" and a serial; 0 when the rest is not of that form.
pid_t ownerOf(const std::string& file, size_t start) {
    const size_t digitsEnd = file.find_first_not_of("0123456789", start);
    const size_t idEnd = digitsEnd == std::string::npos ? file.size() : digitsEnd;
    // More than nine digits is refused, so stol's value fits a pid_t. "12-" and "12x" also give 0.
    if (idEnd == start || idEnd - start > 9)
        return 0;
    if (idEnd < file.size()) {
        const size_t serial = idEnd + 1;
        if (file[idEnd] != '-' || serial == file.size() ||
            file.find_first_not_of("0123456789", serial) != std::string::npos)
            return 0;
    }
    return static_cast<pid_t>(std::stol(file.substr(start, idEnd - start)));
}

}  // namespace

std::string hiddenOutput(const std::string& output, const std::string& tag, const std::string& shortName,
                         int serial) {
    const std::string folder = folderOf(output);
    const std::string name = "." + output.substr(folder.size()) + tag;
    const std::string id = std::to_string(getpid()) + (serial < 0 ? "" : "-" + std::to_string(serial));
    // For "bin/a.exe", tag ".link-" and pid 4321 this gives "bin/.a.exe.link-4321", or
    // "bin/.a.exe.link-4321-2" with serial 2. shortName replaces the name part when it would pass
    // NAME_MAX.
    return folder + (name.size() + id.size() <= NAME_MAX ? name : shortName) + id;
}

bool leftByAGoneProcess(const std::string& name, const std::string& prefix) {
    // A name no longer than the prefix carries no id.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const pid_t owner = ownerOf(name, prefix.size());
    // Signal 0 only probes. Only ESRCH counts as gone, so EPERM for another user's process keeps
    // the file, and this process's own file is skipped.
    return owner > 0 && owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH;
}

void removeLeftovers(const std::string& output, const std::string& tag, const std::string& shortName) {
    const std::string folder = folderOf(output);
    const std::string name = "." + output.substr(folder.size()) + tag;
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = readdir(entries)) {
        const std::string file = entry->d_name;
        // Both prefixes are tried, since hiddenOutput may have used either.
        if (leftByAGoneProcess(file, name) || leftByAGoneProcess(file, shortName))
            unlink((folder + file).c_str());
    }
    closedir(entries);
}

}  // namespace toolchain
