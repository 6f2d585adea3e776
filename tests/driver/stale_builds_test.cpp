// No build leaves a stale object: random edits to a project of three files
// (a source's text, the run-time header that each file's output depends on,
// CFLAGS with a define the program prints, a touch without a change, a build
// stopped in the middle), a build after each, and what the program prints
// compared with what a clean build of the same files prints.
//
// QUV_STALE_EDITS sets the number of edits (kEdits by default) and
// QUV_STALE_SEED the seed of their order (1 by default), to run more than
// a test run takes the time for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "job_recorder.hpp"
#include "three_files.hpp"

namespace fs = std::filesystem;

namespace {

const int kEdits = 40;

unsigned fromEnvironment(const char* name, unsigned otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : otherwise;
}

// What a clean build of the project's files prints: a project in a folder of
// its own with the same texts, header and define, and no output of an
// earlier build.
std::string cleanBuildPrints(const ThreeFiles& project) {
    ThreeFiles clean;
    clean.environment = project.environment;
    for (const auto& [unit, variant] : project.texts)
        clean.setText(unit, variant);
    clean.setHeader(project.header);
    clean.setDefine(project.define);
    const Built built = clean.build();
    EXPECT_EQ(built.status, 0) << built.out << clean.log();
    return clean.run();
}

TEST(NeverStale, AProgramBuiltAfterAnyEditPrintsWhatACleanBuildPrints) {
    const unsigned seed = fromEnvironment("QUV_STALE_SEED", 1);
    const unsigned edits = fromEnvironment("QUV_STALE_EDITS", kEdits);
    std::mt19937 random(seed);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    ThreeFiles project;
    ASSERT_EQ(project.build().status, 0) << project.log();
    std::map<std::string, std::string> clean;
    std::ostringstream history;
    history << "seed " << seed << ":";
    for (unsigned edit = 0; edit < edits; ++edit) {
        switch (pick(5)) {
        case 0: {
            const std::string unit = ThreeFiles::kUnits[static_cast<std::size_t>(pick(3))];
            const int variant = pick(2);
            project.setText(unit, variant);
            history << " text " << unit << " " << variant << ";";
            break;
        }
        case 1:
            project.setHeader(pick(3));
            history << " header " << project.header << ";";
            break;
        case 2:
            project.setDefine(pick(2) == 0 ? -1 : 1 + pick(2));
            history << " define " << project.define << ";";
            break;
        case 3: {
            const char* const touched[] = {"project/main.e", "project/left.cpp", "project/rightProto.hpp",
                                           "project/main.obj", "project/three.exe", "runtime/quv.hpp",
                                           "lib/quvfuncs.lib"};
            const std::string file = touched[pick(7)];
            project.touch(file);
            history << " touch " << file << ";";
            break;
        }
        default: {
            // Stopped at a line of the build's own steps, or at one of
            // make's, while it compiles or links.
            const int line = 1 + pick(40);
            const bool whileMaking = pick(2) == 0;
            project.build([&](int number, const std::string& said) {
                return whileMaking ? said.compare(0, 5, "\tcl.e") == 0 || said.compare(0, 5, "\tlink") == 0 ||
                                         number == line + 20
                                   : number == line;
            });
            history << " stopped at " << (whileMaking ? "make" : "line " + std::to_string(line)) << ";";
            break;
        }
        }
        SCOPED_TRACE(history.str());
        const Built built = project.build();
        ASSERT_EQ(built.status, 0) << built.out << project.log();
        std::ostringstream key;
        key << project.texts["main"] << project.texts["left"] << project.texts["right"] << " " << project.header
            << " " << project.define;
        if (!clean.count(key.str())) {
            clean[key.str()] = cleanBuildPrints(project);
            ASSERT_EQ(clean[key.str()], project.expected(project.headerMarks()));
        }
        ASSERT_EQ(project.run(), clean[key.str()]);
    }
}

// The precompiled run-time header beside a tool chain of the test's own,
// with the run-time header and library in it: what reads the .gch changes
// nothing of when an object compiles. A header installed ahead of one the
// objects read (through CPATH, before the system's) reaches every object, and
// its removal too; a .gch made again from the same headers compiles nothing;
// one made from a changed run-time header comes with every object compiled
// again; a tool chain moved elsewhere, its header with it, has every object
// compiled from the header where it is now.
TEST(NeverStale, ThePrecompiledHeaderStandsForWhatTheObjectsRead) {
    ThreeFiles project;
    fs::create_directories(project.dir / "tools/include");
    for (const char* file : {"nmake", "nmake.exe", "cl.exe", "link.exe", "quvfuncs.lib"})
        fs::copy_file(QUV_TOOLCHAIN_DIR "/" + std::string(file), project.dir / ("tools/" + std::string(file)));
    fs::copy(QUV_TOOLCHAIN_DIR "/pch", project.dir / "tools/pch");
    project.toolChain = project.dir / "tools";
    project.includeFolder = "tools/include";
    project.libraryFolder = "tools";
    project.setHeader(0);
    fs::create_directories(project.dir / "ahead");
    project.environment = "CPATH='" + project.dir / "ahead" + "'";
    const std::set<std::string> all = {"main", "left", "right"}, none;
    const std::vector<std::string> ahead(3, "ahead");
    const struct {
        const char* name;
        std::function<void(ThreeFiles&)> change;
        std::set<std::string> compiled;
        std::vector<std::string> marks;
    } steps[] = {
        {"the first build", [](ThreeFiles&) {}, all, {}},
        {"a header installed ahead of one the objects read",
         [](ThreeFiles& p) {
             writeBytes(p.dir / "ahead/string",
                        "#include_next <string>\n#ifndef QUV_AHEAD\n#define QUV_AHEAD\n#include <unistd.h>\n"
                        "namespace {\nconst long ahead = write(1, \"ahead\\n\", 6);\n}\n#endif\n");
         },
         all, ahead},
        {"nothing changed", [](ThreeFiles&) {}, none, ahead},
        {"the header ahead removed", [](ThreeFiles& p) { fs::remove(p.dir / "ahead/string"); }, all, {}},
        {"the .gch gone, made again from the same headers",
         [](ThreeFiles& p) { fs::remove(p.dir / "tools/pch/quv.hpp.gch"); }, none, {}},
        {"the .gch made again from a changed run-time header",
         [](ThreeFiles& p) {
             p.setHeader(1);
             const RunResult made =
                 runCommand("'" QUV_PCH_MAKE "' '" + p.dir / "tools/pch" + "' '" + p.dir / "tools/include/quv.hpp" +
                            "' 2>&1");
             EXPECT_EQ(made.status, 0) << made.out;
         },
         all, std::vector<std::string>(3, "unit 0 header 1")},
        {"the tool chain moved",
         [](ThreeFiles& p) {
             fs::rename(p.dir / "tools", p.dir / "moved tools");
             p.toolChain = p.dir / "moved tools";
             p.includeFolder = "moved tools/include";
             p.libraryFolder = "moved tools";
         },
         all, std::vector<std::string>(3, "unit 0 header 1")},
        {"the moved tool chain's header changed", [](ThreeFiles& p) { p.setHeader(2); }, all,
         std::vector<std::string>(3, "unit 0 header 2")},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(project);
        const Built built = project.build();
        ASSERT_EQ(built.status, 0) << built.out << project.log();
        EXPECT_EQ(built.compiled, step.compiled) << built.out;
        EXPECT_TRUE(fs::exists(project.toolChain + "/pch/quv.hpp.gch"));
        EXPECT_EQ(project.run(), project.expected(step.marks));
        EXPECT_EQ(project.run(), cleanBuildPrints(project));
    }
}

}  // namespace
