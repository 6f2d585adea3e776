// The record of what an output was made from: it holds while every file it
// names has the bytes it had, whatever happened to the file's times, and a
// make whose inputs changed while it ran leaves none.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/toolchain/file_state.hpp"
#include "platform/toolchain/made_record.hpp"
#include "platform/toolchain/object_record.hpp"
#include "platform/toolchain/precompiled_record.hpp"
#include "tool_run.hpp"

namespace fs = std::filesystem;

namespace {

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Changes the file with `change`, then gives it back its modification time,
// as a copy that keeps times or a package update does.
void keepingTimes(const std::string& path, const std::function<void()>& change) {
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    change();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void touch(const std::string& path) {
    const struct timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), now, 0), 0);
}

class MadeRecord : public ::testing::Test {
public:
    void SetUp() override {
        for (const std::string& file : {input, header, output})
            fs::remove_all(file);
        put(input, "int x;\n");
        put(header, "#define Y 1\n");
        // The inputs settled before the make starts.
        toolchain::awaitTheClockPast(toolchain::preciseNow());
        started = toolchain::fileClockNow();
        put(output, "object bytes");
        ASSERT_EQ(stat(output.c_str(), &produced), 0);
        made.key = {"word g++", "word -c"};
        made.notes = {"a note"};
        made.inputs = {input, header};
    }

    bool holds(const std::vector<std::string>& key = {"word g++", "word -c"}) {
        toolchain::MadeRecords records;
        toolchain::MadeFrom read;
        const bool held = records.holds(output, key, read);
        if (held) {
            EXPECT_EQ(read.notes, made.notes);
            EXPECT_EQ(read.inputs, made.inputs);
        }
        return held;
    }

    TempFolder dir{"quv-made-"};
    const std::string input = dir / "a.cpp", header = dir / "a.hpp", output = dir / "a.obj";
    struct timespec started {};
    struct stat produced {};
    toolchain::MadeFrom made;
};

TEST_F(MadeRecord, HoldsWhileEveryFileHasItsBytes) {
    const struct {
        const char* name;
        std::function<void(MadeRecord&)> change;
        bool holds;
    } cases[] = {
        {"nothing changed", [](MadeRecord&) {}, true},
        {"an input touched", [](MadeRecord& t) { touch(t.input); }, true},
        {"a copy with the same bytes in an input's place",
         [](MadeRecord& t) {
             put(t.dir / "new.hpp", "#define Y 1\n");
             fs::rename(t.dir / "new.hpp", t.header);
         },
         true},
        {"an input's bytes changed, its size and times kept",
         [](MadeRecord& t) { keepingTimes(t.header, [&] { put(t.header, "#define Y 2\n"); }); }, false},
        {"the output's bytes changed, its size and times kept",
         [](MadeRecord& t) { keepingTimes(t.output, [&] { put(t.output, "object bytez"); }); }, false},
        {"an input gone", [](MadeRecord& t) { fs::remove(t.input); }, false},
        {"the record cut short",
         [](MadeRecord& t) {
             const std::string record = toolchain::recordOf(t.output);
             fs::resize_file(record, fs::file_size(record) - 5);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        toolchain::MadeRecords records;
        ASSERT_TRUE(records.write(output, made, started, produced));
        c.change(*this);
        EXPECT_EQ(holds(), c.holds);
        // What held still holds, and so after every check.
        if (c.holds) {
            EXPECT_TRUE(holds());
        }
    }
    SetUp();
    toolchain::MadeRecords records;
    ASSERT_TRUE(records.write(output, made, started, produced));
    EXPECT_FALSE(holds({"word g++", "word -c", "word -DX"})) << "another key";
}

// A make whose input changed after it started may have read it before or
// after the change: it leaves no record. Nor does one whose output's place
// holds another file than the one it made.
TEST_F(MadeRecord, NoRecordForWhatChangedWhileItWasMade) {
    const struct {
        const char* name;
        std::function<void(MadeRecord&)> change;
    } cases[] = {
        {"an input written after the start", [](MadeRecord& t) { put(t.header, "#define Y 2\n"); }},
        {"an input touched after the start", [](MadeRecord& t) { touch(t.input); }},
        {"an input gone", [](MadeRecord& t) { fs::remove(t.input); }},
        {"another file in the output's place",
         [](MadeRecord& t) {
             put(t.dir / "other.obj", "object bytes");
             fs::rename(t.dir / "other.obj", t.output);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fs::remove(toolchain::recordOf(output));
        c.change(*this);
        toolchain::MadeRecords records;
        EXPECT_FALSE(records.write(output, made, started, produced));
        EXPECT_FALSE(fs::exists(toolchain::recordOf(output)));
        EXPECT_FALSE(holds());
    }
}

}  // namespace

namespace {

// cl.exe's record of an object holds the headers g++ listed and, where the
// precompiled header stood for the run-time header, those the .gch read,
// which g++ does not list; not the files of cl.exe's private folder, which
// go with it.
TEST(ObjectRecord, HoldsTheHeadersReadThroughThePrecompiledHeaderToo) {
    TempFolder dir("quv-object-");
    for (const char* folder : {"src", "pch", "private", "system"})
        fs::create_directories(dir / folder);
    const std::string source = dir / "src/a.cpp", object = dir / "src/a.obj", list = dir / "src/a.d";
    const struct {
        const char* name;
        std::string changed;
        bool holds;
    } cases[] = {
        {"nothing changed", "", true},
        {"the source", source, false},
        {"a header g++ listed", dir / "src/aInner.hpp", false},
        {"a header the .gch read", dir / "system/deep.h", false},
        {"the private folder's copy gone", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(source, "#include \"aInner.hpp\"\n");
        put(dir / "src/aInner.hpp", "int a;\n");
        put(dir / "private/quv.hpp", "// the copy\n");
        put(dir / "system/deep.h", "int deep;\n");
        put(list, "o: " + source + " " + dir / "private/quv.hpp" + " " + dir / "src/aInner.hpp" + "\n");
        toolchain::awaitTheClockPast(toolchain::preciseNow());
        const struct timespec started = toolchain::fileClockNow();
        put(object, "object");
        struct stat produced;
        ASSERT_EQ(stat(object.c_str(), &produced), 0);
        toolchain::ObjectRecords records(QUV_GXX, {"-std=gnu++17"}, {"-I" + dir / "system"}, {dir / "system"});
        records.record(source, object, list, started, produced, {dir / "pch/quv.hpp", dir / "system/deep.h"},
                       dir / "private");
        EXPECT_EQ(readFile(toolchain::recordOf(object)).find(dir / "private"), std::string::npos);
        if (!c.changed.empty())
            put(c.changed, readFile(c.changed) + "// changed\n");
        if (std::string(c.name) == "the private folder's copy gone")
            fs::remove(dir / "private/quv.hpp");
        toolchain::ObjectRecords later(QUV_GXX, {"-std=gnu++17"}, {"-I" + dir / "system"}, {dir / "system"});
        EXPECT_EQ(later.upToDate(source, object), c.holds);
        toolchain::ObjectRecords otherFlags(QUV_GXX, {"-std=gnu++17"}, {"-I" + dir / "system", "-DX"},
                                            {dir / "system"});
        EXPECT_FALSE(otherFlags.upToDate(source, object));
    }
}

}  // namespace
