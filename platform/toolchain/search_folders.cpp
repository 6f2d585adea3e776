#include "platform/toolchain/search_folders.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/toolchain/tool_steps.hpp"

namespace toolchain {

namespace {

// The most bytes of what g++ -v says: far more than its list takes.
constexpr std::size_t kMostSaid = 1 << 20;

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names in folders, each folder listed once: only a name whose first
// part a folder holds can be a file there.
class FolderEntries {
public:
    // Whether `folder` holds a file g++ would open for `name`: anything but
    // a folder (g++ passes over a folder of that name), or what cannot be
    // told (a folder that may be searched but not listed).
    bool holds(const std::string& folder, const std::string& name) {
        const Listing& listing = listingOf(folder);
        if (!listing.there || (listing.listed && !listing.names.count(name.substr(0, name.find('/')))))
            return false;
        struct stat st;
        if (stat((folder + "/" + name).c_str(), &st) == 0)
            return !S_ISDIR(st.st_mode);
        return errno != ENOENT && errno != ENOTDIR;
    }

private:
    struct Listing {
        bool there = true;
        bool listed = false;
        std::set<std::string> names;
    };

    const Listing& listingOf(const std::string& folder) {
        auto found = listings.find(folder);
        if (found != listings.end())
            return found->second;
        Listing& listing = listings[folder];
        DIR* dir = opendir(folder.c_str());
        if (!dir) {
            listing.there = errno != ENOENT && errno != ENOTDIR;
            return listing;
        }
        while (const dirent* entry = readdir(dir))
            listing.names.insert(entry->d_name);
        closedir(dir);
        listing.listed = true;
        return listing;
    }

    std::map<std::string, Listing> listings;
};

// Calls visit(folder, name, inBefore) once for each place ahead of where a
// header was found, until it says true: for each header and each folder of
// `searched` it lies in (the folder, a slash and the name g++ found it by),
// the same name in each folder of `before`, then in each folder of
// `searched` before that one.
template <typename Visit>
void forEachPlaceAhead(const std::vector<std::string>& before, const std::vector<std::string>& searched,
                       const std::vector<std::string>& headers, Visit visit) {
    std::set<std::pair<std::size_t, std::string>> seen;
    const auto place = [&](std::size_t folder, const std::string& name) {
        if (!seen.emplace(folder, name).second)
            return false;
        return folder < before.size() ? visit(before[folder], name, true)
                                      : visit(searched[folder - before.size()], name, false);
    };
    for (const std::string& header : headers) {
        for (std::size_t i = 0; i < searched.size(); ++i) {
            const std::string& folder = searched[i];
            if (header.size() <= folder.size() + 1 || header.compare(0, folder.size(), folder) != 0 ||
                header[folder.size()] != '/')
                continue;
            const std::string name = header.substr(folder.size() + 1);
            for (std::size_t j = 0; j < before.size() + i; ++j)
                if (place(j, name))
                    return;
        }
    }
}

// The folders searched before g++'s own `searched`: those of `plain`
// that are no system folder (g++ leaves such a folder out there and
// searches it at the system's place), then those of `system`.
std::vector<std::string> foldersBefore(const std::vector<std::string>& plain, const std::vector<std::string>& system,
                                       const std::vector<std::string>& searched) {
    std::set<std::pair<dev_t, ino_t>> systems;
    struct stat st;
    for (const auto* list : {&system, &searched})
        for (const std::string& folder : *list)
            if (stat(folder.c_str(), &st) == 0)
                systems.emplace(st.st_dev, st.st_ino);
    std::vector<std::string> before;
    for (const std::string& folder : plain)
        if (stat(folder.c_str(), &st) != 0 || !systems.count({st.st_dev, st.st_ino}))
            before.push_back(folder);
    before.insert(before.end(), system.begin(), system.end());
    return before;
}

}  // namespace

bool askSearchFolders(const std::string& gxx, const std::vector<std::string>& options, SearchFolders& folders,
                      std::string& error) {
    const int output = stepOutputFile();
    if (output < 0) {
        error = "cannot make a file for g++'s list of include folders";
        return false;
    }
    std::vector<std::string> argv = {gxx};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"-E", "-v", "-x", "c++-header", "/dev/null"});
    pid_t pid;
    {
        // The words are read in the C locale's; the list is g++'s own.
        const StepEnvironment plain({{"LC_ALL", "C"}, {"CPATH", nullptr}, {"CPLUS_INCLUDE_PATH", nullptr}});
        pid = startStep(argv, output, false, error);
    }
    int exitCode = 0;
    if (pid != 0)
        awaitStep(pid, exitCode);
    const std::string said = pid != 0 ? stepOutput(output, kMostSaid) : std::string();
    close(output);
    if (pid == 0)
        return false;
    if (exitCode != 0 || !readVerboseSearchList(said, folders)) {
        error = "g++ did not tell its include folders (exit code " + std::to_string(exitCode) + ")";
        return false;
    }
    return true;
}

bool readVerboseSearchList(const std::string& said, SearchFolders& folders) {
    const std::string ignored = "ignoring nonexistent directory \"";
    bool inList = false, listed = false;
    for (const std::string& line : linesOf(said)) {
        if (line.rfind(ignored, 0) == 0 && line.size() > ignored.size() + 1 && line.back() == '"') {
            folders.missing.push_back(line.substr(ignored.size(), line.size() - ignored.size() - 1));
        } else if (line == "#include <...> search starts here:") {
            inList = true;
        } else if (line == "End of search list.") {
            listed = inList;
            inList = false;
        } else if (inList && line.size() > 1 && line[0] == ' ') {
            folders.searched.push_back(line.substr(line.find_first_not_of(' ')));
        }
    }
    return listed && !folders.searched.empty();
}

std::string searchFoldersText(const SearchFolders& folders) {
    std::string text;
    for (const std::string& folder : folders.searched)
        text += "searched " + folder + "\n";
    for (const std::string& folder : folders.missing)
        text += "missing " + folder + "\n";
    for (const std::string& file : folders.passedBy)
        text += "passed " + file + "\n";
    return text;
}

bool readSearchFolders(const std::string& text, SearchFolders& folders) {
    for (const std::string& line : linesOf(text)) {
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank), path = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (path.empty())
            return false;
        if (key == "searched")
            folders.searched.push_back(path);
        else if (key == "missing")
            folders.missing.push_back(path);
        else if (key == "passed")
            folders.passedBy.insert(path);
        else
            return false;
    }
    return !folders.searched.empty();
}

Ahead whatStandsAhead(const std::vector<std::string>& plain, const std::vector<std::string>& system,
                      const SearchFolders& folders, const std::vector<std::string>& headers) {
    // g++ searches a folder that has come since at a place of its list.
    for (const std::string& folder : folders.missing)
        if (isFolder(folder))
            return Ahead::InOwnFolder;
    FolderEntries entries;
    Ahead found = Ahead::Nothing;
    const auto standsAhead = [&](const std::string& folder, const std::string& name, bool inBefore) {
        if ((!inBefore && folders.passedBy.count(folder + "/" + name)) || !entries.holds(folder, name))
            return false;
        found = inBefore ? Ahead::InFolderBefore : Ahead::InOwnFolder;
        return !inBefore;
    };
    forEachPlaceAhead(foldersBefore(plain, system, folders.searched), folders.searched, headers, standsAhead);
    return found;
}

std::set<std::string> filesAhead(const SearchFolders& folders, const std::vector<std::string>& headers) {
    FolderEntries entries;
    std::set<std::string> files;
    forEachPlaceAhead({}, folders.searched, headers, [&](const std::string& folder, const std::string& name, bool) {
        if (entries.holds(folder, name))
            files.insert(folder + "/" + name);
        return false;
    });
    return files;
}

std::set<std::string> filesAhead(const std::vector<std::string>& first, const std::vector<std::string>& chain,
                                 const std::vector<std::string>& headers) {
    FolderEntries entries;
    std::set<std::string> files;
    forEachPlaceAhead(first, chain, headers, [&](const std::string& folder, const std::string& name, bool) {
        if (entries.holds(folder, name))
            files.insert(folder + "/" + name);
        return false;
    });
    return files;
}

}  // namespace toolchain
