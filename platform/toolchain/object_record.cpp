/*
 * Decides whether an object compiled by g++ can be kept, and after a compile records what it was
 * made from. The constructor gathers what every key shares: the kEnvironment values and the paths
 * of cc1plus and as, which are also inputs. record reads the dependency rule that listingOptions
 * makes g++ write and asks g++ once for its own search folders. It stores the inputs with the
 * files it found standing before the compile as passed by. upToDate finds the record under the
 * same keyOf key and rejects it when a missing folder now exists or filesAhead yields a file
 * neither read nor passed by.
 */
#include "platform/toolchain/object_record.hpp"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/toolchain/file_state.hpp"
#include "platform/toolchain/precompiled_header.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "platform/toolchain/tool_steps.hpp"

namespace toolchain {

namespace {

// What of g++'s environment changes what a compile reads or makes.
const char* const kEnvironment[] = {"CPATH",   "CPLUS_INCLUDE_PATH", "GCC_EXEC_PREFIX", "COMPILER_PATH",
                                    "LC_ALL",  "LC_CTYPE",           "LANG",            "SOURCE_DATE_EPOCH"};

// The most bytes of g++'s list of the files a compile read.
constexpr std::size_t kMostListBytes = 16 << 20;

// `path` with each run of slashes one slash and no slash at its end, as
// g++ writes an include folder's name before a header's.
std::string tidied(const std::string& path) {
    // Example: "a//b/" gives "a/b"; "/" and "//" give "/", since the last slash stays when nothing
    // else is left.
    std::string out;
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/')
            out += c;
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The elements of a colon-separated list of g++'s environment, an empty one
// the current folder.
std::vector<std::string> listOf(const char* variable) {
    // Example: "a::b" gives {"a", ".", "b"} and "a:" gives {"a", "."}; an unset or empty variable
    // gives no folders.
    std::vector<std::string> folders;
    const char* value = std::getenv(variable);
    if (!value || !*value)
        return folders;
    const std::string list = value;
    for (std::size_t start = 0;;) {
        const std::size_t colon = list.find(':', start);
        const std::string folder = list.substr(start, colon == std::string::npos ? colon : colon - start);
        folders.push_back(folder.empty() ? "." : folder);
        if (colon == std::string::npos)
            return folders;
        start = colon + 1;
    }
}

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The folders a quoted include looks in first: those of the files read.
std::vector<std::string> includersOf(const std::vector<std::string>& files) {
    std::vector<std::string> folders;
    std::set<std::string> seen;
    for (const std::string& file : files)
        if (seen.insert(folderOf(file)).second)
            folders.push_back(folderOf(file));
    return folders;
}

// Whether `file`, found in one of `folders`, stood there before `started`:
// no part of its name below that folder, nor the folder, came or changed
// since, so g++ met it there if it looked.
bool stoodBefore(const std::string& file, const std::vector<std::string>& folders, const struct timespec& started) {
    // The longest folder that is a proper prefix of the file up to a slash wins: with "/usr" and
    // "/usr/include", "/usr/include/a.h" is placed in "/usr/include".
    std::string place;
    for (const std::string& folder : folders)
        if (file.size() > folder.size() + 1 && file.compare(0, folder.size(), folder) == 0 &&
            file[folder.size()] == '/' && folder.size() > place.size())
            place = folder;
    if (place.empty())
        return false;
    // Checks the folder, then each longer prefix, then the whole file: for "/usr/include/sys/a.h"
    // that is "/usr/include", "/usr/include/sys" and the file itself.
    for (std::size_t at = place.size();; at = file.find('/', at + 1)) {
        struct stat st;
        if (stat(file.substr(0, at).c_str(), &st) != 0 || !settledBefore(st, started))
            return false;
        if (at == std::string::npos)
            return true;
    }
}

}  // namespace

ObjectRecords::ObjectRecords(const std::string& gxx_, const std::vector<std::string>& options_,
                             const std::vector<std::string>& flags_, const std::vector<std::string>& includes_)
    : gxx(gxx_), options(options_), flags(flags_), includes(includes_) {
    char here[PATH_MAX];
    folder = getcwd(here, sizeof here) ? here : "";
    std::vector<std::string> searched = includes;
    for (const char* variable : {"CPATH", "CPLUS_INCLUDE_PATH"})
        for (const std::string& element : listOf(variable))
            searched.push_back(element);
    for (const std::string& element : searched)
        relativeFolders = relativeFolders || element.empty() || element[0] != '/';
    for (const char* variable : kEnvironment) {
        const char* value = std::getenv(variable);
        // Unset variables go in as a bare name, so setting one later, even to an empty value,
        // changes the key.
        common.push_back(std::string("environment ") + variable + (value ? "=" + std::string(value) : ""));
    }
    programs.push_back(gxx);
    programsKnown = true;
    for (const char* name : {"cc1plus", "as"}) {
        const std::string file = programOfGxx(gxx, name);
        // An empty path from programOfGxx leaves programsKnown false, and then upToDate always
        // answers false and record writes nothing.
        programsKnown = programsKnown && !file.empty();
        programs.push_back(file);
        common.push_back(std::string("program ") + name + " " + file);
    }
}

std::vector<std::string> ObjectRecords::listingOptions(const std::string& depfile) {
    // Makes g++ write its dependency rule to `depfile` with the literal target "o", whatever the
    // object is called.
    return {"-MD", "-MF", depfile, "-MT", "o"};
}

std::vector<std::string> ObjectRecords::keyOf(const std::string& source, const std::string& object) const {
    std::vector<std::string> key = common;
    // A name taken from the current folder names another file from another.
    if (relativeFolders || source.empty() || source[0] != '/')
        key.push_back("folder " + folder);
    std::vector<std::string> words = {gxx};
    words.insert(words.end(), options.begin(), options.end());
    // The key carries every command word in order, the source and object included, so a changed
    // flag or path misses the record.
    words.insert(words.end(), {"-c", source, "-o", object});
    words.insert(words.end(), flags.begin(), flags.end());
    for (const std::string& word : words)
        key.push_back("word " + word);
    return key;
}

std::vector<std::string> ObjectRecords::chainOf(const std::vector<std::string>& ownFolders) const {
    // The order is the -I folders, then CPATH, then CPLUS_INCLUDE_PATH as set now, then the given
    // folders, all tidied.
    std::vector<std::string> chain = includes;
    for (const char* variable : {"CPATH", "CPLUS_INCLUDE_PATH"})
        for (const std::string& folder : listOf(variable))
            chain.push_back(folder);
    chain.insert(chain.end(), ownFolders.begin(), ownFolders.end());
    for (std::string& folder : chain)
        folder = tidied(folder);
    return chain;
}

bool ObjectRecords::upToDate(const std::string& source, const std::string& object) {
    MadeFrom made;
    SearchFolders folders;
    // No known programs, no record under this key, or notes that do not parse all mean a
    // recompile.
    if (!programsKnown || !records.holds(object, keyOf(source, object), made) ||
        !readSearchFolders(joined(made.notes), folders))
        return false;
    // A search folder that was missing when recorded and exists now could hold a header found
    // before one that was read.
    for (const std::string& folder : folders.missing)
        if (isFolder(folder))
            return false;
    const std::set<std::string> read(made.inputs.begin(), made.inputs.end());
    std::vector<std::string> headers;
    // The headers are the inputs other than the tidied source and the compiler programs, matching
    // what record handed to includersOf.
    for (const std::string& input : made.inputs)
        if (input != tidied(source) && std::find(programs.begin(), programs.end(), input) == programs.end())
            headers.push_back(input);
    // Any file filesAhead yields that was neither read nor recorded as passed by means the compile
    // could now find something else.
    for (const std::string& file : filesAhead(includersOf(headers), chainOf(folders.searched), headers))
        if (!folders.passedBy.count(file) && !read.count(file))
            return false;
    return true;
}

void ObjectRecords::record(const std::string& source, const std::string& object, const std::string& depfile,
                           const struct timespec& started, const struct stat& produced,
                           const std::vector<std::string>& precompiledHeaders, const std::string& privateFolder) {
    if (!programsKnown)
        return;
    // g++'s own search folders are asked for once per ObjectRecords, with the options and the -D
    // flags; a failure stays in ownKnown and is not retried.
    if (!ownAsked) {
        ownAsked = true;
        std::vector<std::string> asked = options;
        for (const std::string& flag : flags)
            if (flag.compare(0, 2, "-D") == 0)
                asked.push_back(flag);
        std::string error;
        ownKnown = askSearchFolders(gxx, asked, own, error);
    }
    std::string rule;
    // A list that fills all kMostListBytes may have been cut short, so nothing is recorded then,
    // just as when the file cannot be read.
    if (!ownKnown || !readFileStart(depfile, kMostListBytes, rule) || rule.size() == kMostListBytes)
        return;
    std::vector<std::string> headers;
    const std::string privatePart = privateFolder.empty() ? std::string() : privateFolder + "/";
    for (const std::string& file : ruleDependencies(rule))
        if (privatePart.empty() || file.compare(0, privatePart.size(), privatePart) != 0)
            headers.push_back(tidied(file));
    // The copy of the run-time header is the first; the source's own include reads the header itself.
    for (std::size_t i = 1; i < precompiledHeaders.size(); ++i)
        headers.push_back(tidied(precompiledHeaders[i]));
    MadeFrom made;
    made.key = keyOf(source, object);
    // The inputs start with the three programs, then the headers; `read` is built before the
    // source is taken out of the headers.
    made.inputs = programs;
    made.inputs.insert(made.inputs.end(), headers.begin(), headers.end());
    const std::set<std::string> read(made.inputs.begin(), made.inputs.end());
    headers.erase(std::remove(headers.begin(), headers.end(), tidied(source)), headers.end());
    SearchFolders folders = own;
    const std::vector<std::string> includers = includersOf(headers);
    const std::vector<std::string> chain = chainOf(own.searched);
    // The folders stoodBefore may place a file under: the includers first, then the chain.
    std::vector<std::string> places = includers;
    places.insert(places.end(), chain.begin(), chain.end());
    // A file that came meanwhile may have come after g++ looked: it is not
    // one g++ passed by, and the next build compiles again.
    for (const std::string& file : filesAhead(includers, chain, headers))
        if (!read.count(file) && stoodBefore(file, places, started))
            folders.passedBy.insert(file);
    // Stored as lines; upToDate joins them back with line ends before parsing them.
    made.notes = linesOf(searchFoldersText(folders));
    records.write(object, made, started, produced);
}

}  // namespace toolchain
