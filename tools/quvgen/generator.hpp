// The writer of one random program: it draws each declaration, statement and
// expression from the seed's numbers, writes its text and, beside it, the
// model of what it does (units.hpp, program_model.hpp). Its members are kept
// by concern, each group in the file its comment names.
#pragma once

#include "program_model.hpp"
#include "program_text.hpp"
#include "rng.hpp"
#include "sites.hpp"
#include "units.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quvgen {

class Generator {
public:
    explicit Generator(std::uint64_t seed)
        : rng_(seed), extra_(seed ^ 0x6A09E667F3BCC909ULL), kinds_rng_(Rng(seed ^ 0x6B696E6473ULL).next())
    {
    }
    // A record that points to itself holds its own reference: break the cycle.
    ~Generator()
    {
        for (const TypeRef& t : types_)
            t->fields.clear();
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    void program();
    // What the program prints without the pieces WITHOUT; throws Unpredictable.
    std::string output(const std::set<int>& without) const;
    std::vector<std::pair<std::string, std::string>> sources(const std::set<int>& without) const;
    // Fixes what the ends of the units and the statements print in the
    // program without the pieces WITHOUT: the values known each time.
    void settle(const std::set<int>& without);
    // The marks of the pieces the program, run as written, comes to.
    std::set<int> reached() const;
    std::string input() const { return input_ ? inputData_ : kindInput_; }
    // The main source with the marks of the places where a mistake may be
    // planted, and what each place sees (sites.hpp).
    std::string markedMain() const { return settled(unmarked(out_, {})); }
    const SiteMap& sites() const { return siteMap_; }
    // The kinds of piece the program holds (kinds.cpp), by name.
    const std::set<std::string>& kinds() const { return kinds_; }
    std::vector<int> marks() const
    {
        std::vector<int> all;
        for (int i = 1; i <= marks_; ++i)
            all.push_back(i);
        return all;
    }

private:
    Rng rng_;
    int names_ = 0;
    int labels_ = 0;
    int marks_ = 0;
    std::string out_;
    std::vector<TypeRef> types_;             // named types
    std::vector<Var> globals_;               // %Glob and %Var of the source being written
    std::vector<std::vector<Var>> fileGlobals_;  // of each source, the main one first
    std::vector<ProcedureRef> procedures_;   // top-level procedures, callable in order
    std::vector<ProcessRef> processes_;
    std::vector<std::string> dprogs_;        // the texts of the %DProg sources
    UnitRef main_ = std::make_shared<Unit>();
    bool syn_ = true;

    // The context of the body being written.
    std::vector<Var> scope_;
    std::vector<Var> counters_;  // loop and wait counters, never assigned elsewhere
    int depth_ = 0;              // statement nesting
    std::string indent_ = "\t\t";
    std::size_t callable_ = 0;   // procedures a body may call
    bool shared_ = true;         // shared variables may be used
    std::set<std::string> hidden_;  // globals a package member's name hides
    bool print_ = true;          // the body may print
    bool pure_ = false;          // the body calls pure procedures only
    std::string stream_, streamFile_;  // the file variable in reach and its file
    Actions* acts_ = nullptr;    // where the statements being written go
    Element init_;               // the setting of the locals, written first
    bool initPending_ = false;
    int file_ = 0;               // the source being written

    // Where a mistake may be planted: the marks written into the main
    // source (none into the others) and what the bodies see.
    SiteMap siteMap_;
    std::string siteAt(Site::Sort sort, const std::string& indent, bool before, bool part, int body = -1);
    bool afterProcesses_ = false;  // the processes of the program are declared before what is written
    bool bodyMain_ = false;        // the body written is the main body
    TypeRef bodyIn_, bodyOut_;     // the channels of the process whose body is written
    bool bodyNested_ = false;      // the body written is a procedure's nested in the next body written
    std::vector<int> nestedBodies_;  // the bodies of those procedures, waiting for the body they are nested in

    // names.cpp: a new name: now and then a word that C++ or the run-time
    // library holds for itself, or the beginning of one of the translation's
    // own names before a name drawn earlier.
    std::string fresh(const char* prefix);
    std::map<std::string, std::vector<std::string>> drawn_;  // the names fresh made, by their prefix
    bool keywords_ = false;
    bool oddLiteral_ = false;
    bool mixed_ = false;  // Int and Float mixed in one expression
    bool whole_ = false;  // records, unions and arrays assigned whole
    std::set<std::string> usedWords_;
    std::string label() { return "s" + std::to_string(++labels_); }
    void line(const std::string& text) { out_ += indent_ + text + "\n"; }
    void act(Action a) { acts_->push_back(std::move(a)); }

    // equations.cpp: marks, elements and their equations.
    // Writes what WRITE writes as a piece that can be left out, with the statements it makes.
    void droppable(const std::function<void()>& write);
    Element marked(const std::vector<Eq>& eqs);
    std::optional<Eq> equation();
    Element equations(int max);
    Element initialisation(const std::vector<Var>& locals);
    void writeInit(const std::string& next);

    // declarations.cpp: types, constants and shared variables.
    TypeRef randomType(int level);
    std::string typeText(const TypeRef& t);
    TypeRef anyVarType();
    TypeRef basicOnly(const TypeRef& t) const { return file_ > 0 && !t->basic() ? basicType(Kind::Int) : t; }
    std::string varList(const std::vector<Var>& vars);
    void declareTypes();
    // The %Type part: the types declareTypes drew, then those of the pieces.
    void writeTypes();
    std::vector<std::string> typeItems_;
    void declareGlobals(bool dprog);

    // expressions.cpp: expressions and designators.
    bool visible(const Var& v) const
    {
        if (hidden_.count(v.name))
            return false;
        return !v.shared || shared_;
    }
    void designators(const Place& p, Kind want, int level, std::vector<Place>& found);
    std::vector<Place> designatorsOf(Kind want, bool writable);
    std::string intText(int v);
    Expr intLiteral(int v) { return constant(Kind::Int, intText(v), intValue(v)); }
    Expr literal(Kind k);
    Expr expr(Kind k, int level);
    Expr condition(int level);

    // statements.cpp: statements and bodies.
    void statements(bool lastReturn);
    // Writes "%Loc [ LOCALS and the counters the body uses ]" and the %Stm part;
    // UNIT gets the locals and the statements.
    void body(Unit& unit, std::vector<Var> locals, const std::function<void()>& writeStatements,
              const std::string& extra = "");
    // A %Proc part of one procedure that adds its %Inp/ parameter to an Int
    // variable of the enclosing unit, or uses the enclosing unit's file, and a
    // call of it; empty when there is none.
    struct NestedCall {
        std::string declaration, call;
        Action run;
    };
    std::optional<NestedCall> nestedProcedure(const std::vector<Var>& locals);
    std::string nested_;  // the %Proc part body() writes after the %Loc part
    bool alg_ = false;    // the body written is an %Alg part
    // An %Alg part: conditional elements, each going on to the next.
    void algorithm(bool lastReturn);
    void statement();
    // The statement of kind R: each kind below, or an element of equations.
    void statementOf(int r, const std::string& lb);
    bool callStatement(const std::string& lb);
    void ifStatement(const std::string& lb);
    void caseStatement(const std::string& lb);
    void countedStatement(const std::string& lb, bool wait);
    void waitStatement(const Place& counter);
    void loopStatement(const Place& counter);
    void sequenceStatement(const std::string& lb);
    bool pointerStatement(const std::string& lb);
    void selectStatement(const std::string& lb);

    // builtins.cpp: output, Itoc, Strlen, files and Float literals.
    bool builtinCall(const std::string& lb);
    void fileStatement(const std::string& lb);
    void floatLiterals(const std::string& lb);
    void writeln(const std::string& lb, const std::vector<Expr>& items, bool newline = true);

    // input.cpp: what standard input holds and the statements that read it.
    // The locals of the main body it is read into.
    struct InputVars {
        Var number, real, word, character, joined;
    };
    std::string inputData_;           // what standard input holds
    std::vector<Kind> inputTokens_;   // the kinds of the values in it, in their order
    void drawInput();
    void readInput(const InputVars& in);
    void inputLoop(const InputVars& in);
    void inputAtEnd(const Var& text, const Var& number);

    // procedures.cpp: the %Proc part and the calls of its procedures.
    // A call of P from the body being written; empty when no actual fits.
    std::optional<std::pair<std::string, Action>> procedureCall(const ProcedureRef& p);
    std::vector<ProcedureRef> callable() const;
    void declareProcedures();
    void startingProcedure(Procedure& p);
    ProcessRef adder_;  // the process the starting procedure starts

    // processes.cpp: the %Pros parts.
    void declareProcesses();
    void processUnit(Process& pr, const std::string& head, std::string& text);
    void nestingProcess(std::vector<std::string>& texts, const std::string& saved, int file);

    // packages.cpp: packages and the agent.
    void declarePackages();

    // checks.cpp: what a unit computes brought to what it prints, and the
    // comparisons and copies whose results are printed. Their draws come
    // from a stream of their own, so that the rest of a seed's program is
    // drawn as it was without them.
    Rng extra_;
    bool ownDraws_ = false;
    void withOwnDraws(const std::function<void()>& write);
    struct Final;
    std::vector<std::shared_ptr<Final>> finals_;
    std::vector<std::pair<bool, Var>> unitParams_;  // of the procedure or process being written
    std::set<std::string> redeclared_;  // globals that a NewDec of the body declares again
    // At the end of a unit: every value it keeps that is known is printed,
    // or, where the unit may not print, added to an Int %Iop/ parameter.
    // Its first line is labelled AT; returns the label of the line after
    // it. In an %Alg part (ALG) each line names the next one.
    std::string showAll(const std::string& at, bool alg);
    std::string finalText(const Final& f) const;
    // TEXT with what settle() fixed in place of its placeholders.
    std::string settled(const std::string& text) const;
    void addFinal(const std::shared_ptr<Final>& f, std::string& at, bool alg);
    // What the statement just written assigned, printed after it.
    std::vector<Place> written_;
    void trace(const std::vector<Place>& written, std::size_t most = 6, const std::string& at = "");
    bool initTrace_ = true;  // what the setting of the locals set is printed after it
    // At the end of the main body: a call of each procedure it may call, so
    // that what they compute is run and printed.
    void callEach();
    // A String variable of a name of its own, which no other draw makes:
    // the text of what a process keeps is added to it.
    int ownNames_ = 0;
    Var ownSum() { return {"x" + std::to_string(++ownNames_), basicType(Kind::String), true}; }
    static bool isOwn(const Var& v) { return v.name.size() > 1 && v.name[0] == 'x' && v.name[1] >= '0' && v.name[1] <= '9'; }
    // Now and then, after a statement: a copy or a comparison whose result is printed.
    void checkStatement();
    bool copyCheck(const std::string& lb, bool copy);
    void orderCheck(const std::string& lb, int kind);
    void printCondition(const Expr& c);

    // random_program.cpp: the main body and the whole program.
    void mainBody();
    void startProcesses(const std::vector<std::string>& controls, const std::vector<Var>& iopActuals);
    bool agent_ = false;
    int pairs_ = 0, workers_ = 0;
    bool mid_ = false;
    bool project_ = false;
    bool mprog_ = false;  // the main program is a %MProg
    bool relay_ = false;  // the first chain has a relay between its ends
    bool chainPrints_ = false;  // every process of the first chain prints
    int printer_ = -1;    // else which process, in the order of declaration, prints
    int processCount_ = 0;
    bool printerNext() { return processCount_++ == printer_; }
    bool input_ = false;  // the main body reads standard input
    std::string modelRun(const std::set<int>& without, bool probing, std::set<int>* reached = nullptr) const;

    // kinds.cpp: pieces that do what programs really do, drawn from numbers
    // of their own (seeded by a hash of the seed: the streams of neighbouring
    // seeds are the same numbers shifted by one); their procedures and processes go into the %Proc and
    // %Pros parts, their locals and statements into the main body.
    Rng kinds_rng_;
    std::set<std::string> kinds_;
    std::vector<std::string> kindProcedures_, kindProcesses_, kindLocals_;
    std::vector<std::function<void()>> kindMain_;
    std::string kindShared_;  // the shared String of the append beside channels, empty for none
    std::vector<std::string> kindVars_, kindTypes_;  // the other pieces' shared variables and types, as declared
    std::string kindInput_;   // standard input of a program whose main body reads none but the Read of a value call
    // Names and labels of their own ("vz3", "sz4", no other name has a "z"
    // after its first letter), so that the rest of the program is written as
    // it would be without them.
    int kindNames_ = 0;
    std::string kindName(const char* prefix) { return prefix + ("z" + std::to_string(++kindNames_)); }
    std::string kindLabel() { return kindName("s"); }
    void drawKinds();
    void kindStatements();
    std::optional<std::pair<TypeRef, std::size_t>> recordWithInt() const;
    void recursionKind();
    void channelKind();
    void selectKind();
    void sharedAppendKind();
    void valueCallKind();
    void rendezvousKind();
    // The main-body statements of a piece whose processes A and B, declared
    // already, talk over the channels FORMALS names (as pairStart takes
    // them): their controls bound, the two started, and what they print.
    void startPair(const std::string& a, const std::string& b, const std::vector<std::string>& formals,
                   const std::string& printed);
    // corner_kinds.cpp: pieces for the corners the rest never comes to.
    void iopAppendKind();
    void filePutBackKind();
    void selectWaitsKind();
    void recordStringKind();
    // A local handed to a process through a procedure in VIA_PERCENT of them.
    void handedLocalKind(int viaPercent);
    // corner_kinds.cpp: a file read where a number is asked for and letters stand.
    void failedReadKind();
    // flow_kinds.cpp: waits with guards, and channels carrying many values
    // and values of every small size.
    void waitGuardKind();
    void waitForSenderKind();
    void channelBulkKind();
    void channelCountKind();
    void channelSizesKind();
    void channelNamesKind();
    // order_kinds.cpp: value calls beside the operands they write; with
    // CALLS, beside other calls, first in a chain and in an index; with
    // SHAPES, the first and last of three actuals beside a fixed one, an
    // operand reading many variables, a chain that turns Float.
    void writtenOrderKind(bool calls, bool shapes = false);
    // reach_kinds.cpp: operands beside calls that reach them through a frame,
    // a reference parameter or a pointer.
    void callReachKind();
    std::vector<std::string> kindSources_;  // %DProg sources of the pieces, after those of the program
};

}  // namespace quvgen
