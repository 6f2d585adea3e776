/*
 * Runs the actions recorded for a program. An element evaluates all its equations before storing
 * any. Calls and processes build a frame, bind parameters by value or by reference, and run a
 * unit's actions with the machine's frame switched and restored; processes also get fresh package
 * frames and their own channels.
 */
#include "units.hpp"

#include <deque>
#include <map>

namespace quvgen {

Action elementAction(const std::vector<Eq>& eqs)
{
    return [eqs](Machine& m) {
        m.step();
        std::vector<Value> values;
        // Every value is computed before any store, so "$O x = y ^ $O y = x" swaps the two; the
        // same dropped test in both loops keeps values[i] matched to its equation.
        for (const Eq& q : eqs) {
            if (m.dropped(q.mark))
                continue;
            // A NewDec name is declared in the current frame before its value is read, and only
            // when absent.
            if (!q.declared.empty() && !m.frame->names.count(q.declared))
                m.frame->declare(q.declared, shaped(q.declaredType, false));
            values.push_back(q.value.eval(m));
        }
        std::size_t i = 0;
        for (const Eq& q : eqs)
            if (!m.dropped(q.mark))
                store(*q.target.at(m), values[i++]);
    };
}

Eq increment(const Place& counter)
{
    return Eq{"", 0, "", nullptr, counter, binary(read(counter), "+", constant(Kind::Int, "1", intValue(1)))};
}

void runUnit(Machine& m, const Unit& unit, Frame& frame)
{
    // Names already bound, such as parameters, are left as they are.
    for (const Var& v : unit.locals)
        if (!frame.names.count(v.name))
            frame.declare(v.name, shaped(v.type, false));
    Frame* saved = m.frame;
    m.frame = &frame;
    run(m, unit.body);
    m.frame = saved;
}

void bindParams(Frame& frame, const std::vector<std::pair<bool, Var>>& formals, const std::vector<Value>& values,
                const std::vector<Value*>& refs)
{
    for (std::size_t i = 0; i < formals.size(); ++i) {
        const Var& formal = formals[i].second;
        // A by-reference formal aliases the caller's place; a by-value one gets a value shaped to
        // its own type, with the actual stored into it.
        if (formals[i].first) {
            frame.bind(formal.name, refs[i]);
        } else {
            Value v = shaped(formal.type, false);
            store(v, values[i]);
            frame.declare(formal.name, v);
        }
    }
}

void evaluateActuals(Machine& m, const std::vector<Actual>& actuals, std::vector<Value>& values, std::vector<Value*>& refs)
{
    for (const Actual& a : actuals) {
        // Both vectors stay as long as actuals, so index i matches formal i in bindParams.
        refs.push_back(a.ref ? a.place.at(m) : nullptr);
        values.push_back(a.ref ? Value() : a.value.eval(m));
    }
}

void callProcedure(Machine& m, const Procedure& p, const std::vector<Value>& values, const std::vector<Value*>& refs)
{
    Frame f;
    // A nested procedure's frame has the caller's frame as parent, a package procedure that
    // package's instance frame, and any other source 0's frame.
    f.up = p.nested ? m.frame : !p.package.empty() ? m.instance.at(p.package) : m.files.at(0);
    bindParams(f, p.params, values, refs);
    runUnit(m, *p.unit, f);
}

Action callAction(const ProcedureRef& p, const std::vector<Actual>& actuals)
{
    return [p, actuals](Machine& m) {
        m.step();
        std::vector<Value> values;
        std::vector<Value*> refs;
        evaluateActuals(m, actuals, values, refs);
        callProcedure(m, *p, values, refs);
    };
}

void startProcess(Machine& m, const Process& pr, const std::vector<Value>& values, const std::vector<Value*>& refs,
                  std::deque<Value>* sendTo, std::deque<Value>* receiveFrom)
{
    std::deque<Frame> packages(pr.packages.size());
    std::map<std::string, Frame*> instance;
    for (std::size_t i = 0; i < pr.packages.size(); ++i) {
        Frame& f = packages[i];
        f.up = m.files.at(static_cast<std::size_t>(pr.file));
        for (const Var& v : pr.packages[i].second)
            f.declare(v.name, shaped(v.type, false));
        // Each package frame's fathers link it to the next one; the first package frame is the
        // process frame's parent, and all of them last only for this run.
        if (i + 1 < pr.packages.size())
            f.fathers = {&packages[i + 1]};
        instance[pr.packages[i].first] = &f;
    }
    Frame frame;
    frame.up = packages.empty() ? m.files.at(static_cast<std::size_t>(pr.file)) : &packages[0];
    bindParams(frame, pr.params, values, refs);
    const auto savedInstance = m.instance;
    std::deque<Value>* const savedSend = m.sendTo;
    std::deque<Value>* const savedReceive = m.receiveFrom;
    m.instance = instance;
    m.sendTo = sendTo;
    m.receiveFrom = receiveFrom;
    runUnit(m, *pr.unit, frame);
    m.instance = savedInstance;
    m.sendTo = savedSend;
    m.receiveFrom = savedReceive;
}

}  // namespace quvgen
