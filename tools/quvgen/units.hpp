// What the generator knows of a random program's variables, procedures and
// processes, and how the model runs them: a procedure's call, a process's
// start, an element's assignments.
#pragma once

#include "program_model.hpp"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quvgen {

struct Var {
    std::string name;
    TypeRef type;
    bool writable = true;   // constants and %Inp/ parameters of a process read only
    bool readable = true;   // a channel test's target is never read
    bool shared = false;    // a %Var variable
    Value start;            // a global's value before the main body runs
    std::string literal;    // the text of a constant's literal
};

// What a run of a procedure or process body needs: its locals, made unknown
// at each start, and its statements.
struct Unit {
    std::vector<Var> locals;
    Actions body;
};
using UnitRef = std::shared_ptr<Unit>;

struct Procedure {
    std::string name;
    std::vector<std::pair<bool, Var>> params;  // true: %Iop/
    bool pure = true;        // touches no shared variable, file or output: processes may call it
    bool nested = false;     // its frame's father is its caller's
    std::string package;     // the package it belongs to, empty for the program
    std::string literal;     // a Float literal that is always its actual
    bool fromMain = false;   // the main body calls it once
    UnitRef unit = std::make_shared<Unit>();
};
using ProcedureRef = std::shared_ptr<Procedure>;

struct Process {
    std::string name;
    std::vector<std::pair<bool, Var>> params;  // true: %Iop/
    bool hasIn = false, hasOut = false;         // one channel each way at most
    TypeRef inType, outType;
    int count = 0;                               // values sent or received
    int times = 0;                               // the count its start writes, 0 for none
    int file = 0;                                // the source that declares it
    bool printer = false;                        // it prints
    // An agent's package and its fathers, nearest first, each with its variables.
    std::vector<std::pair<std::string, std::vector<Var>>> packages;
    UnitRef unit = std::make_shared<Unit>();
};
using ProcessRef = std::shared_ptr<Process>;

// One assignment of an element: every value of an element is computed before
// any is stored, as the translation does.
struct Eq {
    std::string text;
    int mark = 0;              // 0: never left out
    std::string declared;      // a NewDec's variable, declared before the element's values
    TypeRef declaredType;
    Place target;
    Expr value;
};

struct Element {
    std::string text;          // the equations, each followed by " ^ "
    std::vector<Eq> eqs;
};

// The actual of a parameter: a variable for %Iop/, else a value.
struct Actual {
    bool ref = false;
    Place place;
    Expr value;
};

// The action of an element of EQS: every value computed, then every one stored.
Action elementAction(const std::vector<Eq>& eqs);
// COUNTER + 1 into COUNTER.
Eq increment(const Place& counter);

// Runs UNIT in FRAME, whose parameters are bound; its locals start unknown.
void runUnit(Machine& m, const Unit& unit, Frame& frame);
// Binds the formals of a call or a process start to ACTUALS, computed before.
void bindParams(Frame& frame, const std::vector<std::pair<bool, Var>>& formals, const std::vector<Value>& values,
                const std::vector<Value*>& refs);
void evaluateActuals(Machine& m, const std::vector<Actual>& actuals, std::vector<Value>& values, std::vector<Value*>& refs);

// Runs a procedure whose actuals the caller computed; its frame's father is
// its caller's frame for a nested procedure, its package's for a package's,
// else the program's.
void callProcedure(Machine& m, const Procedure& p, const std::vector<Value>& values, const std::vector<Value*>& refs);
Action callAction(const ProcedureRef& p, const std::vector<Actual>& actuals);

// Starts process PR with the actuals its starter computed; an agent's
// process gets a new instance of its package, whose variables start unknown.
void startProcess(Machine& m, const Process& pr, const std::vector<Value>& values, const std::vector<Value*>& refs,
                  std::deque<Value>* sendTo, std::deque<Value>* receiveFrom);

}  // namespace quvgen
