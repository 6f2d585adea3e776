// Builds after a change: quvc build compiles the objects whose sources,
// headers or flags changed and links the program when an object or the
// run-time library changed, and nothing else; the program prints what its
// files say after every change.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "job_recorder.hpp"
#include "three_files.hpp"

namespace fs = std::filesystem;

namespace {

using Names = std::set<std::string>;

struct Step {
    const char* name;
    std::function<void(ThreeFiles&)> change;
    Names compiled;
    bool linked;
    // Lines the program prints after the build, besides the three files' own.
    std::vector<std::string> marks;
};

// The lines a unit's mark prints: one per object, as the run-time header's
// static object is one per file that includes it.
std::vector<std::string> eachUnit(const std::string& line) {
    return {line, line, line};
}

TEST(IncrementalBuild, EachBuildCompilesAndLinksWhatChangedAndNothingElse) {
    const Names all = {"main", "left", "right"}, none;
    const Step steps[] = {
        {"the first build", [](ThreeFiles&) {}, all, true, {}},
        {"nothing changed", [](ThreeFiles&) {}, none, false, {}},
        {"a source touched", [](ThreeFiles& p) { p.touch("project/left.e"); }, none, false, {}},
        {"a generated file touched", [](ThreeFiles& p) { p.touch("project/rightInner.hpp"); }, none, false, {}},
        {"a source edited", [](ThreeFiles& p) { p.setText("left", 1); }, {"left"}, true, {}},
        {"the edit undone", [](ThreeFiles& p) { p.setText("left", 0); }, {"left"}, true, {}},
        {"a line added to the run-time header", [](ThreeFiles& p) { p.setHeader(1); }, all, true,
         eachUnit("unit 0 header 1")},
        {"the run-time header touched", [](ThreeFiles& p) { p.touch("runtime/quv.hpp"); }, none, false,
         eachUnit("unit 0 header 1")},
        {"a define of CFLAGS", [](ThreeFiles& p) { p.setDefine(5); }, all, true, eachUnit("unit 5 header 1")},
        {"the same CFLAGS", [](ThreeFiles&) {}, none, false, eachUnit("unit 5 header 1")},
        {"CFLAGS gone", [](ThreeFiles& p) { p.setDefine(-1); }, all, true, eachUnit("unit 0 header 1")},
        // Compiled again to the same bytes, which the program was linked from.
        {"an object removed", [](ThreeFiles& p) { fs::remove(p.dir / "project/right.obj"); }, {"right"}, false,
         eachUnit("unit 0 header 1")},
        {"an object damaged in its place",
         [](ThreeFiles& p) {
             const std::string object = p.dir / "project/main.obj";
             std::string bytes = readBytes(object);
             bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
             const struct stat before = stateOf(object);
             writeBytes(object, bytes);
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             utimensat(AT_FDCWD, object.c_str(), times, 0);
         },
         {"main"}, false, eachUnit("unit 0 header 1")},
        {"an object's record removed", [](ThreeFiles& p) { fs::remove(p.dir / "project/left.obj.record"); },
         {"left"}, false, eachUnit("unit 0 header 1")},
        {"the program removed", [](ThreeFiles& p) { fs::remove(p.dir / "project/three.exe"); }, none, true,
         eachUnit("unit 0 header 1")},
        {"the run-time library touched", [](ThreeFiles& p) { p.touch("lib/quvfuncs.lib"); }, none, false,
         eachUnit("unit 0 header 1")},
        {"the run-time library in another folder",
         [](ThreeFiles& p) {
             fs::create_directory(p.dir / "lib2");
             fs::copy_file(p.dir / "lib/quvfuncs.lib", p.dir / "lib2/quvfuncs.lib");
             p.libraryFolder = "lib2";
         },
         none, true, eachUnit("unit 0 header 1")},
        {"the run-time header as it was", [](ThreeFiles& p) { p.setHeader(0); }, all, true, {}},
        // The makefile names the files in full now: other commands.
        {"the project named in full from another folder",
         [](ThreeFiles& p) {
             fs::create_directory(p.dir / "elsewhere");
             p.runIn = "elsewhere";
             p.projectName = p.dir / "project/three.prj";
         },
         all, true, {}},
        {"the same from a third folder",
         [](ThreeFiles& p) {
             fs::create_directory(p.dir / "third");
             p.runIn = "third";
         },
         none, false, {}},
    };
    ThreeFiles project;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(project);
        const ThreeFiles::Outputs before = project.outputs();
        const Built built = project.build();
        ASSERT_EQ(built.status, 0) << built.out << project.log();
        EXPECT_EQ(built.compiled, step.compiled) << built.out;
        const ThreeFiles::Outputs after = project.outputs();
        for (const std::string& unit : ThreeFiles::kUnits)
            EXPECT_EQ(after.objects.at(unit) != before.objects.at(unit), step.compiled.count(unit) > 0) << unit;
        EXPECT_EQ(after.program != before.program, step.linked);
        EXPECT_EQ(project.run(), project.expected(step.marks));
    }
}

// A build makes nothing again where a build before it in the same session
// (the IDE's, which keeps one for all its jobs) made the same files: an
// unchanged project translates to the same bytes in each job, which are not
// written again, also after a job of one file numbered its names on.
TEST(IncrementalBuild, TheJobsOfOneSessionWriteAnUnchangedProjectNoMore) {
    ThreeFiles project;
    CompileSession session;
    const auto makefileJob = [&] {
        QUVCompiler driver(session);
        driver.generateMakefile(project.sources(), project.dir / "project/three.prj");
        EXPECT_TRUE(driver.records().empty());
    };
    makefileJob();
    const std::map<std::string, struct stat> first = project.generated();
    std::map<std::string, std::string> bytes;
    for (const auto& file : first)
        bytes[file.first] = readBytes(project.dir / ("project/" + file.first));
    makefileJob();
    for (const auto& [name, state] : project.generated())
        EXPECT_TRUE(sameFile(state, first.at(name))) << name << " written again";
    {
        QUVCompiler driver(session);
        driver.compileFile(project.dir / "project/left.e");
        EXPECT_TRUE(driver.records().empty());
    }
    makefileJob();
    for (const auto& [name, state] : project.generated()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readBytes(project.dir / ("project/" + name)), bytes.at(name));
        if (name.compare(0, 4, "left") != 0) {
            EXPECT_TRUE(sameFile(state, first.at(name))) << "written again";
        }
    }
}

}  // namespace
