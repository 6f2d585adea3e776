// The kinds of planted mistake of procedure calls, channels and controls,
// and process starts (planter.hpp).
#include "planter.hpp"

#include <set>

namespace quvgen::planting {

// ---- procedures and calls -------------------------------------------------

std::string Planter::headOf(const std::vector<Formal>& formals)
{
    // Joins the formals with "; ", each written as an attribute keyword, the formal's mark when
    // its at is not negative, its name, a colon and its type text.
    std::string head;
    for (const Formal& f : formals)
        head += (head.empty() ? "" : "; ") + keyword(rng_, f.iop ? "%Iop/" : "%Inp/") + " " +
                (f.at >= 0 ? markText(f.at) : "") + f.name + " : " + typeText(f.sort);
    return head;
}

// Declares a fresh procedure in the program's procedure part, or returns nothing when partSite
// finds no such part. The body is a single labelled Return, so only the head matters. The name and
// every formal carry a mark, so diagnostics and references can point at them.
std::optional<Planter::Callee> Planter::ownProcedure(int most, int least)
{
    if (partSite(Site::Sort::Procedures) < 0)
        return std::nullopt;
    Callee c;
    c.name = fresh("mqp");
    c.at = mark();
    // The formal count is least plus rng_.below(most - least + 1). For example, most 4 and least 2
    // give 2 plus a draw from below(3).
    const int n = least + rng_.below(most - least + 1);
    for (int i = 0; i < n; ++i) {
        Formal f;
        // chance(40) decides whether a formal is %Iop/ (by reference); the rest are %Inp/.
        f.iop = rng_.chance(40);
        f.name = fresh("aq");
        f.sort = anySort();
        f.at = mark();
        c.formals.push_back(f);
    }
    item(Site::Sort::Procedures, markText(c.at) + c.name + "(" + headOf(c.formals) + ") == [ " + keyword(rng_, "%Stm") +
                                     " [ LB = " + label() + " => $OLB = " + keyword(rng_, "Return") + " ] ]");
    return c;
}

// Chooses what a planted call calls. Half the time, or whenever body b has no procedure with at
// least least parameters, it builds a fresh procedure with up to four formals. Otherwise it takes
// a random procedure of the program and turns its parameters into formals, keeping their order.
std::optional<Planter::Callee> Planter::callee(int b, int least)
{
    std::vector<const ProcedureRef*> found;
    for (const ProcedureRef& p : map_.bodies[b].procedures)
        if (static_cast<int>(p->params.size()) >= least)
            found.push_back(&p);
    if (found.empty() || rng_.chance(50))
        return ownProcedure(4, least);
    const Procedure& p = **rng_.pick(found);
    Callee c;
    c.name = p.name;
    for (const auto& param : p.params) {
        Formal f;
        f.iop = param.first;
        f.name = param.second.name;
        f.sort = sortOf(param.second.type);
        // A named sort whose text holds a parenthesis is not reused as a formal type. The whole
        // choice then falls back to a fresh procedure rather than dropping just that parameter.
        if (!f.sort.basic() && f.sort.named.find('(') != std::string::npos)
            return ownProcedure(4, least);
        c.formals.push_back(f);
    }
    return c;
}

// A reference formal gets variable(b, ...) of exactly its sort. An input formal gets a value of
// its sort, or sometimes one of the other numeric kind.
Operand Planter::actualFor(int b, const Formal& f)
{
    if (f.iop)
        return variable(b, f.sort, true);
    // A value of another sort that the formal takes now and then.
    if (numeric(f.sort) && rng_.chance(20)) {
        Sort other;
        // The swapped kind is Float for an Int formal, and Int for any other numeric kind.
        other.kind = f.sort.kind == Kind::Int ? Kind::Float : Kind::Int;
        return value(b, other);
    }
    return value(b, f.sort);
}

// Builds one actual per formal, in formal order, copying the formal's attribute and name. Every
// call mistake below starts from this list and changes one thing in it.
std::vector<Planter::Actual> Planter::fittingActuals(int b, const Callee& c)
{
    std::vector<Actual> actuals;
    for (const Formal& f : c.formals)
        actuals.push_back({f.iop, f.name, actualFor(b, f)});
    return actuals;
}

// Writes the call as the next labelled element of body b, each actual as attribute, value text,
// "|" and the marked formal name. It returns the mark of the last formal and the rule of the last
// value, which is where the planted diagnostic is placed. actuals must not be empty; callers get
// at least one or two formals from callee, so every caller keeps this true.
std::pair<int, std::string> Planter::call(int b, const Callee& c, const std::vector<Actual>& actuals)
{
    std::string text;
    int at = -1;
    for (const Actual& a : actuals) {
        at = mark();
        text += (text.empty() ? "" : "; ") + keyword(rng_, a.iop ? "%Iop/" : "%Inp/") + " " + a.value.text + " | " +
                markText(at) + a.formal;
    }
    element(b, "LB = " + label() + " => " + c.name + "(" + text + ");");
    return {at, actuals.back().value.rule};
}

// Gives one actual a sort its formal refuses, then reports a type mismatch at the place where the
// call ends.
bool Planter::callActualType()
{
    const int b = body();
    if (b < 0)
        return false;
    const auto c = callee(b, 1);
    if (!c)
        return false;
    std::vector<Actual> actuals = fittingActuals(b, *c);
    Actual& wrong = actuals[static_cast<std::size_t>(rng_.below(static_cast<int>(actuals.size())))];
    // The pointer difference is the chosen actual's index. It is also its formal's index, because
    // fittingActuals keeps formal order.
    const Formal& f = c->formals[static_cast<std::size_t>(&wrong - &actuals[0])];
    Sort s;
    do
        s = anySort();
    // Redraws until the sort is refused. A reference formal refuses any sort but its own, except
    // that Bool and Logic stand in for each other. An input formal refuses whatever
    // equalityAccepts(f.sort, s) rejects.
    while (wrong.iop ? same(s, f.sort) || (is(s, Kind::Bool) && is(f.sort, Kind::Logic)) || (is(s, Kind::Logic) && is(f.sort, Kind::Bool))
                     : equalityAccepts(f.sort, s));
    // The actual keeps its attribute, so a reference actual still gets a variable.
    wrong.value = wrong.iop ? variable(b, s, true) : value(b, s);
    const auto last = call(b, *c, actuals);
    diag(kTypeMismatch, last.first, last.second,
         "In the call of procedure " + c->name + ", the actual " + (wrong.iop ? "%IOP/ " : "%INP/ ") + wrong.value.typeset + " | " +
             f.name + " has type " + typeName(s) + ", which parameter " + f.name + " of type " + typeName(f.sort) + " cannot take");
    return true;
}

bool Planter::callActualCount()
{
    const int b = body();
    if (b < 0)
        return false;
    // The callee has at least two formals, so after one actual is erased, the call still has one
    // left for call to mark.
    const auto c = callee(b, 2);
    if (!c)
        return false;
    std::vector<Actual> actuals = fittingActuals(b, *c);
    actuals.erase(actuals.begin() + rng_.below(static_cast<int>(actuals.size())));
    const auto last = call(b, *c, actuals);
    diag(kOther, last.first, last.second, kSemantic[kActualCount]);
    return true;
}

bool Planter::callNoFormal()
{
    const int b = body();
    if (b < 0)
        return false;
    const auto c = callee(b, 1);
    if (!c)
        return false;
    // One actual's formal is renamed to a fresh name that no formal of the callee has.
    std::vector<Actual> actuals = fittingActuals(b, *c);
    actuals[static_cast<std::size_t>(rng_.below(static_cast<int>(actuals.size())))].formal = fresh("aq");
    const auto last = call(b, *c, actuals);
    diag(kOther, last.first, last.second, kSemantic[kNoFormal]);
    // The internal failure that follows ends the walk.
    diags_.push_back({5, 20, last.first, last.second, "paramorder=-1 in function createProcCall"});
    diags_.push_back({5, 21, -1, "-", "Fatal error occured in the program!"});
    return true;
}

bool Planter::callAttribute()
{
    const int b = body();
    if (b < 0)
        return false;
    // Flips one actual between %Inp/ and %Iop/.
    const auto c = callee(b, 1);
    if (!c)
        return false;
    std::vector<Actual> actuals = fittingActuals(b, *c);
    Actual& wrong = actuals[static_cast<std::size_t>(rng_.below(static_cast<int>(actuals.size())))];
    // An input actual is first replaced by a variable of the same sort, so that as a reference it
    // is still a variable and only its attribute is wrong. A reference actual already holds a
    // variable and keeps it as its new input value.
    if (!wrong.iop)
        wrong.value = variable(b, wrong.value.sort, true);
    wrong.iop = !wrong.iop;
    const auto last = call(b, *c, actuals);
    diag(kOther, last.first, last.second, kSemantic[kAttribute]);
    return true;
}

bool Planter::callSameFormal()
{
    const int b = body();
    if (b < 0)
        return false;
    // At least two formals are needed so that one actual can name another's formal.
    const auto c = callee(b, 2);
    if (!c)
        return false;
    std::vector<Actual> actuals = fittingActuals(b, *c);
    // A later actual names an earlier formal of the same sort and attribute.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < actuals.size(); ++i)
        for (std::size_t j = i + 1; j < actuals.size(); ++j)
            if (c->formals[i].iop == c->formals[j].iop && same(c->formals[i].sort, c->formals[j].sort))
                pairs.push_back({i, j});
    // With no such pair, actual 0 is copied to a random later place j, so formal 0 is named twice
    // and j's own formal is named by no actual. With three actuals, j is 1 plus below(2). The copy
    // gets its own value drawn for formal 0.
    if (pairs.empty()) {
        const std::size_t j = 1 + static_cast<std::size_t>(rng_.below(static_cast<int>(actuals.size()) - 1));
        actuals[j] = actuals[0];
        actuals[j].value = actualFor(b, c->formals[0]);
    } else {
        const auto p = rng_.pick(pairs);
        // Otherwise the later actual of the pair takes the earlier one's formal name. Since both
        // formals share attribute and sort, its value still fits and only the naming is wrong.
        actuals[p.second].formal = actuals[p.first].formal;
    }
    const auto last = call(b, *c, actuals);
    diag(kOther, last.first, last.second, kSemantic[kSameFormal]);
    return true;
}

// ---- channels and controls --------------------------------------------

std::optional<Planter::OwnProcess> Planter::ownProcess(const std::optional<Sort>& in, const std::optional<Sort>& out,
                                                       const std::vector<std::string>& locals,
                                                       const std::vector<std::string>& statements)
{
    // Declares a fresh process in the process part, or nothing when that part is missing. It gets
    // an input channel inq and an output channel out only when their sorts are given, a %Loc block
    // only when locals are given, and the given statements before a final labelled Stop. The marks
    // of the channel names come back in inAt and outAt, for references to point at.
    if (partSite(Site::Sort::Processes) < 0)
        return std::nullopt;
    OwnProcess p;
    p.name = fresh("mqw");
    std::string head;
    if (in) {
        p.inAt = mark();
        head += keyword(rng_, "%Chn/") + " " + markText(p.inAt) + "inq(k : NM, *) : " + typeText(*in);
    }
    if (out) {
        p.outAt = mark();
        head += (head.empty() ? "" : "; ") + keyword(rng_, "%Chn/") + " " + markText(p.outAt) + "out(*, j : NM) : " + typeText(*out);
    }
    std::string text = p.name + "(" + head + ") == [ ";
    if (!locals.empty()) {
        std::string list;
        for (const std::string& l : locals)
            list += (list.empty() ? "" : "; ") + l;
        text += keyword(rng_, "%Loc") + " [ " + list + " ] ";
    }
    text += keyword(rng_, "%Stm") + " [ ";
    for (const std::string& st : statements)
        text += st + " ";
    text += "LB = " + label() + " => $OLB = " + keyword(rng_, "Stop") + " ] ]";
    item(Site::Sort::Processes, text);
    return p;
}

// A value of another sort than the channel carries, sent on it or received
// into it: in a process of the program that has the channel, or in one of
// the mistake's own.
bool Planter::send()
{
    // b is negative when no body has an output channel, and then the mistake always goes into a
    // process of its own.
    const int b = body([](const Body& x) { return x.out != nullptr; });
    Sort carried = anySort();
    if (b >= 0 && rng_.chance(70))
        carried = sortOf(map_.bodies[b].out);
    Sort s = anySort();
    // Redraws until s differs from the carried sort and is not a second non-basic sort of the same
    // kind.
    while (same(s, carried) || (!s.basic() && !carried.basic() && s.kind == carried.kind))
        s = anySort();
    // The program's process is used only when carried equals its channel's sort. That happens 70
    // percent of the time by choice, or when the random draw happens to match it.
    if (b >= 0 && same(carried, sortOf(map_.bodies[b].out))) {
        const Operand x = value(b, s);
        diag(kOperator, x.at, x.rule, "illegal op: ! with left operand has type  and right operand has type " + typeName(s));
        element(b, "LB = " + label() + " => $O out ! " + x.text + " ^ $OLB = NEXT;");
        return true;
    }
    std::vector<std::string> locals;
    Operand x;
    // In the own process, a basic sort is sent as a literal half the time. Otherwise a fresh local
    // of sort s is declared there and marked where it is used.
    if (s.basic() && rng_.chance(50)) {
        x = literal(s.kind);
    } else {
        x.at = mark();
        x.rule = "variable";
        const std::string name = fresh();
        locals.push_back(name + " : " + typeText(s));
        x.text = markText(x.at) + name;
        x.sort = s;
    }
    diag(kOperator, x.at, x.rule, "illegal op: ! with left operand has type  and right operand has type " + typeName(s));
    return ownProcess(std::nullopt, carried, locals, {"LB = " + label() + " => $O out ! " + x.text + " ^ $OLB = NEXT;"}).has_value();
}

bool Planter::receive()
{
    // Mirrors send, using the input channel inq. The received-into operand is a variable:
    // variable(b, s, true) in the program's process, and always a fresh local of sort s in the own
    // process, never a literal.
    const int b = body([](const Body& x) { return x.in != nullptr; });
    Sort carried = anySort();
    if (b >= 0 && rng_.chance(70))
        carried = sortOf(map_.bodies[b].in);
    Sort s = anySort();
    while (same(s, carried) || (!s.basic() && !carried.basic() && s.kind == carried.kind))
        s = anySort();
    if (b >= 0 && same(carried, sortOf(map_.bodies[b].in))) {
        const Operand x = variable(b, s, true);
        diag(kOperator, x.at, x.rule, "illegal op: ? with left operand has type  and right operand has type " + typeName(s));
        element(b, "LB = " + label() + " => $O inq ? " + x.text + " ^ $OLB = NEXT;");
        return true;
    }
    Operand x;
    x.at = mark();
    x.rule = "variable";
    const std::string name = fresh();
    x.text = markText(x.at) + name;
    diag(kOperator, x.at, x.rule, "illegal op: ? with left operand has type  and right operand has type " + typeName(s));
    return ownProcess(carried, std::nullopt, {name + " : " + typeText(s)},
                      {"LB = " + label() + " => $O inq ? " + x.text + " ^ $OLB = NEXT;"})
        .has_value();
}

// A channel used the other way, or a variable used as a channel.
bool Planter::channelDirection()
{
    // The channel name's mark is taken first, before any operand or process mark. With r of 4 a
    // local variable is used as a channel. Otherwise r 0 and 2 send on an input channel and r 1
    // and 3 receive on an output one, as equations for r below 2 and as Bool tests for 2 and 3.
    const int at = mark();
    const int r = rng_.below(5);
    if (r == 4) {
        const int b = body();
        if (b < 0)
            return false;
        int declared = -1;
        const Sort held = anySort();
        // local fills declared, which the reference below records as the declaration of the
        // misused name.
        const std::string name = local(b, typeText(held), &declared);
        const bool sending = rng_.chance(50);
        // Sending needs only a value, while receiving writes into its operand, so that operand is
        // a variable. Its sort is drawn independently of held, and the diagnostic names both
        // types.
        const Operand x = sending ? value(b, anySort()) : variable(b, anySort(), true);
        reference(at, "assignmentEquation", name, sending ? kRefOutput : kRefInput, kDefLocal, declared);
        diag(kOperator, x.at, x.rule,
             std::string("illegal op: ") + (sending ? "!" : "?") + " with left operand has type " + typeName(held) +
                 " and right operand has type " + typeName(x.sort));
        element(b, "LB = " + label() + " => $O " + markText(at) + name + (sending ? " ! " : " ? ") + x.text + " ^ $OLB = NEXT;");
        return true;
    }
    const Sort carried = anySort();
    const bool onInput = r == 0 || r == 2;  // the input channel used to send, or the output one to receive
    std::vector<std::string> locals;
    std::string statement;
    Operand x;
    std::vector<Diag> found;
    const std::string channel = onInput ? "inq" : "out";
    if (r < 2) {
        // An equation: "$O inq ! value" or "$O out ? variable".
        x.at = mark();
        x.rule = "variable";
        const std::string name = fresh();
        // The operand is a fresh local of exactly the carried sort, so the direction is the only
        // fault.
        locals.push_back(name + " : " + typeText(carried));
        x.text = markText(x.at) + name;
        statement = "LB = " + label() + " => $O " + markText(at) + channel + (onInput ? " ! " : " ? ") + x.text + " ^ $OLB = NEXT;";
    } else {
        // A test: "inq!" or "out?".
        const std::string target = fresh();
        // The test's result is assigned to a fresh Bool local.
        locals.push_back(target + " : " + keyword(rng_, "Bool"));
        statement = "LB = " + label() + " => $O " + target + " = " + markText(at) + channel + (onInput ? "!" : "?") + " ^ $OLB = NEXT;";
    }
    // The process gets only the misused channel: an input one for r 0 and 2, an output one for r 1
    // and 3. Its inAt or outAt mark is what the reference names as the declaration.
    const auto p = onInput ? ownProcess(carried, std::nullopt, locals, {statement}) : ownProcess(std::nullopt, carried, locals, {statement});
    if (!p)
        return false;
    const std::string rule = r < 2 ? "assignmentEquation" : "expression";
    reference(at, rule, channel, onInput ? kRefOutput : kRefInput, onInput ? kDefInput : kDefOutput, onInput ? p->inAt : p->outAt);
    // An equation is reported at the operand, with an empty left type. A test is reported at the
    // channel's own mark, under the rule expression.
    if (r < 2)
        diag(kOperator, x.at, x.rule,
             std::string("illegal op: ") + (onInput ? "!" : "?") + " with left operand has type  and right operand has type " +
                 typeName(carried));
    else
        diag(kOperator, at, rule, std::string("illegal op: ") + (onInput ? "!" : "?") + " with operand has type ");
    return true;
}

// A variable that is no control bound to a process, or deleted.
bool Planter::controlEquation()
{
    // Half the time the local is bound with == to a fresh empty process, and only a body marked
    // afterProcesses qualifies. Otherwise the local is passed to Delete, and any body qualifies.
    const bool binding = rng_.chance(50);
    std::optional<OwnProcess> p;
    if (binding && !(p = ownProcess(std::nullopt, std::nullopt, {}, {})))
        return false;
    const int b = body([&](const Body& x) { return !binding || x.afterProcesses; });
    if (b < 0)
        return false;
    int declared = -1;
    const Sort s = anySort();
    const std::string name = local(b, typeText(s), &declared);
    // at marks the variable. process marks the process name, where the binding diagnostic is
    // placed.
    const int at = mark(), process = mark();
    reference(at, "assignmentEquation", name, 7, kDefLocal, declared);
    if (binding) {
        diag(kOperator, process, "assignmentEquation", "illegal op: == with operand has type " + typeName(s));
        element(b, "LB = " + label() + " => $O " + markText(at) + name + " == " + markText(process) + p->name + " ^ $OLB = NEXT;");
    } else {
        diag(kOperator, at, "assignmentEquation", "illegal op: delete with operand has type " + typeName(s));
        element(b, "LB = " + label() + " => $O " + keyword(rng_, "Delete") + "(" + markText(at) + name + ") ^ $OLB = NEXT;");
    }
    return true;
}

// ---- process starts -------------------------------------------------------

namespace {

// A process the mistake declares, with its channel formals.
struct Channel {
    // One channel formal: its name (inq or out), whether it receives, and the sort it carries.
    std::string formal;
    bool input = false;
    Sort element;
};
struct ProcessDecl {
    std::string name;
    std::vector<std::pair<bool, std::pair<std::string, Sort>>> params;  // true: %Iop/
    std::vector<Channel> channels;
};

// One actual of a start: a value, a reference, or a channel whose peer
// receives from it ("h(peer, *)", an output) or sends to it ("h(*, peer)").
struct StartActual {
    enum Form { Value, Reference, Output, Input } form = Value;
    std::string formal, channel, peer;
    Operand value;
    int at = -1;  // the mark of the formal's name
    bool isChannel() const { return form == Output || form == Input; }
    // Channel actuals are reported under actualFormalPair, and the others under the rule their
    // value came from.
    std::string rule() const { return isChannel() ? "actualFormalPair" : value.rule; }
};
struct Start {
    std::string control;
    int at = -1;
    const ProcessDecl* process = nullptr;  // the process its control is bound to
    std::vector<StartActual> actuals;
};

// Whether an actual of sort from fits a formal of sort to. It fits if the sorts are the same, if
// one is Bool and the other Logic, or, only when passed by value, if both are numeric.
bool fits(const Sort& to, const Sort& from, bool byReference)
{
    const bool logical = (is(to, Kind::Logic) && is(from, Kind::Bool)) || (is(to, Kind::Bool) && is(from, Kind::Logic));
    return same(to, from) || logical || (!byReference && numeric(to) && numeric(from));
}

}  // namespace

// Two processes of the mistake's own joined by one or two channels and
// started side by side, with one change that the checks refuse; what they
// report follows the checks of each pair of actuals of a start, of each
// start's actuals against its process's formals, of the whole statement's
// channels, and at the end of the source of the controls never bound.
bool Planter::start(Change change)
{
    const int b = body([](const Body& x) { return x.afterProcesses; });
    // The controls and the parallel statement go into a body marked afterProcesses, and both
    // processes need a process part.
    if (b < 0 || partSite(Site::Sort::Processes) < 0)
        return false;
    ProcessDecl a, c;
    a.name = fresh("mqw");
    c.name = fresh("mqw");
    auto sortFor = [&](bool channel) {
        // A channel carries a basic value or a named record, union or array.
        Sort s = anySort();
        while (channel && !s.basic() && s.kind == Kind::Pointer)
            s = anySort();
        return s;
    };
    // Each process gets rng_.below(3) value or reference formals, with chance(40) of each being by
    // reference.
    for (ProcessDecl* p : {&a, &c})
        for (int i = rng_.below(3); i > 0; --i)
            p->params.push_back({rng_.chance(40), {fresh("aq"), sortFor(false)}});
    // ActualType needs a non-channel actual of a to change, so a gets at least one formal.
    if (change == Change::ActualType && a.params.empty())
        a.params.push_back({rng_.chance(40), {fresh("aq"), sortFor(false)}});
    // Without a value formal, SameFormal duplicates a channel instead, so half the time a is given
    // one.
    if (change == Change::SameFormal && rng_.chance(50)) {
        a.params.push_back({false, {fresh("aq"), sortFor(false)}});
    }
    Sort aliased;
    // Alias appends a value formal and then a reference formal of one sort as a's last two, found
    // later as params[n - 2] and params[n - 1]. Value before reference is the order the kIopAlias
    // check needs.
    if (change == Change::Alias) {
        aliased = sortFor(false);
        a.params.push_back({false, {fresh("aq"), aliased}});
        a.params.push_back({true, {fresh("aq"), aliased}});
    }
    const Sort first = sortFor(true);
    const bool back = rng_.chance(50);
    const Sort second = sortFor(true);
    // a sends the first sort on out and c receives it on inq. With back, a second channel runs
    // from c to a, carrying second.
    a.channels.push_back({"out", false, first});
    c.channels.push_back({"inq", true, first});
    if (back) {
        a.channels.push_back({"inq", true, second});
        c.channels.push_back({"out", false, second});
    }
    // ChannelTypes changes only c's inq sort, redrawing until it differs from first and the two
    // are not both non-basic. The actuals stay as they are, so the mismatch surfaces only in the
    // channel check.
    if (change == Change::ChannelTypes)
        while (same(c.channels[0].element, first) || (!first.basic() && !c.channels[0].element.basic()))
            c.channels[0].element = sortFor(true);
    // The heads.
    for (const ProcessDecl* p : {&a, &c}) {
        std::string head;
        for (const auto& param : p->params)
            head += (head.empty() ? "" : "; ") + keyword(rng_, param.first ? "%Iop/" : "%Inp/") + " " + param.second.first + " : " +
                    typeText(param.second.second);
        for (const Channel& ch : p->channels)
            head += (head.empty() ? "" : "; ") + keyword(rng_, "%Chn/") + " " + ch.formal + (ch.input ? "(k : NM, *) : " : "(*, j : NM) : ") +
                    typeText(ch.element);
        // Unlike ownProcess, these heads carry no marks, and the statement part is a single Stop.
        item(Site::Sort::Processes, p->name + "(" + head + ") == [ %Stm [ LB = " + label() + " => $OLB = " + keyword(rng_, "Stop") + " ] ]");
    }
    // The controls and their binding.
    Start sa, sc;
    sa.control = fresh("mqc");
    sc.control = fresh("mqc");
    sa.process = &a;
    sc.process = &c;
    // The controls are NM locals appended straight to body b's locals item list.
    items_[map_.bodies[b].locals].push_back(sa.control + " : " + keyword(rng_, "NM"));
    items_[map_.bodies[b].locals].push_back(sc.control + " : " + keyword(rng_, "NM"));
    std::string third;
    // NotStarted binds a third control to c but never starts it. Unbound declares a third control
    // and starts it but never binds it.
    if (change == Change::NotStarted || change == Change::Unbound) {
        third = fresh("mqc");
        items_[map_.bodies[b].locals].push_back(third + " : " + keyword(rng_, "NM"));
    }
    std::string binding = "LB = " + label() + " => $O " + sa.control + " == " + a.name + " ^ $O " + sc.control + " == " + c.name;
    if (change == Change::NotStarted)
        binding += " ^ $O " + third + " == " + c.name;
    element(b, binding + " ^ $OLB = NEXT;");
    // The actuals: the values and references, then the channels.
    auto params = [&](Start& st, const ProcessDecl& p) {
        for (const auto& param : p.params) {
            StartActual x;
            x.form = param.first ? StartActual::Reference : StartActual::Value;
            x.formal = param.second.first;
            Formal f;
            f.iop = param.first;
            f.sort = param.second.second;
            x.value = actualFor(b, f);
            st.actuals.push_back(x);
        }
    };
    params(sa, a);
    params(sc, c);
    auto channel = [](const std::string& name, StartActual::Form form, const std::string& peer, const std::string& formal) {
        StartActual x;
        x.form = form;
        x.channel = name;
        x.peer = peer;
        x.formal = formal;
        return x;
    };
    // h1 joins a's out to c's inq: sa names sc as the peer it sends to, and sc names sa as the
    // peer it receives from. With back, h2 joins c's out to a's inq.
    sa.actuals.push_back(channel("h1", StartActual::Output, sc.control, "out"));
    sc.actuals.push_back(channel("h1", StartActual::Input, sa.control, "inq"));
    if (back) {
        sa.actuals.push_back(channel("h2", StartActual::Input, sc.control, "inq"));
        sc.actuals.push_back(channel("h2", StartActual::Output, sa.control, "out"));
    }
    std::vector<Start> starts = {sa, sc};
    // The start order is shuffled. sender is always the start of a and receiver the start of c,
    // wherever they stand.
    if (rng_.chance(40))
        std::swap(starts[0], starts[1]);
    Start& sender = starts[starts[0].process == &a ? 0 : 1];
    Start& receiver = starts[starts[0].process == &a ? 1 : 0];
    // The change.
    switch (change) {
    case Change::ActualType: {
        std::vector<StartActual*> plain;
        for (StartActual& x : sender.actuals)
            if (!x.isChannel())
                plain.push_back(&x);
        // a has at least one formal under ActualType, so plain is not empty.
        StartActual& x = *rng_.pick(plain);
        Sort to;
        // The formal's sort is found by name. The new sort must fail fits, with the stricter
        // by-reference rule when the actual is %Iop/.
        for (const auto& param : a.params)
            if (param.second.first == x.formal)
                to = param.second.second;
        Sort s;
        do
            s = anySort();
        while (fits(to, s, x.form == StartActual::Reference));
        x.value = x.form == StartActual::Reference ? variable(b, s, true) : value(b, s);
        break;
    }
    case Change::SameFormal: {
        std::vector<std::size_t> plain;
        for (std::size_t i = 0; i < sender.actuals.size(); ++i)
            if (sender.actuals[i].form == StartActual::Value)
                plain.push_back(i);
        // Without a value actual, the sender's last channel is copied as h3. That channel's peer
        // is sc's control, so the copy names the sender's own control. The checks then report the
        // repeated formal and a start talking to itself.
        if (plain.empty()) {
            // Two channels of one formal, to different peers.
            StartActual x = sender.actuals.back();
            x.channel = "h3";
            x.peer = x.peer == sc.control ? sa.control : sc.control;
            sender.actuals.push_back(x);
            break;
        }
        StartActual x = sender.actuals[rng_.pick(plain)];
        Sort to;
        for (const auto& param : a.params)
            if (param.second.first == x.formal)
                to = param.second.second;
        Formal f;
        f.sort = to;
        x.value = actualFor(b, f);
        // The copy gets its own value for the formal's sort and goes in anywhere among the
        // actuals, possibly last.
        sender.actuals.insert(sender.actuals.begin() + rng_.below(static_cast<int>(sender.actuals.size()) + 1), x);
        break;
    }
    case Change::Alias: {
        // The value actual of the one formal, then the reference of the other, of one variable.
        Operand v = variable(b, aliased, true);
        const std::size_t n = a.params.size();
        // Both alias formals get the same variable. kIopAlias compares typeset text, so the
        // reference actual, which comes after the value, is the one reported.
        for (StartActual& x : sender.actuals)
            if (x.formal == a.params[n - 2].second.first || x.formal == a.params[n - 1].second.first) {
                x.value = v;
                // Its place is marked once.
                v.text = v.typeset;
            }
        break;
    }
    case Change::SameControl: {
        Start again = rng_.chance(50) ? sender : receiver;
        // A copy of one start is inserted at rng_.below(3) among the two. kSameControls then
        // reports for the repeated control.
        starts.insert(starts.begin() + rng_.below(3), again);
        break;
    }
    case Change::ChannelTwice: {
        Start& st = rng_.chance(50) ? sender : receiver;
        StartActual x = st.actuals[static_cast<std::size_t>(rng_.below(static_cast<int>(st.actuals.size())))];
        // If the drawn actual is not a channel, the last one is taken instead, which is a channel
        // here.
        while (!x.isChannel())
            x = st.actuals.back();
        x.channel = "h3";
        st.actuals.push_back(x);
        break;
    }
    case Change::NotStarted: {
        // Each sender channel goes to the unstarted third control with chance 70, and the last one
        // always does. So at least one kNotStarted is reported.
        for (StartActual& x : sender.actuals)
            if (x.isChannel() && rng_.chance(70))
                x.peer = third;
        sender.actuals.back().peer = third;
        break;
    }
    case Change::Itself: {
        Start& st = rng_.chance(50) ? sender : receiver;
        // The last actual is a channel, so pointing its peer at the start's own control makes a
        // self-send or a self-receive.
        st.actuals.back().peer = st.control;
        break;
    }
    case Change::Unmatched: {
        Start& st = rng_.chance(50) ? sender : receiver;
        // Removes the last channel, or, with back, half the time the one before it. This leaves
        // one direction of a channel without its other end.
        st.actuals.erase(st.actuals.end() - 1 - (back && rng_.chance(50) ? 1 : 0));
        break;
    }
    case Change::ChannelTypes: break;
    case Change::Unbound: {
        // A start of the never-bound third control, with no process and no actuals, so the formal
        // check skips it.
        Start st;
        st.control = third;
        starts.insert(starts.begin() + rng_.below(3), st);
        break;
    }
    }
    // The text: each formal's name and each control of a start marked.
    std::string text;
    // Marks are taken in text order: each start's control, then each of its actuals' formals. The
    // checks below place their reports at these marks.
    for (Start& st : starts) {
        st.at = mark();
        std::string actuals;
        for (StartActual& x : st.actuals) {
            x.at = mark();
            std::string one;
            switch (x.form) {
            case StartActual::Value: one = keyword(rng_, "%Inp/") + " " + x.value.text + " | " + markText(x.at) + x.formal; break;
            case StartActual::Reference: one = keyword(rng_, "%Iop/") + " " + x.value.text + " | " + markText(x.at) + x.formal; break;
            case StartActual::Output:
                one = keyword(rng_, "%Chn/") + " " + x.channel + "(" + x.peer + ", *) | " + markText(x.at) + x.formal + "(" + x.peer + ", *)";
                break;
            case StartActual::Input:
                one = keyword(rng_, "%Chn/") + " " + x.channel + "(*, " + x.peer + ") | " + markText(x.at) + x.formal + "(*, " + x.peer + ")";
                break;
            }
            actuals += (actuals.empty() ? "" : "; ") + one;
        }
        text += (text.empty() ? "" : "; ") + markText(st.at) + st.control + "(" + actuals + ")";
    }
    element(b, "LB = " + label() + " => || [ " + text + " ];");

    // What the checks find, in the order they report it.
    std::vector<Diag> found;
    // Every finding is first gathered in found, and is added to diags_ only when there is at least
    // one.
    auto report = [&](int number, int at, const std::string& rule, const std::string& text) {
        found.push_back({kSemanticKind, number, at, rule, text});
    };
    for (const Start& st : starts) {
        // Each actual against those before it in the start.
        for (std::size_t i = 0; i < st.actuals.size(); ++i)
            for (std::size_t k = 0; k < i; ++k) {
                // x is the later actual and e the earlier one. A shared peer in the same direction
                // outranks a shared formal name, which outranks a reference with the same typeset
                // as an earlier value, so each pair gives at most one report.
                const StartActual& x = st.actuals[i];
                const StartActual& e = st.actuals[k];
                if (x.isChannel() && e.isChannel() && x.peer == e.peer && x.form == e.form)
                    report(kOther, x.at, x.rule(), kSemantic[kSamePeer]);
                else if (x.formal == e.formal)
                    report(kOther, x.at, x.rule(), kSemantic[kSameFormal]);
                else if (x.form == StartActual::Reference && e.form == StartActual::Value && x.value.typeset == e.value.typeset)
                    report(kOther, x.at, x.rule(), kSemantic[kIopAlias]);
            }
        // The values and references against the formals of the process bound.
        if (!st.process || st.actuals.empty())
            continue;
        // Only the first formal matching the actual's name and attribute is checked. A mismatch is
        // placed at the start's last actual, not at the wrong one.
        for (const StartActual& x : st.actuals) {
            if (x.isChannel())
                continue;
            for (const auto& param : st.process->params) {
                if (param.second.first != x.formal || param.first != (x.form == StartActual::Reference))
                    continue;
                if (!fits(param.second.second, x.value.sort, param.first))
                    report(kTypeMismatch, st.actuals.back().at, st.actuals.back().rule(),
                           "In the start of process " + st.process->name + ", the actual " + (param.first ? "%IOP/ " : "%INP/ ") +
                               x.value.typeset + " | " + x.formal + " has type " + typeName(x.value.sort) + ", which parameter " +
                               x.formal + " of type " + typeName(param.second.second) + " cannot take");
                break;
            }
        }
    }
    {
        // The statement's checks stand where its walk ended: at the last
        // start's last formal, or at its control when it has no actuals.
        const Start& last = starts.back();
        const int at = last.actuals.empty() ? last.at : last.actuals.back().at;
        const std::string rule = last.actuals.empty() ? "prosCall" : last.actuals.back().rule();
        // The starts of one control.
        std::map<std::string, int> firstStart, earlier;
        // earlier counts how many starts of the same control came before, and that many reports
        // follow. For example, three starts of one control give 0, 1 and 2, three in all.
        // firstStart keeps each control's first index, which is what peers resolve to.
        for (std::size_t i = 0; i < starts.size(); ++i) {
            firstStart.emplace(starts[i].control, static_cast<int>(i));
            for (int k = earlier[starts[i].control]++; k > 0; --k)
                report(kOther, at, rule, kSemantic[kSameControls]);
        }
        // Who sends to and receives from whom.
        struct Cell {
            bool sends = false, receives = false;
            std::optional<Sort> sendType, receiveType;
        };
        // Cells are keyed by (start index, peer's first start index). Each channel actual sets
        // sends or receives together with the sort its process's formal carries; a start with no
        // process records none. A second input or output in one cell is reported as used twice.
        std::map<std::pair<int, int>, Cell> cells;
        auto elementOf = [](const ProcessDecl* p, const std::string& formal) -> std::optional<Sort> {
            if (p)
                for (const Channel& ch : p->channels)
                    if (ch.formal == formal)
                        return ch.element;
            return std::nullopt;
        };
        for (std::size_t i = 0; i < starts.size(); ++i)
            for (const StartActual& x : starts[i].actuals) {
                if (!x.isChannel())
                    continue;
                const auto peer = firstStart.find(x.peer);
                // A peer that no start has, such as the third control under NotStarted, is
                // reported as not started.
                if (peer == firstStart.end()) {
                    report(kOther, at, rule, kSemantic[kNotStarted]);
                    continue;
                }
                Cell& cell = cells[{static_cast<int>(i), peer->second}];
                if (x.form == StartActual::Input) {
                    if (cell.receives)
                        report(kOther, at, rule, kSemantic[kInputTwice]);
                    cell.receives = true;
                    cell.receiveType = elementOf(starts[i].process, x.formal);
                } else {
                    if (cell.sends)
                        report(kOther, at, rule, kSemantic[kOutputTwice]);
                    cell.sends = true;
                    cell.sendType = elementOf(starts[i].process, x.formal);
                }
            }
        // pairs holds each link as (sending start, receiving start). In the plain case, sa at 0
        // and sc at 1 give cell (0,1) sends and cell (1,0) receives, and both yield pair (0,1).
        std::set<std::pair<int, int>> pairs;
        for (const auto& cell : cells) {
            if (cell.second.sends)
                pairs.insert(cell.first);
            if (cell.second.receives)
                pairs.insert({cell.first.second, cell.first.first});
        }
        for (int i = 0; i < static_cast<int>(starts.size()); ++i) {
            // A start's cell with itself gives one kItself report per start.
            const auto own = cells.find({i, i});
            if (own != cells.end() && (own->second.sends || own->second.receives))
                report(kOther, at, rule, kSemantic[kItself]);
            // For each link from i, out is i's cell toward the peer and in is the peer's cell
            // toward i. A link with only one side gives kNoRecv or kNoSend. Both sides with known,
            // unequal sorts give kChannelTypes.
            for (const auto& pr : pairs) {
                if (pr.first != i)
                    continue;
                const auto out = cells.find(pr);
                const auto in = cells.find({pr.second, pr.first});
                const bool sends = out != cells.end() && out->second.sends;
                const bool received = in != cells.end() && in->second.receives;
                if (sends && !received)
                    report(kOther, at, rule, kSemantic[kNoRecv]);
                if (received && !sends)
                    report(kOther, at, rule, kSemantic[kNoSend]);
                if (sends && received && out->second.sendType && in->second.receiveType &&
                    !same(*out->second.sendType, *in->second.receiveType))
                    report(kOther, at, rule, kSemantic[kChannelTypes]);
            }
        }
    }
    // At the end of the source: a control started, bound nowhere and named nowhere else.
    if (change == Change::Unbound)
        for (const Start& st : starts)
            if (st.control == third)
                report(kOther, st.at, "prosCall",
                       "Control variable " + third + " is started but never bound to a process: bind it with $O " + third +
                           " == a process before the parallel statement starts it");
    // When the checks find nothing, the mistake returns false with no diagnostics added.
    if (found.empty())
        return false;
    diags_.insert(diags_.end(), found.begin(), found.end());
    return true;
}

}  // namespace quvgen::planting
