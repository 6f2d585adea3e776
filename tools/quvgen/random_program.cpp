// Random valid programs for the differential check: each seed gives one
// program, the same on every machine, that the compiler must accept without a
// diagnostic, together with the exact output it must print. Every construct is
// written only where the walker takes it: the expressions are typed, the loops
// and waits count a variable of their own to a bound, each channel joins two
// processes of one parallel statement, and a producer sends exactly as many
// values as its consumer receives, so a program that builds also ends.
//
// The generator knows what each statement does (program_model.hpp), so the
// program's output is computed as the program is written. For that output to
// be the only one the program can print: every local is set before it is
// read; the processes of the parallel statement share no variable (they see
// the constants, their own parameters and locals, and what their channels
// bring), except the one shared variable an agent may own; one process at
// most prints, or the processes of one chain of channels, each consumer after
// it received and each producer before it sends, while the main body waits
// for them all; channel tests only set variables nobody reads; only the main
// body reads standard input, which quvgen draws with the program.
//
// Each declaration and each statement stands on a line of its own, so a
// reducer that deletes lines keeps a program that still parses more often.
// Statements and equations carry marks: the program without some of them is
// written, and its output computed, from the same draws.
//
// The writer is the class Generator (generator.hpp), kept by concern:
// names.cpp, declarations.cpp (types, constants, shared variables),
// expressions.cpp, equations.cpp (elements and marks), statements.cpp
// (statements and bodies), builtins.cpp (output, files, standard input),
// procedures.cpp, processes.cpp (processes and the parallel statement that
// starts them) and packages.cpp (packages and the agent); units.hpp holds
// what it knows of procedures and processes and how the model runs them.
// This file writes the main body and the whole program.
#include "random_program.hpp"

#include "generator.hpp"

namespace quvgen {

void Generator::mainBody()
{
    line("[");
    const std::string saved = indent_;
    indent_ += "\t";
    scope_.clear();
    counters_.clear();
    shared_ = print_ = true;
    pure_ = false;
    std::vector<Var> locals;
    const int nl = 1 + rng_.below(4);
    for (int k = 0; k < nl; ++k)
        locals.push_back({fresh("v"), anyVarType(), true});
    // A pointer and a record it can point to.
    for (const TypeRef& t : types_)
        if (t->kind == Kind::Pointer && rng_.chance(70)) {
            locals.push_back({fresh("v"), t, true});
            locals.push_back({fresh("v"), t->element, true});
        }
    // An actual of its own for every %Iop/ parameter of a process: two %Iop/
    // parameters of one parallel statement may not share a variable.
    std::vector<Var> iopActuals;
    for (const ProcessRef& pr : processes_)
        for (const auto& param : pr->params)
            if (param.first || !param.second.type->basic()) {
                locals.push_back({isOwn(param.second) ? ownSum().name : fresh("v"), param.second.type, true});
                iopActuals.push_back(locals.back());
            }
    std::vector<std::string> controls;
    for (std::size_t i = 0; i < processes_.size(); ++i)
        controls.push_back(fresh("n"));
    stream_ = fresh("f");
    streamFile_ = "oracle.txt";
    std::string decl = stream_ + " : " + keyword(rng_, "Stream");
    for (std::size_t i = 0; i < controls.size(); ++i)
        decl += "; " + controls[i] + " : " + keyword(rng_, "NM");
    for (const std::string& local : kindLocals_)
        decl += "; " + local;
    callable_ = procedures_.size();
    // Standard input read now and then.
    InputVars in;
    if (input_) {
        in = {{fresh("v"), basicType(Kind::Int), true}, {fresh("v"), basicType(Kind::Float), true},
              {fresh("v"), basicType(Kind::String), true}, {fresh("v"), basicType(Kind::String), true},
              {fresh("v"), basicType(Kind::String), true}};
        for (const Var* v : {&in.number, &in.real, &in.word, &in.character, &in.joined})
            locals.push_back(*v);
    }
    bodyMain_ = true;
    body(*main_, locals, [&] {
        writeInit("NEXT");
        if (input_)
            readInput(in);
        const int before = rng_.below(4);
        for (int i = 0; i < before; ++i)
            statement();
        for (const ProcedureRef& p : procedures_)
            if (p->fromMain)
                droppable([&] {
                    const auto call = procedureCall(p);
                    line("LB = " + label() + " => " + call->first + ";");
                    act(call->second);
                });
        if (!processes_.empty())
            startProcesses(controls, iopActuals);
        kindStatements();
        if (!processes_.empty() && rng_.chance(20)) {
            // A control deleted and bound again.
            line("LB = " + label() + " => $O " + keyword(rng_, "Delete") + "(" + controls[0] + ") ^ $O " + controls[0] +
                 " == " + processes_[0]->name + " ^ $OLB = NEXT;");
        }
        const int after = rng_.below(4);
        for (int i = 0; i < after; ++i)
            statement();
        callEach();
        const std::string at = showAll(label(), false);
        line("LB = " + at + " => $OLB = " + keyword(rng_, "RETURN"));
    }, decl);
    indent_ = saved;
    line("]");
    stream_.clear();
}

void Generator::program()
{
    syn_ = rng_.chance(50);
    mixed_ = rng_.chance(30);
    keywords_ = rng_.chance(30);
    oddLiteral_ = rng_.chance(5);
    whole_ = rng_.chance(30);
    project_ = rng_.chance(15);
    input_ = rng_.chance(30);
    pairs_ = rng_.below(3);
    workers_ = rng_.below(2);
    mid_ = rng_.chance(20);
    agent_ = rng_.chance(25);
    // A %MProg main program has no procedures, processes, packages or agents
    // of its own: its processes are those of a %DProg source.
    mprog_ = rng_.chance(12);
    if (mprog_)
        agent_ = false;
    relay_ = pairs_ > 0 && rng_.chance(35);
    // A parallel statement starts two processes at least; a process started
    // twice would share its %Iop/ actuals with itself.
    if (2 * pairs_ + workers_ + (mid_ ? 1 : 0) + (agent_ ? 1 : 0) == 1)
        ++workers_;
    const int processes = 2 * pairs_ + (relay_ ? 1 : 0) + workers_ + (mid_ ? 1 : 0) + (agent_ ? 1 : 0);
    // The processes of the first chain print, one after another as its
    // channel orders them; else one process at most prints.
    chainPrints_ = pairs_ > 0 && rng_.chance(40);
    printer_ = !chainPrints_ && processes > 0 && rng_.chance(85) ? rng_.below(processes) : -1;
    if (mprog_)
        project_ = pairs_ + workers_ + (mid_ ? 1 : 0) > 0;
    else if (pairs_ + workers_ == 0)
        project_ = false;
    if (input_)
        drawInput();
    out_ = "// A random program written by quvgen.\n";
    out_ += (mprog_ ? keyword(rng_, "%MProg") : std::string("%Prog")) + " r == [ ]\n[\n";
    Actions top;
    acts_ = &top;
    indent_ = "\t";
    if (!mprog_)
        line(syn_ ? keyword(rng_, "Syn") : keyword(rng_, "Asyn"));
    declareTypes();
    drawKinds();
    writeTypes();
    declareGlobals(false);
    fileGlobals_.assign(1, globals_);
    if (!mprog_)
        declareProcedures();
    afterProcesses_ = true;
    declareProcesses();
    if (!mprog_)
        declarePackages();
    mainBody();
    out_ += "].\n";
    fileGlobals_[0] = globals_;
    siteMap_.mprog = mprog_;
    siteMap_.types = types_;
}

std::string Generator::output(const std::set<int>& without) const
{
    return modelRun(without, false);
}

std::set<int> Generator::reached() const
{
    std::set<int> marks;
    modelRun({}, false, &marks);
    return marks;
}

std::string Generator::modelRun(const std::set<int>& without, bool probing, std::set<int>* reached) const
{
    Machine m(without);
    m.probing = probing;
    m.in = Console(input());
    std::deque<Frame> files(fileGlobals_.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (const Var& v : fileGlobals_[i])
            files[i].declare(v.name, v.start);
        m.files.push_back(&files[i]);
    }
    Frame top;
    top.up = m.files[0];
    runUnit(m, *main_, top);
    if (reached)
        *reached = m.reached;
    return m.out;
}

std::vector<std::pair<std::string, std::string>> Generator::sources(const std::set<int>& without) const
{
    std::vector<std::pair<std::string, std::string>> files = {{"r.e", fillSites(settled(unmarked(out_, without)), {})}};
    std::vector<std::string> texts = dprogs_;
    texts.insert(texts.end(), kindSources_.begin(), kindSources_.end());
    for (std::size_t i = 0; i < texts.size(); ++i)
        files.push_back({"r" + std::to_string(i + 1) + ".e", settled(unmarked(texts[i], without))});
    return files;
}

std::optional<RandomProgram> randomProgram(std::uint64_t seed, const std::set<int>& without)
{
    // A draw whose output cannot be told is drawn again from the next stream
    // of the seed's numbers; a few draws in a hundred are.
    for (std::uint64_t attempt = 0;; ++attempt) {
        Generator g(attempt == 0 ? seed : seed ^ (attempt * 0xD1B54A32D192ED03ULL));
        g.program();
        try {
            RandomProgram p;
            g.settle({});
            p.output = g.output({});
            if (!without.empty()) {
                try {
                    g.settle(without);
                    p.output = g.output(without);
                } catch (const Unpredictable&) {
                    return std::nullopt;
                }
            }
            p.sources = g.sources(without);
            p.input = g.input();
            p.marks = g.marks();
            p.kinds = g.kinds();
            if (without.empty()) {
                p.marked = g.markedMain();
                p.sites = g.sites();
            }
            return p;
        } catch (const Unpredictable&) {
            if (attempt >= 100)
                throw;
        }
    }
}

LeftOut leftOut(std::uint64_t seed)
{
    for (std::uint64_t attempt = 0;; ++attempt) {
        Generator g(attempt == 0 ? seed : seed ^ (attempt * 0xD1B54A32D192ED03ULL));
        g.program();
        g.settle({});
        std::string full;
        try {
            full = g.output({});
        } catch (const Unpredictable&) {
            if (attempt >= 100)
                throw;
            continue;
        }
        LeftOut counts;
        const std::set<int> reached = g.reached();
        for (int mark : g.marks()) {
            ++counts.marks;
            if (!reached.count(mark)) {
                ++counts.unreached;
                continue;
            }
            try {
                g.settle({mark});
                ++(g.output({mark}) == full ? counts.same : counts.changed);
            } catch (const Unpredictable&) {
                ++counts.untold;
            }
        }
        return counts;
    }
}

std::string randomProgram(std::uint64_t seed)
{
    return randomProgram(seed, {})->sources.front().second;
}

}  // namespace quvgen
