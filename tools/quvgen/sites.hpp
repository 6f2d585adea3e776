// The places of a random program where a planted mistake may stand: the
// start of each part of the main source and of each body's locals and
// statements, marked in the text as it is written, and what the statements
// of each body see there. The valid program is written without the marks.
#pragma once

#include "units.hpp"

#include <map>
#include <string>
#include <vector>

namespace quvgen {

struct Site {
    // An Anchor takes nothing: it stands before the name of a declaration
    // that a diagnostic points to.
    enum class Sort { Types, Constants, Procedures, Processes, Packages, Locals, Statements, Anchor };
    Sort sort = Sort::Statements;
    // Of the lines put there: each starts with it. Locals go into the line
    // of the %Loc part, after its bracket.
    std::string indent;
    // Items of the part stand after it: what is put there ends with the
    // part's separator.
    bool before = false;
    // No such part stands there: what is put there takes the part's keyword
    // and brackets.
    bool part = false;
    int body = -1;  // of a body's locals and statements: which body
};

// What the statements of one body of the main source see.
struct Body {
    int locals = -1, statements = -1;  // its sites
    std::vector<Var> vars;             // variables, parameters and constants in reach by their names
    std::vector<ProcedureRef> procedures;  // procedures of the program it may call
    bool main = false;                 // the main body
    bool alg = false;                  // its statements are an %Alg part
    bool afterProcesses = false;       // the program's processes are declared before it is walked
    TypeRef in, out;                   // a process's channels inq and out, null where it has none
};

struct SiteMap {
    std::vector<Site> sites;
    std::vector<Body> bodies;
    std::vector<TypeRef> types;  // the named types of the %Type part
    std::map<std::string, int> constants;  // the anchor of each constant of the %Glob part, by name
    bool mprog = false;
};

// The mark of site ID in the text.
std::string siteMark(int id);
// TEXT with each site mark replaced by what PUT gives its site, empty for most.
std::string fillSites(const std::string& text, const std::vector<std::string>& put);

}  // namespace quvgen
