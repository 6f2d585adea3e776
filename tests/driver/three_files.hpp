// A project of three files (tests/data/driver/three) in a folder of its own,
// built by quvc with our tool chain over a copy of the run-time header and of
// the run-time library, for the tests of builds after a change. What the
// program prints tells each object's age: every file says its text, and a
// variant of the run-time header has each file that includes it print a line
// with the header's variant and the value of a define that CFLAGS may set.
#pragma once
#include <sys/stat.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/driver/driver.hpp"
#include "tool_run.hpp"

struct Built {
    std::string out;
    int status;
    // The files whose objects cl.exe compiled: "main", "left", "right".
    std::set<std::string> compiled;
};

struct stat stateOf(const std::string& path);
// The same file, not changed since: device, inode, size and times.
bool sameFile(const struct stat& a, const struct stat& b);

class ThreeFiles {
public:
    ThreeFiles();

    static const std::vector<std::string> kUnits;

    // The text variant of a unit's file.
    void setText(const std::string& unit, int variant);
    // The run-time header: 0 as the system has it (the tool chain's
    // precompiled header fits it), else with each unit's line.
    void setHeader(int variant);
    // The define of CFLAGS; -1: no CFLAGS.
    void setDefine(int value);
    // The file's times set to now, its bytes as they are.
    void touch(const std::string& path);

    // quvc build in the project's folder, stopped (SIGINT, as Ctrl+C) at
    // the first line of its output, counted from 1, for which `stopAt` holds.
    Built build(const std::function<bool(int number, const std::string& line)>& stopAt = nullptr) const;
    // What the program prints.
    std::string run() const;
    // What the program must print: the units' lines after `marks`.
    std::string expected(const std::vector<std::string>& marks = {}) const;
    // The lines the run-time header's variant prints, once per unit.
    std::vector<std::string> headerMarks() const;
    std::string log() const;

    // The state of each object and of the program: "" where missing.
    struct Outputs {
        std::map<std::string, std::string> objects;
        std::string program;
    };
    Outputs outputs() const;
    // The sources in full, as the project names them.
    std::vector<std::string> sources() const;
    // The state of each file the translation writes, by name.
    std::map<std::string, struct stat> generated() const;

    TempFolder dir{"quv-three-"};
    // The tool chain quvc builds with, and the folders under dir of the
    // run-time header and of quvfuncs.lib.
    std::string toolChain;
    std::string includeFolder = "runtime";
    std::string libraryFolder = "lib";
    // More of quvc's environment: NAME=VALUE words.
    std::string environment;
    // The folder under dir quvc runs in, and the project's name there.
    std::string runIn = "project";
    std::string projectName = "three.prj";
    std::map<std::string, int> texts;
    int header = 0;
    int define = -1;
};
