// Statements and bodies: the statement of each kind (if, case, loop, wait,
// sequence, select, pointer, equations), the %Stm and %Alg parts, and the
// procedure a body nests.
#include "generator.hpp"

namespace quvgen {

// One statement; every statement but the last of a list ends with NEXT.
void Generator::statement()
{
    // Two loops deep (depth_ above 1), only r 0 to 3 is drawn: a call, a builtin call, or plain
    // equations for 2 and 3. At the top, 2, 3, 13 and 14 also give equations.
    const int r = rng_.below(depth_ > 1 ? 4 : 15);
    const std::string lb = label();
    // The places this statement writes are gathered apart from the enclosing list, which is
    // restored afterwards, so trace gets only this statement's writes.
    std::vector<Place> outer;
    outer.swap(written_);
    droppable([&] { statementOf(r, lb); });
    std::vector<Place> written;
    written.swap(written_);
    written_ = outer;
    trace(written);
    checkStatement();
}

void Generator::statementOf(int r, const std::string& lb)
{
    // A call or pointer statement that finds nothing fitting, a file statement with no stream and
    // a float statement without printing all fall through to the equations below.
    if (r == 0 && callStatement(lb))
        return;
    if (r == 1 && builtinCall(lb))
        return;
    if (r == 4)
        return ifStatement(lb);
    if (r == 5)
        return caseStatement(lb);
    if (r == 6 || r == 7)
        return countedStatement(lb, r == 7);
    if (r == 8)
        return sequenceStatement(lb);
    if (r == 9 && pointerStatement(lb))
        return;
    if (r == 10)
        return selectStatement(lb);
    if (r == 11 && !stream_.empty())
        return fileStatement(lb);
    if (r == 12 && print_)
        return floatLiterals(lb);
    // Example: r = 2 or 3 has no case above and always ends here, as does r = 0 when callable() is
    // empty.
    const Element e = equations(3);
    line("LB = " + lb + " => " + e.text + "$OLB = NEXT;");
    act(elementAction(e.eqs));
}

// A call of a procedure the body may call; false when none fits.
bool Generator::callStatement(const std::string& lb)
{
    // The pick is drawn only when some procedure is callable; when procedureCall gives nothing,
    // the caller writes equations instead.
    const std::vector<ProcedureRef> procs = callable();
    if (!procs.empty())
        if (const auto call = procedureCall(rng_.pick(procs))) {
            line("LB = " + lb + " => " + call->first + ";");
            act(call->second);
            return true;
        }
    return false;
}

// An if statement: equations when its condition holds, now and then others when not.
void Generator::ifStatement(const std::string& lb)
{
    const Expr cond = condition(0);
    const Element yes = equations(2);
    std::string text = "LB = " + lb + " ^ " + cond.text + " => ( " + yes.text + "$OLB = NEXT";
    Action no;
    // The else branch's equations are drawn only when the 70% chance passes; without them, no
    // stays empty and a false condition runs nothing.
    if (rng_.chance(70)) {
        const Element e = equations(2);
        text += " | " + e.text + "$OLB = NEXT";
        no = elementAction(e.eqs);
    }
    printCondition(cond);
    line(text + " );");
    const Action a = elementAction(yes.eqs);
    const auto test = cond.eval;
    act([test, a, no](Machine& m) {
        if (known(test(m)).b)
            a(m);
        else if (no)
            no(m);
    });
}

// A case statement with two guarded branches and a default.
void Generator::caseStatement(const std::string& lb)
{
    // The three branch labels are drawn before the conditions. Each branch line is its own element
    // that jumps to EXIT, and the last one closes the bracket.
    const std::string a = label(), b = label(), d = label();
    const Expr first = condition(1);
    const Expr second = condition(1);
    printCondition(first);
    line("? [ LB = " + lb + " ^ " + first.text + " => $OLB = " + a + " | " + second.text + " => $OLB = " + b +
         " |~ => $OLB = " + d + ";");
    std::vector<Action> branches;
    for (const std::string& l : {a, b, d}) {
        const Element e = equations(2);
        line("\tLB = " + l + " => " + e.text + "$OLB = EXIT" + (l == d ? " ];" : ";"));
        branches.push_back(elementAction(e.eqs));
    }
    const auto x = first.eval, y = second.eval;
    // As in the text, the second guard is evaluated only when the first fails, and the default
    // branch runs when both fail.
    act([x, y, branches](Machine& m) {
        if (known(x(m)).b)
            branches[0](m);
        else if (known(y(m)).b)
            branches[1](m);
        else
            branches[2](m);
    });
}

// A loop bounded by a counter of its own, or a wait: the action repeats
// until its exit condition holds. The counter is set to 0 first.
void Generator::countedStatement(const std::string& lb, bool wait)
{
    const std::string c = fresh("c");
    // The counter joins counters_, which body appends to the unit's locals once the statements are
    // written.
    counters_.push_back({c, basicType(Kind::Int), false});
    const Place counter = variable(c, counters_.back().type);
    line("LB = " + lb + " => $O " + c + " = 0 ^ $OLB = NEXT;");
    act(elementAction({Eq{"", 0, "", nullptr, counter, constant(Kind::Int, "0", intValue(0))}}));
    if (wait)
        waitStatement(counter);
    else
        loopStatement(counter);
}

// A wait whose action counts COUNTER up to a bound, now and then guarded.
void Generator::waitStatement(const Place& counter)
{
    const std::string& c = counter.text;
    const std::string w = label();
    const bool guarded = rng_.chance(50);
    Element e = equations(1);
    e.eqs.push_back(increment(counter));
    int bound = 1 + rng_.below(3);
    // Now and then the exit condition holds on arrival: the equations still run once.
    bool atOnce = false;
    withOwnDraws([&] { atOnce = rng_.chance(25); });
    if (atOnce)
        bound = 0;
    line("LB = " + w + (guarded ? " ^ " + c + " < 5" : "") + " => $O ( " + e.text + "$O " + c + " = " + c +
         " + 1 ^ ^ LB = " + w + " ) $U ( " + c + " >= " + intText(bound) + " ^ $OLB = EXIT;");
    const Action once = elementAction(e.eqs);
    // Example: bound 2 from a counter of 0 runs the equations twice (counter 1, then 2). Bound 0
    // runs them once, since the do tests only after the first pass.
    act([counter, guarded, bound, once](Machine& m) {
        // A guarded wait whose counter is already 5 or more does nothing.
        if (guarded && known(*counter.at(m)).i >= 5)
            return;
        do
            once(m);
        while (known(*counter.at(m)).i < bound);
    });
    if (print_)
        withOwnDraws([&] {
            // Under print_, an atOnce wait always prints its counter; others do so 30% of the
            // time.
            if (atOnce || rng_.chance(30))
                writeln(label(), {read(counter)});
        });
}

// A loop of a few statements while COUNTER is below a bound.
void Generator::loopStatement(const Place& counter)
{
    const std::string& c = counter.text;
    const std::string head = label();
    const int bound = 1 + rng_.below(3);
    // The head element repeats while the counter is below bound (1 to 3) and otherwise leaves the
    // loop.
    line("* [ LB = " + head + " ^ " + c + " < " + intText(bound) + " => ( $OLB = " + head + " | $OLB = EXIT )");
    // depth_ narrows the statement kinds drawn two loops deep. indent_ and acts_ are switched so
    // inner statements are indented and their actions are gathered in inner, not in the enclosing
    // list.
    ++depth_;
    const std::string saved = indent_;
    indent_ += "\t";
    auto inner = std::make_shared<Actions>();
    Actions* outer = acts_;
    acts_ = inner.get();
    const int n = rng_.below(3);
    for (int i = 0; i < n; ++i)
        statement();
    // acts_ is restored before the last element, whose action becomes tail rather than being
    // recorded on its own.
    acts_ = outer;
    Element last = equations(1);
    last.eqs.push_back(increment(counter));
    // The last element increments the counter and jumps back to head, closing the loop's bracket.
    line("LB = " + label() + " => " + last.text + "$O " + c + " = " + c + " + 1 ^ $OLB = " + head + " ];");
    indent_ = saved;
    --depth_;
    const Action tail = elementAction(last.eqs);
    act([counter, bound, inner, tail](Machine& m) {
        // Example: bound 2 runs the inner statements and tail twice; tail's increment is what ends
        // the loop.
        while (known(*counter.at(m)).i < bound) {
            run(m, *inner);
            tail(m);
        }
    });
}

// A sequence of one element.
void Generator::sequenceStatement(const std::string& lb)
{
    const Element e = equations(2);
    line(">> ( LB = " + lb + " => " + e.text + "$OLB = NEXT );");
    act(elementAction(e.eqs));
}

// A pointer set in one element and followed in the next: the equations of
// one element read the values from before it. False when no pointer and
// record fit.
bool Generator::pointerStatement(const std::string& lb)
{
    // Pairs a writable pointer with a writable record of its element type, taking globals only
    // when visible and scope variables always.
    std::vector<std::pair<const Var*, const Var*>> pairs;
    for (const std::vector<Var>* ps : {&globals_, &scope_})
        for (const Var& p : *ps)
            if (p.type->kind == Kind::Pointer && p.writable && (ps == &scope_ || visible(p)))
                for (const std::vector<Var>* rs : {&globals_, &scope_})
                    for (const Var& r : *rs)
                        if (r.type == p.type->element && r.writable && (rs == &scope_ || visible(r)))
                            pairs.push_back({&p, &r});
    if (pairs.empty())
        return false;
    const auto& pr = rng_.pick(pairs);
    const Place p = variable(pr.first->name, pr.first->type);
    const std::string recordName = pr.second->name;
    // The field is drawn even when no write through the pointer follows.
    const std::size_t field = static_cast<std::size_t>(rng_.below(static_cast<int>(p.type->element->fields.size())));
    // The pointer is set in its own element. elementAction reads every value before storing any,
    // so a write through it in the same element would still follow the old target.
    line("LB = " + lb + " => $O " + p.text + " = &" + recordName + " ^ $OLB = NEXT;");
    const Expr address{"&" + recordName, kPrimary, Kind::Pointer, [recordName](Machine& m) {
                           Value v;
                           v.kind = Kind::Pointer;
                           v.known = true;
                           // The record is looked up by name when the action runs, so it resolves
                           // in the frame current then.
                           v.target = m.lookup(recordName);
                           return v;
                       }};
    act(elementAction({Eq{"", 0, "", nullptr, p, address}}));
    const TypeRef& ft = p.type->element->fields[field].type;
    // Only basic fields other than Logic get a written value; otherwise the statement is just the
    // pointer's assignment.
    if (ft->basic() && ft->kind != Kind::Logic) {
        const Place reach = throughPointer(p, field, rng_.chance(50));
        const Expr value = expr(ft->kind, 1);
        line("LB = " + label() + " => $O " + reach.text + " = " + value.text + " ^ $OLB = NEXT;");
        act(elementAction({Eq{"", 0, "", nullptr, reach, value}}));
        if (print_)
            writeln(label(), {read(throughPointer(p, field, true))});
    }
    return true;
}

// A select whose last branch is always open.
void Generator::selectStatement(const std::string& lb)
{
    const Expr c = condition(1);
    const Element e = equations(1);
    const Expr open = literal(Kind::Bool);
    // $T makes the last branch always open; the middle one opens or not by its random Bool
    // literal.
    line("LB = " + lb + " => !! [ " + c.text + " |> " + e.text + "$OLB = EXIT, " + open.text +
         " |> $OLB = EXIT, $T |> $OLB = EXIT ];");
    const Action a = elementAction(e.eqs);
    const auto test = c.eval;
    act([test, a](Machine& m) {
        if (known(test(m)).b)
            a(m);
    });
}

void Generator::statements(bool lastReturn)
{
    redeclared_.clear();
    writeInit("NEXT");
    // One to six statements, then a final element, labelled through showAll, that ends with RETURN
    // or STOP.
    const int n = 1 + rng_.below(6);
    for (int i = 0; i < n; ++i)
        statement();
    const std::string at = showAll(label(), false);
    line("LB = " + at + " => $OLB = " + (lastReturn ? keyword(rng_, "RETURN") : keyword(rng_, "STOP")));
}

void Generator::body(Unit& unit, std::vector<Var> locals, const std::function<void()>& writeStatements,
                     const std::string& extra)
{
    const std::string saved = indent_;
    // In 15% of bodies, when globals exist, a local takes a global's name and type. A name already
    // in scope_ or among the locals, or a pointer type, cancels it, though the draws are still
    // spent.
    if (!globals_.empty() && rng_.chance(15)) {
        // A local of a global's name and type, which hides it.
        const Var& g = rng_.pick(globals_);
        bool taken = false;
        for (const std::vector<Var>* vars : {static_cast<const std::vector<Var>*>(&scope_), static_cast<const std::vector<Var>*>(&locals)})
            for (const Var& v : *vars)
                taken = taken || v.name == g.name;
        if (!taken && g.type->kind != Kind::Pointer) {
            locals.push_back({g.name, g.type, true});
            // The procedure this body nests, written before it, sees the local too.
            for (const int nested : nestedBodies_)
                for (Var& v : siteMap_.bodies[static_cast<std::size_t>(nested)].vars)
                    if (v.name == g.name)
                        v = locals.back();
        }
    }
    // nestedBodies_ holds only the bodies of the procedure nested in this one, so it is emptied
    // once they have been updated.
    nestedBodies_.clear();
    // The sums processes add to are no variables the other draws see.
    for (const Var& v : locals)
        if (!isOwn(v))
            scope_.push_back(v);
    int site = -1;
    // Only the main source (file_ 0) records a Body; elsewhere site stays -1 and siteAt gives no
    // marks.
    if (file_ == 0) {
        Body b;
        // Visible globals come first and scope_ after, so on a clash the erase below keeps the
        // nearer variable.
        for (const std::vector<Var>* vars : {static_cast<const std::vector<Var>*>(&globals_), static_cast<const std::vector<Var>*>(&scope_)})
            for (const Var& v : *vars) {
                if (vars == &globals_ && !visible(v))
                    continue;
                // A name declared nearer hides the one further out.
                for (auto it = b.vars.begin(); it != b.vars.end();)
                    it = it->name == v.name ? b.vars.erase(it) : it + 1;
                b.vars.push_back(v);
            }
        b.procedures = procedures_;
        b.main = bodyMain_;
        b.afterProcesses = afterProcesses_;
        b.in = bodyIn_;
        b.out = bodyOut_;
        site = static_cast<int>(siteMap_.bodies.size());
        siteMap_.bodies.push_back(b);
        // A nested procedure's body is remembered so that the body nesting it, written afterwards,
        // can update its variables when a local hides a global.
        if (bodyNested_)
            nestedBodies_.push_back(site);
    }
    // These flags describe only the next body, so they are reset once read.
    bodyNested_ = false;
    bodyMain_ = false;
    bodyIn_ = bodyOut_ = nullptr;
    counters_.clear();
    init_ = initialisation(locals);
    initPending_ = true;
    std::string text;
    // Statements are written into a fresh buffer: the %Loc part must come first, yet the counters
    // among its locals are known only once the statements are written.
    out_.swap(text);
    indent_ += "\t";
    Actions* outer = acts_;
    acts_ = &unit.body;
    writeStatements();
    acts_ = outer;
    initPending_ = false;
    indent_ = saved;
    out_.swap(text);
    for (const Var& c : counters_)
        locals.push_back(c);
    unitParams_.clear();
    initTrace_ = true;
    unit.locals = locals;
    // With locals or extra, the site mark goes right after %Loc's bracket. Otherwise a part=true
    // site stands alone, so anything put there must bring its own %Loc keyword and brackets. "; "
    // appears only when both lists are non-empty.
    if (!locals.empty() || !extra.empty())
        line(keyword(rng_, "%Loc") + " [ " + siteAt(Site::Sort::Locals, "", true, false, site) + varList(locals) +
             (locals.empty() || extra.empty() ? "" : "; ") + extra + " ]");
    else
        out_ += siteAt(Site::Sort::Locals, indent_, false, true, site);
    if (!nested_.empty())
        line(nested_);
    nested_.clear();
    // alg_ was set by algorithm while the statements were written, so it can only be read now.
    if (site >= 0)
        siteMap_.bodies[site].alg = alg_;
    line(keyword(rng_, alg_ ? "%Alg" : "%Stm") + " [");
    out_ += siteAt(Site::Sort::Statements, indent_ + "\t", true, false, site);
    alg_ = false;
    out_ += text;
    line("]");
}

std::optional<Generator::NestedCall> Generator::nestedProcedure(const std::vector<Var>& locals)
{
    auto p = std::make_shared<Procedure>();
    p->nested = true;
    p->pure = pure_;
    // In 70% of cases, when the unit has a stream, the procedure gets a full body through body().
    // Otherwise it is a one-line adder, or nothing when no Int variable fits.
    if (!stream_.empty() && rng_.chance(70)) {
        // A procedure that uses the file of the unit around it, with variables
        // of its own and of that unit.
        const std::string name = fresh("p"), k = fresh("a");
        p->name = name;
        p->params = {{false, {k, basicType(Kind::Int), false}}};
        // Writing the inner body changes scope_, counters_, init_, initPending_ and indent_, so
        // they are saved and restored around it.
        const std::vector<Var> savedScope = scope_, savedCounters = counters_;
        const Element savedInit = init_;
        const bool savedPending = initPending_;
        const std::string savedIndent = indent_;
        scope_.insert(scope_.end(), locals.begin(), locals.end());
        scope_.push_back(p->params[0].second);
        std::vector<Var> own;
        // Each of Int, String and Bool gives an own variable with a 60% chance, so the body may
        // have none.
        for (Kind kind : {Kind::Int, Kind::String, Kind::Bool})
            if (rng_.chance(60))
                own.push_back({fresh("v"), basicType(kind), true});
        std::string text;
        out_.swap(text);
        indent_ += "\t";
        line(name + "(%Inp/ " + k + " : Int) == [");
        indent_ += "\t";
        // bodyNested_ makes body remember this body's site, so the enclosing body can update it
        // when one of its locals hides a global.
        bodyNested_ = true;
        body(*p->unit, own, [&] {
            writeInit("NEXT");
            droppable([&] { fileStatement(label()); });
            if (rng_.chance(50))
                statement();
            line("LB = " + label() + " => $OLB = " + keyword(rng_, "RETURN"));
        });
        indent_ = savedIndent + "\t";
        line("]");
        out_.swap(text);
        indent_ = savedIndent;
        scope_ = savedScope;
        counters_ = savedCounters;
        init_ = savedInit;
        initPending_ = savedPending;
        // The call passes a digit from 0 to 8 by value to the single Int parameter.
        const Expr digit = intLiteral(rng_.below(9));
        Actual a;
        a.value = digit;
        return NestedCall{keyword(rng_, "%Proc") + " [\n" + text + indent_ + "]",
                          name + "(%Inp/ " + digit.text + " | " + k + ")", callAction(p, {a})};
    }
    std::vector<const Var*> targets;
    // Targets are writable, readable Int variables of scope_ or of the locals of the unit around
    // it.
    for (const std::vector<Var>* vars : {static_cast<const std::vector<Var>*>(&scope_), &locals})
        for (const Var& v : *vars)
            if (v.writable && v.readable && v.type->kind == Kind::Int)
                targets.push_back(&v);
    if (targets.empty())
        return std::nullopt;
    const std::string name = fresh("p"), k = fresh("a");
    const Var& target = *rng_.pick(targets);
    p->name = name;
    p->params = {{false, {k, basicType(Kind::Int), false}}};
    const Place t = variable(target.name, target.type);
    // The body adds the argument to the target: with target 3 and digit 4, a call leaves 7. A
    // nested procedure's frame has the caller's frame as parent, so the target's name is looked up
    // from there.
    p->unit->body.push_back(elementAction(
        {Eq{"", 0, "", nullptr, t, binary(read(t), "+", read(variable(k, basicType(Kind::Int))))}}));
    const Expr digit = intLiteral(rng_.below(9));
    Actual a;
    a.value = digit;
    return NestedCall{keyword(rng_, "%Proc") + " [ " + name + "(%Inp/ " + k + " : Int) == [ %Stm [ LB = i => $O " +
                          target.name + " = " + target.name + " + " + k + " ^ $OLB = RETURN ] ] ]",
                      name + "(%Inp/ " + digit.text + " | " + k + ")", callAction(p, {a})};
}

void Generator::algorithm(bool lastReturn)
{
    redeclared_.clear();
    alg_ = true;
    // The n elements (1 to 5) get labels[0..n-1]; labels[n] belongs to the final element, so each
    // element i can jump to labels[i + 1].
    const int n = 1 + rng_.below(5);
    std::vector<std::string> labels;
    for (int i = 0; i <= n; ++i)
        labels.push_back(label());
    // The initialisation is written, given labels[0], only when it has equations; either way it is
    // no longer pending.
    if (!init_.eqs.empty())
        writeInit(labels[0]);
    initPending_ = false;
    // Now and then an element declares with NewDec a variable of a global's
    // name: the elements above it mean the global, those below it the new variable.
    const Var* global = nullptr;
    int declaredAt = -1;
    if (rng_.chance(60)) {
        std::vector<const Var*> candidates;
        for (const Var& g : globals_) {
            bool taken = false;
            for (const std::vector<Var>* vars : {&scope_, &counters_})
                for (const Var& v : *vars)
                    taken = taken || v.name == g.name;
            // Candidates are visible globals of a basic kind other than Logic whose names no scope
            // variable or counter already takes.
            if (!taken && visible(g) && g.type->basic() && g.type->kind != Kind::Logic)
                candidates.push_back(&g);
        }
        if (!candidates.empty()) {
            global = rng_.pick(candidates);
            // declaredAt lies in 1..n-1 when n > 1, so some element stands above the NewDec: n = 3
            // gives 1 or 2. With n = 1 it is 0, and no element reads the global first.
            declaredAt = n > 1 ? 1 + rng_.below(n - 1) : 0;
            redeclared_.insert(global->name);
        }
    }
    for (int i = 0; i < n; ++i) {
        // The NewDec element never takes a guard; the others do 30% of the time.
        const bool guarded = i != declaredAt && rng_.chance(30);
        Expr guard;
        if (guarded)
            guard = condition(1);
        // The global's name is in hidden_ only while the NewDec element's equations are drawn.
        if (i == declaredAt)
            hidden_.insert(global->name);
        Element e = equations(3);
        if (i + 1 == declaredAt) {
            // The element above the NewDec reads the global that the new variable hides below.
            // An Int takes a Float, and a Float an Int, as C++ converts them.
            const Kind k = global->type->kind;
            std::vector<Place> targets;
            for (const Kind tk : {Kind::Int, Kind::Float, Kind::String, Kind::Bool})
                if (tk == k || (k <= Kind::Float && tk <= Kind::Float))
                    for (const Place& p : designatorsOf(tk, true))
                        if (p.text != global->name)
                            targets.push_back(p);
            if (!targets.empty()) {
                const Place to = rng_.pick(targets);
                const Expr from = read(variable(global->name, global->type));
                const Element r = marked({Eq{"$O " + to.text + " = " + from.text, 0, "", nullptr, to, from}});
                e.text = r.text + e.text;
                e.eqs.insert(e.eqs.begin(), r.eqs[0]);
            }
        }
        if (i == declaredAt) {
            const Expr value = expr(global->type->kind, 2);
            const std::string nd = keyword(rng_, "NewDec");
            // Eq's declared name and type make elementAction declare the variable in the current
            // frame before the value is stored.
            const Eq q{"", 0, global->name, global->type, variable(global->name, global->type), value};
            const Element d = marked({q});
            e.text = openMark(d.eqs[0].mark) + "$O " + nd + "(" + global->name + " : " + typeText(global->type) + ") ^ $O " +
                     global->name + " = " + value.text + " ^ " + kCloseMark + e.text;
            e.eqs.insert(e.eqs.begin(), d.eqs[0]);
            hidden_.erase(global->name);
        }
        std::string at = labels[i];
        if (i == declaredAt && print_) {
            // Printed just above the NewDec, the global shows which variable the name reached.
            writeln(at, {read(variable(global->name, global->type))});
            // The print takes the element's label, and the element gets a fresh one.
            at = label();
        }
        line("LB = " + at + (guarded ? " ^ " + guard.text : "") + " => " + e.text + "$OLB = " + labels[i + 1] + ";");
        const Action a = elementAction(e.eqs);
        const auto test = guard.eval;
        // An element whose guard fails goes on to the next one below it, which is the one it names.
        act([guarded, test, a](Machine& m) {
            if (!guarded || known(test(m)).b)
                a(m);
        });
    }
    const std::string at = showAll(labels[n], true);
    line("LB = " + at + " => $OLB = " + (lastReturn ? keyword(rng_, "RETURN") : keyword(rng_, "STOP")));
}

// The mark of a new site of the main source; none in the other sources.
std::string Generator::siteAt(Site::Sort sort, const std::string& indent, bool before, bool part, int body)
{
    // Example: the first site recorded gets id 0 and mark siteMark(0); a body's Locals and
    // Statements sites are also noted in its Body.
    if (file_ != 0 || (body < 0 && (sort == Site::Sort::Locals || sort == Site::Sort::Statements)))
        return "";
    Site s;
    s.sort = sort;
    s.indent = indent;
    s.before = before;
    s.part = part;
    s.body = body;
    siteMap_.sites.push_back(s);
    const int id = static_cast<int>(siteMap_.sites.size()) - 1;
    if (body >= 0)
        (sort == Site::Sort::Locals ? siteMap_.bodies[body].locals : siteMap_.bodies[body].statements) = id;
    return siteMark(id);
}

}  // namespace quvgen
