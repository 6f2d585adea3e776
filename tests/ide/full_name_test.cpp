// The full names the IDE keeps: a name given relatively to the IDE's folder
// names the same file from any other folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ide/model/full_name.hpp"
#include "tool_run.hpp"

namespace ide {
namespace {

namespace fs = std::filesystem;

// Works in `folder` for as long as it lives.
struct InFolder {
    explicit InFolder(const std::string& folder) : before(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(before); }
    fs::path before;
};

TEST(FullName, NamesTheFileTheSystemReadsFromAnyFolder)
{
    TempFolder temp("quv-full-name-");
    // The folder as getcwd names it, without a link of TMPDIR's.
    const std::string top = fs::canonical(temp.path).string();
    fs::create_directories(top + "/deep/s2");
    fs::create_directories(top + "/K/sub");
    fs::create_directory_symlink(top + "/K/sub", top + "/deep/s2/link");
    InFolder in(top + "/deep/s2");
    const struct {
        const char* name;
        std::string full;
    } cases[] = {
        {"rd.e", top + "/deep/s2/rd.e"},
        {"./rd.e", top + "/deep/s2/rd.e"},
        {"../../K/rd.e", top + "/K/rd.e"},
        {"..//.././K/./rd.e", top + "/K/rd.e"},
        // Through a link ".." is the parent of its target, not of the link.
        {"link/../rd.e", top + "/deep/s2/link/../rd.e"},
        {"link/../../K/rd.e", top + "/deep/s2/link/../../K/rd.e"},
        // A step that is no folder keeps its "..": the system would refuse the name too.
        {"missing/../rd.e", top + "/deep/s2/missing/../rd.e"},
        {"/a/./b//c.e", "/a/b/c.e"},
        {"/../a.e", "/a.e"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FullName(c.name), c.full) << c.name;
    // And they name from elsewhere the file they named here.
    std::ofstream(top + "/K/rd.e") << "x";
    const std::string names[] = {"../../K/rd.e", "link/../rd.e", "link/../../K/rd.e"};
    std::vector<std::string> full;
    for (const std::string& name : names)
        full.push_back(FullName(name));
    fs::current_path("/");
    for (const std::string& name : full)
        EXPECT_EQ(fs::canonical(name), fs::path(top + "/K/rd.e")) << name;
}

} // namespace
} // namespace ide
