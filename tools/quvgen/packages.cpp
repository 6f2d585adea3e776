// Packages with their fathers, and the agent.
#include "generator.hpp"

namespace quvgen {

// Packages, now and then with fathers, and an agent: a process with a
// package of its own, which can call the procedures of its package and its
// fathers, which call procedures of the program. Now and then a package
// declares a variable with the name of a shared variable or constant: where
// the agent's process or a procedure of a package below it uses the name, it
// means the program's, which the walker finds before the fathers' names.
void Generator::declarePackages()
{
    // One record per package written: its name, its father's name (empty when it has none), its
    // Int members and its procedures. It is used to walk father chains and to find the procedures
    // the agent may call.
    struct Package {
        std::string name, father;
        std::vector<Var> members;
        std::vector<ProcedureRef> procedures;
    };
    std::vector<Package> packs;
    std::vector<std::string> items;
    // Walks from FIRST up through the father names and collects each package found. It stops at an
    // empty name or at a name not in packs. Every father is picked among packages already in
    // packs, so the walk ends: a mid package gives mid, then top, then top's father if it has one.
    auto chainOf = [&](const std::string& first) {
        std::vector<const Package*> chain;
        for (std::string at = first; !at.empty();) {
            const Package* found = nullptr;
            for (const Package& p : packs)
                if (p.name == at)
                    found = &p;
            if (!found)
                break;
            chain.push_back(found);
            at = found->father;
        }
        return chain;
    };
    const int n = rng_.below(3);
    for (int i = 0; i < n; ++i) {
        Package pack;
        pack.name = fresh("pk");
        std::string text = keyword(rng_, "%Pack") + " [ " + pack.name + " :";
        // A father is possible only once a package exists, so the first plain package never has
        // one.
        if (!packs.empty() && rng_.chance(50)) {
            pack.father = rng_.pick(packs).name;
            text += " %Father [ " + pack.father + " ]";
        }
        // The procedure is drawn only when the member exists, because its body increments that
        // member. It has no parameters, so the agent may later call it by name alone.
        if (rng_.chance(60)) {
            pack.members = {{fresh("v"), basicType(Kind::Int), true}};
            text += " %Loc [ " + varList(pack.members) + " ]";
            if (rng_.chance(70)) {
                auto proc = std::make_shared<Procedure>();
                proc->name = fresh("q");
                proc->package = pack.name;
                const Place v = variable(pack.members[0].name, pack.members[0].type);
                // The equation tree and the text written below describe the same step, v = v + 1
                // followed by RETURN; if one is changed, the other must change with it.
                proc->unit->body.push_back(
                    elementAction({Eq{"", 0, "", nullptr, v, binary(read(v), "+", constant(Kind::Int, "1", intValue(1)))}}));
                text += " %Proc [ " + proc->name + "( ) == [ %Stm [ LB = b => $O " + v.text + " = " + v.text +
                        " + 1 ^ $OLB = RETURN ] ] ]";
                pack.procedures.push_back(proc);
            }
        }
        packs.push_back(pack);
        items.push_back(text + " ]");
    }
    // The shadowed name: a global of the main source, of Int or String.
    const Var* shadowed = nullptr;
    // Only Int and String globals qualify. With no agent, or no such global, shadowed stays null
    // and neither extra package is written.
    if (agent_ && rng_.chance(60)) {
        std::vector<const Var*> candidates;
        for (const Var& g : globals_)
            if (g.type->kind == Kind::Int || g.type->kind == Kind::String)
                candidates.push_back(&g);
        if (!candidates.empty())
            shadowed = rng_.pick(candidates);
    }
    // The father of the agent's own package. It is empty when there are no packages, and otherwise
    // empty about 40% of the time.
    std::string agentFather = packs.empty() || !rng_.chance(60) ? "" : rng_.pick(packs).name;
    // The package procedures that use the shadowed name, with what they give back.
    ProcedureRef own, below;
    if (shadowed) {
        const std::string& name = shadowed->name;
        const Kind kind = shadowed->type->kind;
        const TypeRef intType = basicType(Kind::Int);
        Package top;
        top.name = fresh("pk");
        top.father = agentFather;
        // The shadowed name is declared as an Int member here whatever the global's kind, next to
        // a second Int member.
        top.members = {{name, intType, true}, {fresh("v"), intType, true}};
        own = std::make_shared<Procedure>();
        own->name = fresh("q");
        own->package = top.name;
        own->pure = true;
        const Var y{fresh("a"), intType, false}, r{fresh("a"), intType, true};
        own->params = {{false, y}, {true, r}};
        // Here the name is the package's own variable.
        const Place mine = variable(name, intType), other = variable(top.members[1].name, intType), rp = variable(r.name, intType);
        const Expr yv = read(variable(y.name, intType));
        std::string text = keyword(rng_, "%Pack") + " [ " + top.name + " :" +
                           (top.father.empty() ? "" : " %Father [ " + top.father + " ]") + " %Loc [ " + varList(top.members) +
                           " ] %Proc [ " + own->name + "(%Inp/ " + y.name + " : Int; %Iop/ " + r.name + " : Int) == [ %Stm [ ";
        const std::string l1 = label(), l2 = label(), l3 = label();
        // After these two steps, r = y + 2y. For example, y = 4 gives name = 4, other = 8 and r =
        // 12.
        text += "LB = " + l1 + " => $O " + name + " = " + y.name + " ^ $O " + other.text + " = " + y.name + " * 2 ^ $OLB = NEXT; ";
        own->unit->body.push_back(elementAction({Eq{"", 0, "", nullptr, mine, yv},
            Eq{"", 0, "", nullptr, other, binary(yv, "*", constant(Kind::Int, "2", intValue(2)))}}));
        text += "LB = " + l2 + " => $O " + r.name + " = " + name + " + " + other.text + " ^ $OLB = NEXT; ";
        own->unit->body.push_back(elementAction({Eq{"", 0, "", nullptr, rp, binary(read(mine), "+", read(other))}}));
        // A procedure of the program, called from the package's. Its actuals
        // see the package procedure's parameters and the globals only: the
        // loop counters of the last process written are out of its reach.
        scope_ = {y, r};
        counters_.clear();
        shared_ = print_ = false;
        pure_ = true;
        hidden_ = {name};
        callable_ = procedures_.size();
        const std::vector<ProcedureRef> procs = callable();
        if (!procs.empty())
            if (const auto call = procedureCall(rng_.pick(procs))) {
                text += "LB = " + label() + " => " + call->first + "; ";
                own->unit->body.push_back(call->second);
            }
        hidden_.clear();
        text += "LB = " + l3 + " => $OLB = RETURN ] ] ] ]";
        top.procedures.push_back(own);
        items.push_back(text);
        packs.push_back(top);
        // The agent's package now hangs below top, so top's procedure is on its chain.
        agentFather = top.name;
        if (rng_.chance(50)) {
            // A package between: it declares no such name, so its procedure means the program's.
            Package mid;
            mid.name = fresh("pk");
            mid.father = top.name;
            below = std::make_shared<Procedure>();
            below->name = fresh("q");
            below->package = mid.name;
            // The package does not declare the name, so it reads the program's global. For an Int
            // global of 5, r2 receives 105; for a String it receives the text with "!" appended.
            const Var r2{fresh("a"), shadowed->type, true};
            below->params = {{true, r2}};
            const Place r2p = variable(r2.name, r2.type);
            const Expr theirs = read(variable(name, shadowed->type));
            const Expr more = kind == Kind::Int ? binary(theirs, "+", constant(Kind::Int, "100", intValue(100)))
                                                : binary(theirs, "+", constant(Kind::String, "\"!\"", stringValue("!")));
            below->unit->body.push_back(elementAction({Eq{"", 0, "", nullptr, r2p, more}}));
            items.push_back(keyword(rng_, "%Pack") + " [ " + mid.name + " : %Father [ " + top.name + " ] %Proc [ " +
                            below->name + "(%Iop/ " + r2.name + " : " + typeText(r2.type) + ") == [ %Stm [ LB = " + label() +
                            " => $O " + r2.name + " = " + more.text + " ^ $OLB = NEXT; LB = " + label() +
                            " => $OLB = RETURN ] ] ] ]");
            mid.procedures.push_back(below);
            packs.push_back(mid);
            agentFather = mid.name;
        }
        // Restores the settings that the generation of the program's call changed.
        shared_ = print_ = true;
        pure_ = false;
    }
    // The Packages site is written even when there are no items; the third argument tells whether
    // any follow.
    out_ += siteAt(Site::Sort::Packages, indent_, !items.empty(), false);
    // Items are separated by ";", with none after the last.
    for (std::size_t i = 0; i < items.size(); ++i)
        line(items[i] + (i + 1 < items.size() ? ";" : ""));
    if (!agent_)
        return;
    // An agent: a process with a package of its own.
    auto agent = std::make_shared<Process>();
    agent->name = fresh("ag");
    agent->printer = printerNext();
    const std::string packName = fresh("pk");
    const Var z{fresh("v"), basicType(Kind::Int), true};
    // The agent's own package comes first with its Int z, followed by each package on the chain
    // from agentFather upward.
    agent->packages.push_back({packName, {z}});
    for (const Package* p : chainOf(agentFather))
        agent->packages.push_back({p->name, p->members});
    const TypeRef intType = basicType(Kind::Int);
    const Var k{fresh("a"), intType, false};
    agent->params.push_back({false, k});
    std::string head = "%Inp/ " + k.name + " : Int";
    std::vector<std::string> steps;
    const std::string saved = indent_;
    Actions* outer = acts_;
    acts_ = &agent->unit->body;
    std::string text;
    out_.swap(text);
    indent_ = "";
    scope_ = {k};
    counters_.clear();
    shared_ = false;
    print_ = agent->printer;
    pure_ = true;
    callable_ = procedures_.size();
    if (shadowed) {
        // res receives the result through the package's name. res2 receives the result through the
        // program's name and has the global's type.
        const Var res{fresh("a"), intType, true}, res2{fresh("a"), shadowed->type, true};
        agent->params.push_back({true, res});
        agent->params.push_back({true, res2});
        head += "; %Iop/ " + res.name + " : Int; %Iop/ " + res2.name + " : " + typeText(res2.type);
        const Var t{fresh("v"), intType, true}, t2{fresh("v"), shadowed->type, true};
        agent->unit->locals = {t, t2};
        steps.push_back("%Loc [ " + varList({t, t2}) + " ]");
        const Place tp = variable(t.name, intType), t2p = variable(t2.name, t2.type);
        const Place resp = variable(res.name, intType), res2p = variable(res2.name, res2.type);
        const std::string& name = shadowed->name;
        const bool isInt = shadowed->type->kind == Kind::Int;
        const Place theirs = variable(name, shadowed->type);
        // The locals are initialised before the calls that write them.
        const Element init = initialisation({t, t2});
        line("LB = " + label() + " => " + init.text + "$OLB = NEXT;");
        act(elementAction(init.eqs));
        const Expr kv = read(variable(k.name, intType));
        // Passes k as own's input and t as its in/out parameter, so t becomes 3k unless the
        // program procedure called inside own changes it.
        line("LB = " + label() + " => " + own->name + "(%Inp/ " + k.name + " | " + own->params[0].second.name +
             "; %Iop/ " + t.name + " | " + own->params[1].second.name + ");");
        act(callAction(own, {Actual{false, {}, kv}, Actual{true, tp, {}}}));
        // t2 is written only when the middle package exists; otherwise it keeps its initial value.
        if (below) {
            line("LB = " + label() + " => " + below->name + "(%Iop/ " + t2.name + " | " + below->params[0].second.name + ");");
            act(callAction(below, {Actual{true, t2p, {}}}));
        }
        // Here the name is the program's.
        // Now and then the name is the else value of a conditional, whose colon it follows.
        Expr mine = read(tp);
        // Int globals take one of two forms with even odds: t plus the program's value, or If k >
        // 100 Then t Else the program's value. A String global leaves res as t.
        if (isInt && rng_.chance(50)) {
            mine = binary(read(tp), "+", read(theirs));
        } else if (isInt) {
            const std::string i = keyword(rng_, "If"), t = keyword(rng_, "Then"), e = keyword(rng_, "Else");
            mine = choice(i, bracketed(binary(kv, ">", constant(Kind::Int, "100", intValue(100)))), t, read(tp), e, read(theirs));
        }
        // For an Int global, res2 is t2 alone; for a String global, the program's text is
        // appended.
        const Expr second = isInt ? read(t2p) : binary(read(t2p), "+", read(theirs));
        line("LB = " + label() + " => $O " + res.name + " = " + mine.text + " ^ $O " + res2.name + " = " + second.text +
             " ^ $OLB = NEXT;");
        act(elementAction({Eq{"", 0, "", nullptr, resp, mine}, Eq{"", 0, "", nullptr, res2p, second}}));
        // Only a shared global is written back, with k added for an Int or "x" appended for a
        // String.
        if (shadowed->shared) {
            const Expr changed = isInt ? binary(read(theirs), "+", kv)
                                       : binary(read(theirs), "+", constant(Kind::String, "\"x\"", stringValue("x")));
            line("LB = " + label() + " => $O " + name + " = " + changed.text + " ^ $OLB = NEXT;");
            act(elementAction({Eq{"", 0, "", nullptr, theirs, changed}}));
        }
        // print_ was taken from agent->printer, so the value is printed only when the agent has a
        // printer.
        if (print_)
            writeln(label(), {read(theirs)});
    } else if (print_) {
        writeln(label(), {constant(Kind::String, "\"agent \"", stringValue("agent ")), read(variable(k.name, intType))});
    }
    // Each parameterless procedure on the chain is called with even odds. The procedures of top
    // and mid have parameters and are never called here.
    for (const Package* pk : chainOf(agentFather))
        for (const ProcedureRef& proc : pk->procedures)
            if (proc->params.empty() && rng_.chance(50)) {
                line("LB = " + label() + " => " + proc->name + "( );");
                act(callAction(proc, {}));
            }
    // STOP ends the agent, whichever steps came before.
    line("LB = " + label() + " => $OLB = STOP");
    out_.swap(text);
    acts_ = outer;
    indent_ = saved;
    // Back to the settings that hold outside a process.
    shared_ = print_ = true;
    pure_ = false;
    // The agent stands on one line: its statements joined by blanks.
    std::string joined;
    // Newlines become blanks and the final one is dropped, so "a\nb\n" becomes "a b".
    for (std::size_t i = 0; i < text.size(); ++i)
        joined += text[i] == '\n' ? (i + 1 < text.size() ? " " : "") : std::string(1, text[i]);
    line("%Agt [");
    // The head, the optional %Loc part and the joined statements go on one line, followed by the
    // agent's package with its father and z.
    line("\t[ " + agent->name + "(" + head + ") == [ " + (steps.empty() ? "" : steps[0] + " ") + "%Stm [ " + joined +
         " ] ]; %Pack [ " + packName + " :" + (agentFather.empty() ? "" : " %Father [ " + agentFather + " ]") +
         " %Loc [ " + varList({z}) + " ] ] ]");
    line("]");
    // The agent is recorded last, after its text has been written.
    processes_.push_back(agent);
}

}  // namespace quvgen
