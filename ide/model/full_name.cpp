/*
 * Builds the absolute name as a stack of steps: each step is pushed, except that a ".." pops the
 * step before it when that step is a real folder. joined turns the stack back into a
 * slash-separated path; for example "/a/./b//../c", with b a folder, gives a, then b, then b
 * popped, then c, so "/a/c".
 */
#include "ide/model/full_name.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

namespace ide {

namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& steps)
{
    std::string path;
    for (const std::string& step : steps)
        path += "/" + step;
    // With no steps left the result is the root, so "/a/.." with a a folder gives "/".
    return path.empty() ? "/" : path;
}

bool isFolderNotLink(const std::string& path)
{
    std::error_code error;
    // symlink_status does not follow a link, so a link reports its own type and its ".." is kept.
    // A failed lookup gives a type that is not directory, so that ".." stays too.
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

} // namespace

std::string FullName(const std::string& name)
{
    if (name.empty())
        return name;
    std::string path = name;
    if (name[0] != '/') {
        std::error_code error;
        const std::string folder = fs::current_path(error).string();
        // A folder that is not absolute would make a relative result, so the name is returned as
        // given.
        if (error || folder.empty() || folder[0] != '/')
            return name;
        path = folder + "/" + name;
    }
    std::vector<std::string> steps;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string step = path.substr(at, end - at);
        at = end + 1;
        if (step.empty() || step == ".")
            continue;
        if (step == ".." && steps.empty())
            continue;  // the root's parent is the root
        // A ".." that was kept is never popped by a later "..", so "/l/../.." with l a link keeps
        // all three steps.
        if (step == ".." && steps.back() != ".." && isFolderNotLink(joined(steps))) {
            steps.pop_back();
            continue;
        }
        steps.push_back(step);
    }
    return joined(steps);
}

} // namespace ide
