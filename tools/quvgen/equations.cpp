// Elements and their assignment equations, among them the one that sets a
// body's locals, and the marks that let a piece be left out.
#include "generator.hpp"

namespace quvgen {

void Generator::droppable(const std::function<void()>& write)
{
    // Actions recorded by write() go to inner because acts_ is redirected for the call; acts_ must
    // be restored before act() so the wrapper goes to the outer list, and the wrapper runs inner
    // only when the machine has not dropped this mark.
    const int id = ++marks_;
    out_ += openMark(id);
    auto inner = std::make_shared<Actions>();
    Actions* saved = acts_;
    acts_ = inner.get();
    write();
    acts_ = saved;
    out_ += kCloseMark;
    act([id, inner](Machine& m) {
        if (!m.dropped(id))
            run(m, *inner);
    });
}

// Gives each equation of EQS a mark and the text of the element.
Element Generator::marked(const std::vector<Eq>& eqs)
{
    Element e;
    // Each equation gets a mark of its own, unlike equations(), where both halves of a >> item
    // share one.
    for (Eq q : eqs) {
        q.mark = ++marks_;
        e.text += openMark(q.mark) + q.text + " ^ " + kCloseMark;
        e.eqs.push_back(q);
    }
    return e;
}

// One assignment of a writable designator.
std::optional<Eq> Generator::equation()
{
    // Each attempt draws a new kind; a kind with no writable designator is retried, and after
    // eight failed attempts there is no equation.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Kind k = static_cast<Kind>(rng_.below(5));
        const std::vector<Place> targets = designatorsOf(k, true);
        if (targets.empty())
            continue;
        const Place target = rng_.pick(targets);
        if (k == Kind::Logic) {
            const Expr v = literal(k);
            // A Logic target only ever gets a literal.
            return Eq{"$O " + target.text + " = " + v.text, 0, "", nullptr, target, v};
        }
        if (whole_ && rng_.chance(10)) {
            // A record, union or array assigned whole.
            std::vector<std::pair<const Var*, const Var*>> pairs;
            // A pair is a writable, non-basic, non-pointer variable and a readable one with a
            // different name and the very same TypeRef, so only variables sharing one type object
            // match; globals count only when visible. With no pair, the plain assignment below is
            // used with the same target.
            for (const std::vector<Var>* as : {&globals_, &scope_})
                for (const Var& a : *as)
                    if (a.writable && !a.type->basic() && a.type->kind != Kind::Pointer && (as == &scope_ || visible(a)))
                        for (const std::vector<Var>* bs : {&globals_, &scope_})
                            for (const Var& b : *bs)
                                if (b.type == a.type && b.name != a.name && b.readable && (bs == &scope_ || visible(b)))
                                    pairs.push_back({&a, &b});
            if (!pairs.empty()) {
                const auto& pr = rng_.pick(pairs);
                const Place to = variable(pr.first->name, pr.first->type);
                const Expr from = read(variable(pr.second->name, pr.second->type));
                return Eq{"$O " + to.text + " = " + from.text, 0, "", nullptr, to, from};
            }
        }
        const std::vector<ProcedureRef> procs = callable();
        if (k == Kind::Int && !procs.empty() && rng_.chance(10)) {
            // A value call: the procedure runs, then the expression is the value.
            const ProcedureRef& p = rng_.pick(procs);
            // The value is drawn before the call, so its draws come first; at run time the call's
            // action runs first, so the value sees what the procedure changed. If procedureCall
            // gives nothing, the plain assignment follows.
            const Expr value = expr(k, 2);
            const auto call = procedureCall(p);
            if (call) {
                const Action run = call->second;
                const auto eval = value.eval;
                Expr e{"? " + value.text + " : " + call->first, kPrimary, Kind::Int, [run, eval](Machine& m) {
                           run(m);
                           return eval(m);
                       }};
                return Eq{"$O " + target.text + " = " + e.text, 0, "", nullptr, target, e};
            }
        }
        const Expr value = expr(k, 0);
        return Eq{"$O " + target.text + " = " + value.text, 0, "", nullptr, target, value};
    }
    return std::nullopt;
}

Element Generator::equations(int max)
{
    Element element;
    const int n = 1 + rng_.below(max);
    for (int i = 0; i < n; ++i) {
        std::string text;
        std::vector<Eq> eqs;
        if (rng_.chance(8)) {
            // Both equations are drawn even when the first one fails; if either is missing the
            // item has no equations and is skipped below.
            const auto a = equation(), b = equation();
            if (a && b) {
                text = ">> [ " + a->text + "; " + b->text + " ]";
                eqs = {*a, *b};
            }
        } else if (rng_.chance(6)) {
            // A variable of its own, used in the same element.
            const std::string name = fresh("d");
            const Kind dk = static_cast<Kind>(rng_.below(4));
            const TypeRef t = basicType(dk);
            const std::string nd = keyword(rng_, "NewDec");
            const std::string tt = typeText(t);
            // The value is drawn before name is in any variable list here, so it cannot read the
            // new variable; the Eq has an empty text and carries the name and type as its declared
            // fields.
            const Expr value = expr(dk, 2);
            text = "$O " + nd + "(" + name + " : " + tt + ") ^ $O " + name + " = " + value.text;
            eqs = {Eq{"", 0, name, t, variable(name, t), value}};
        } else if (const auto e = equation()) {
            text = e->text;
            eqs = {*e};
        }
        if (eqs.empty())
            continue;
        // One mark covers the whole item. Equations that declare a variable are not added to
        // written_.
        const int id = ++marks_;
        element.text += openMark(id) + text + " ^ " + kCloseMark;
        for (Eq& q : eqs) {
            q.mark = id;
            element.eqs.push_back(q);
            if (q.declared.empty())
                written_.push_back(q.target);
        }
    }
    return element;
}

// An element that sets every part of LOCALS that can be read.
Element Generator::initialisation(const std::vector<Var>& locals)
{
    std::vector<Eq> eqs;
    // A record sets every field, a union only its first field (the one designators reads), an
    // array every element, and a pointer nothing.
    std::function<void(const Place&)> set = [&](const Place& p) {
        const TypeRef& t = p.type;
        if (t->basic()) {
            const Expr v = literal(t->kind);
            eqs.push_back(Eq{"$O " + p.text + " = " + v.text, 0, "", nullptr, p, v});
        } else if (t->kind == Kind::Record) {
            for (std::size_t i = 0; i < t->fields.size(); ++i)
                set(fieldOf(p, i));
        } else if (t->kind == Kind::Union) {
            set(fieldOf(p, 0));
        } else if (t->kind == Kind::Array) {
            std::vector<int> index(t->dims.size(), 0);
            // Indexes advance like a counter, last dimension fastest: with dims {2, 3} the order
            // is (0,0), (0,1), (0,2), (1,0) and so on; after (1,2) both positions wrap, d reaches
            // 0 and the loop ends.
            for (;;) {
                set(elementOf(p, index));
                std::size_t d = index.size();
                while (d > 0 && ++index[d - 1] == t->dims[d - 1])
                    index[--d] = 0;
                if (d == 0)
                    break;
            }
        }
    };
    const Expr empty = constant(Kind::String, "\"\"", stringValue(""));
    // Own variables are set to the empty string with fixed text; pointers and unreadable variables
    // are left unset.
    for (const Var& v : locals)
        if (isOwn(v))
            eqs.push_back(Eq{"$O " + v.name + " = \"\"", 0, "", nullptr, variable(v.name, v.type), empty});
        else if (v.readable && v.type->kind != Kind::Pointer)
            set(variable(v.name, v.type));
    return marked(eqs);
}

// Writes the element that sets the locals, going on to NEXT.
void Generator::writeInit(const std::string& next)
{
    if (!initPending_)
        return;
    // The flag is cleared first, so the element is written at most once however often writeInit is
    // called.
    initPending_ = false;
    if (init_.eqs.empty()) {
        // With nothing to set, a jump line is written only when next is not NEXT.
        if (next != "NEXT")
            line("LB = " + label() + " => $OLB = " + next + ";");
        return;
    }
    std::vector<Place> set;
    for (const Eq& q : init_.eqs)
        if (q.target.type->basic())
            set.push_back(q.target);
    // Only basic targets are printed; with tracing or printing off, or with no basic target, the
    // element jumps straight to next.
    if (!initTrace_ || !print_ || set.empty()) {
        line("LB = " + label() + " => " + init_.text + "$OLB = " + next + ";");
        act(elementAction(init_.eqs));
        return;
    }
    // What it set is printed after it; in an %Alg part the element goes
    // there first, and the printing goes on to the element below it.
    const std::string lb = label(), printing = next == "NEXT" ? next : label();
    line("LB = " + lb + " => " + init_.text + "$OLB = " + printing + ";");
    act(elementAction(init_.eqs));
    trace(set, 24, printing == "NEXT" ? "" : printing);
}

}  // namespace quvgen
