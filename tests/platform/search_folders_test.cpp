// What stands ahead of a header the precompiled header read, in the order g++
// searches its folders: a file in a folder searched before (an -I folder,
// CPATH, CPLUS_INCLUDE_PATH), or in one of g++'s own folders before the one
// the header lay in, or a folder of g++'s list that has come since. Run on
// folders of the test's own, and on what g++ -v says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/toolchain/search_folders.hpp"
#include "tool_run.hpp"

namespace fs = std::filesystem;

namespace {

using toolchain::Ahead;

TEST(SearchFolders, WhatStandsAheadOfAHeaderIsFoundInG_xxsOrder) {
    // g++'s own list: own1, own2 (which holds the header read), own3; later
    // missing, which g++ left out as not there.
    const struct {
        const char* name;
        std::vector<const char*> files;    // made under the test's folder
        std::vector<const char*> folders;  // made under the test's folder
        const char* plain;                 // an -I folder, or none
        const char* system;                // a CPLUS_INCLUDE_PATH folder, or none
        bool passedBy;                     // own1/bits/types.h stood there at the make
        Ahead expected;
    } cases[] = {
        {"nothing ahead", {}, {}, nullptr, nullptr, false, Ahead::Nothing},
        {"in an own folder before", {"own1/bits/types.h"}, {}, nullptr, nullptr, false, Ahead::InOwnFolder},
        {"there at the make already", {"own1/bits/types.h"}, {}, nullptr, nullptr, true, Ahead::Nothing},
        {"a folder of that name", {}, {"own1/bits/types.h"}, nullptr, nullptr, false, Ahead::Nothing},
        {"in an own folder after", {"own3/bits/types.h"}, {}, nullptr, nullptr, false, Ahead::Nothing},
        {"another name", {"own1/bits/other.h"}, {}, nullptr, nullptr, false, Ahead::Nothing},
        {"in an -I folder", {"plain/bits/types.h"}, {}, "plain", nullptr, false, Ahead::InFolderBefore},
        {"in CPLUS_INCLUDE_PATH", {"sys/bits/types.h"}, {}, nullptr, "sys", false, Ahead::InFolderBefore},
        {"-I and own both", {"plain/bits/types.h", "own1/bits/types.h"}, {}, "plain", nullptr, false,
         Ahead::InOwnFolder},
        // g++ searches an -I folder that is one of its own at its own place.
        {"-I naming an own folder", {"own1/bits/types.h"}, {}, "own1", nullptr, true, Ahead::Nothing},
        {"a left-out folder come since", {}, {"missing"}, nullptr, nullptr, false, Ahead::InOwnFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir("quv_search_");
        for (const char* folder : {"own1", "own2/bits", "own3", "plain", "sys"})
            fs::create_directories(dir / folder);
        std::ofstream(dir / "own2/bits/types.h") << "// read\n";
        for (const char* file : c.files) {
            fs::create_directories(fs::path(dir / file).parent_path());
            std::ofstream(dir / file) << "// ahead\n";
        }
        for (const char* folder : c.folders)
            fs::create_directories(dir / folder);
        toolchain::SearchFolders folders;
        folders.searched = {dir / "own1", dir / "own2", dir / "own3"};
        folders.missing = {dir / "missing"};
        if (c.passedBy)
            folders.passedBy.insert(dir / "own1/bits/types.h");
        const std::vector<std::string> plain = c.plain ? std::vector<std::string>{dir / c.plain}
                                                       : std::vector<std::string>{};
        const std::vector<std::string> system = c.system ? std::vector<std::string>{dir / c.system}
                                                         : std::vector<std::string>{};
        EXPECT_EQ(toolchain::whatStandsAhead(plain, system, folders, {dir / "own2/bits/types.h"}), c.expected);
        // What a make records as passed by is what stands ahead in g++'s own folders.
        const std::set<std::string> ahead = toolchain::filesAhead(folders, {dir / "own2/bits/types.h"});
        const bool ownAhead = std::find(c.files.begin(), c.files.end(), std::string("own1/bits/types.h")) != c.files.end();
        EXPECT_EQ(ahead, ownAhead ? std::set<std::string>{dir / "own1/bits/types.h"} : std::set<std::string>{});
    }
}

TEST(SearchFolders, G_xxsWordsAreReadAndKeptBesideTheHeader) {
    const std::string said = "Using built-in specs.\n"
                             "ignoring nonexistent directory \"/usr/local/include/x86_64-linux-gnu\"\n"
                             "ignoring duplicate directory \"/usr/include\"\n"
                             "#include \"...\" search starts here:\n"
                             "#include <...> search starts here:\n"
                             " /usr/include/c++/12\n"
                             " /usr/local/include\n"
                             " /usr/include\n"
                             "End of search list.\n";
    toolchain::SearchFolders folders;
    ASSERT_TRUE(toolchain::readVerboseSearchList(said, folders));
    EXPECT_EQ(folders.searched, (std::vector<std::string>{"/usr/include/c++/12", "/usr/local/include", "/usr/include"}));
    EXPECT_EQ(folders.missing, (std::vector<std::string>{"/usr/local/include/x86_64-linux-gnu"}));

    folders.passedBy = {"/usr/local/include/bits/types.h"};
    toolchain::SearchFolders back;
    ASSERT_TRUE(toolchain::readSearchFolders(toolchain::searchFoldersText(folders), back));
    EXPECT_EQ(back.searched, folders.searched);
    EXPECT_EQ(back.missing, folders.missing);
    EXPECT_EQ(back.passedBy, folders.passedBy);

    // Words without a list, and texts that are no record, are refused.
    toolchain::SearchFolders none;
    EXPECT_FALSE(toolchain::readVerboseSearchList("#include <...> search starts here:\n /usr/include\n", none));
    for (const char* text : {"", "searched\n", "looked /usr/include\n", "missing /x\n"}) {
        toolchain::SearchFolders bad;
        EXPECT_FALSE(toolchain::readSearchFolders(text, bad)) << text;
    }
}

TEST(SearchFolders, G_xxTellsItsOwnFolders) {
    toolchain::SearchFolders folders;
    std::string error;
    ASSERT_TRUE(toolchain::askSearchFolders(QUV_GXX, {}, folders, error)) << error;
    // Its own C++ headers are among them, in a folder of its list.
    EXPECT_TRUE(std::any_of(folders.searched.begin(), folders.searched.end(),
                            [](const std::string& folder) { return fs::exists(folder + "/cstdio"); }));
    toolchain::SearchFolders none;
    EXPECT_FALSE(toolchain::askSearchFolders("/nonexistent/g++", {}, none, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
