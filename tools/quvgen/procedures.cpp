// Procedures: the %Proc part, the calls of a procedure and the procedure
// that starts processes through its controls.
#include "generator.hpp"

#include <algorithm>

namespace quvgen {

// Lists the procedures that a body being written may call. It returns none while a %DProg source
// is written (file_ nonzero). It considers only the first callable_ entries, which are the
// procedures declared before the current body. Under pure_ it keeps only the pure ones, so a pure
// body never calls an impure procedure.
std::vector<ProcedureRef> Generator::callable() const
{
    std::vector<ProcedureRef> found;
    if (file_ != 0)
        return found;
    // callable_ is set to procedures_.size() just before a body is written. The procedure being
    // written is pushed only afterwards, so it never appears here and cannot call itself.
    for (std::size_t i = 0; i < callable_ && i < procedures_.size(); ++i)
        if (!pure_ || procedures_[i]->pure)
            found.push_back(procedures_[i]);
    return found;
}

// Builds the text of a call to P and the action that runs it, one actual per formal in order. It
// returns nullopt as soon as some formal cannot get an actual, so the caller must be ready to
// write no call at all.
std::optional<std::pair<std::string, Action>> Generator::procedureCall(const ProcedureRef& p)
{
    std::string args;
    std::vector<Actual> actuals;
    std::vector<std::string> iops;  // one variable to one %Iop/ parameter
    for (std::size_t i = 0; i < p->params.size(); ++i) {
        const Var& formal = p->params[i].second;
        std::string actual;
        Actual a;
        // An %Iop/ actual needs a place that is both read and written. Its type must match the
        // formal exactly, or both types must be basic of the same kind. It must also not already
        // be passed to an earlier %Iop/ of this same call.
        if (p->params[i].first) {
            // %Iop/: a variable of the formal's very type.
            std::vector<const Var*> candidates;
            // Locals and parameters in scope_ are always usable; globals only when visible()
            // admits them.
            for (const std::vector<Var>* vars : {&globals_, &scope_})
                for (const Var& v : *vars)
                    if (v.writable && v.readable && (vars == &scope_ || visible(v)) &&
                        (v.type == formal.type ||
                         (v.type->basic() && formal.type->basic() && v.type->kind == formal.type->kind)) &&
                        std::find(iops.begin(), iops.end(), v.name) == iops.end())
                        candidates.push_back(&v);
            if (candidates.empty())
                return std::nullopt;
            // The place is kept rather than its value, because the action writes through it once
            // the procedure returns.
            const Var& chosen = *rng_.pick(candidates);
            iops.push_back(chosen.name);
            a.ref = true;
            a.place = variable(chosen.name, chosen.type);
            actual = "%Iop/ " + chosen.name;
        } else if (!p->literal.empty()) {
            a.value = constant(Kind::Float, p->literal, floatValue(floatLiteral(p->literal)));
            actual = "%Inp/ " + p->literal;
        } else if (formal.type->basic()) {
            a.value = expr(formal.type->kind, 1);
            actual = "%Inp/ " + a.value.text;
        } else {
            std::vector<const Var*> candidates;
            for (const std::vector<Var>* vars : {&globals_, &scope_})
                for (const Var& v : *vars)
                    if (v.type == formal.type && v.readable && (vars == &scope_ || visible(v)))
                        candidates.push_back(&v);
            if (candidates.empty())
                return std::nullopt;
            const Var& chosen = *rng_.pick(candidates);
            a.value = read(variable(chosen.name, chosen.type));
            actual = "%Inp/ " + chosen.name;
        }
        actuals.push_back(a);
        // For example, two formals a1 and a2 give "%Inp/ 3 | a1; %Iop/ v2 | a2".
        args += (i ? "; " : "") + actual + " | " + formal.name;
    }
    return std::make_pair(p->name + "(" + args + ")", callAction(p, actuals));
}

void Generator::declareProcedures()
{
    // The section holds n ordinary procedures, then perhaps the Float-formal one, then perhaps the
    // starting one.
    const int n = rng_.below(4);
    const bool floatFormal = rng_.chance(20);
    // A procedure whose nested procedure binds, and it or the procedure starts,
    // controls of the procedure: they reach its variables through the frames.
    const bool starter = rng_.chance(12);
    const bool own = n > 0 || floatFormal || starter;
    // With nothing of its own and no kind procedures, no %Proc part is written, only the site.
    if (!own && kindProcedures_.empty()) {
        out_ += siteAt(Site::Sort::Procedures, indent_ + "\t", false, true);
        return;
    }
    line((own ? keyword(rng_, "%Proc") : std::string("%Proc")) + " [");
    out_ += siteAt(Site::Sort::Procedures, indent_ + "\t", true, false);
    std::vector<std::string> texts;
    // For example, with n = 2 and both extras, i = 0 and 1 are ordinary, 2 is the Float one and 3
    // is the starter.
    for (int i = 0; i < n + (floatFormal ? 1 : 0) + (starter ? 1 : 0); ++i) {
        auto p = std::make_shared<Procedure>();
        std::string text;
        // Each procedure is written into its own string, so sectionItems can lay the texts out.
        // The swap at the end of the iteration restores out_.
        out_.swap(text);
        const std::string saved = indent_;
        // The starter test comes first. Without the Float procedure, the starter's index equals n
        // and would otherwise fall into the Float branch.
        if (starter && i == n + (floatFormal ? 1 : 0)) {
            startingProcedure(*p);
        } else if (i == n) {
            // A Float formal compared with the literal that is its actual.
            p->name = fresh("p");
            p->pure = false;
            p->literal = literal(Kind::Float).text;
            p->fromMain = true;
            const Var x{fresh("a"), basicType(Kind::Float), true};
            p->params.push_back({false, x});
            line("\t" + p->name + "(" + keyword(rng_, "%Inp/") + " " + x.name + " : " + typeText(x.type) + ") == [");
            indent_ += "\t\t";
            scope_ = {x};
            print_ = true;
            const Expr lit = constant(Kind::Float, p->literal, floatValue(floatLiteral(p->literal)));
            const Expr ten = constant(Kind::Float, "10.0", floatValue(10.0f));
            body(*p->unit, {}, [&] {
                writeInit("NEXT");
                // Prints whether x equals the literal, then whether x*10 equals the literal times
                // 10, with the actual being that same literal.
                writeln(label(), {binary(read(variable(x.name, x.type)), "=", lit), constant(Kind::String, "\" \"", stringValue(" ")),
                                  binary(binary(read(variable(x.name, x.type)), "*", ten), "=", binary(lit, "*", ten))});
                line("LB = " + label() + " => $OLB = " + keyword(rng_, "RETURN"));
            });
        } else {
            p->name = fresh("p");
            // Now and then main, whose frame type must stay apart from the main body's.
            if (rng_.chance(2) && usedWords_.insert("main").second)
                p->name = "main";
            p->pure = rng_.chance(50);
            const int params = rng_.below(4);
            std::string head;
            for (int k = 0; k < params; ++k) {
                const bool iop = rng_.chance(40);
                TypeRef t = anyVarType();
                Var v{fresh("a"), t, true};
                p->params.push_back({iop, v});
                head += std::string(k ? "; " : "") + (iop ? keyword(rng_, "%Iop/") : keyword(rng_, "%Inp/")) + " " +
                        v.name + " : " + typeText(t);
            }
            line("\t" + p->name + "(" + head + ") == [");
            indent_ += "\t\t";
            scope_.clear();
            for (const auto& param : p->params)
                scope_.push_back(param.second);
            // A pure procedure may be called by processes side by side: it
            // uses no shared variable, no file and does not print.
            shared_ = print_ = !p->pure;
            pure_ = p->pure;
            std::vector<Var> locals;
            const int nl = rng_.below(4);
            for (int k = 0; k < nl; ++k)
                locals.push_back({fresh("v"), anyVarType(), true});
            std::string extra;
            stream_.clear();
            if (!p->pure && rng_.chance(20)) {
                stream_ = fresh("f");
                streamFile_ = stream_ + ".txt";
                extra = stream_ + " : " + keyword(rng_, "Stream");
            }
            // Calls from this body are limited to procedures declared before it.
            callable_ = procedures_.size();
            std::optional<NestedCall> call;
            // A nested procedure is likelier when a stream exists, since the nested procedure can
            // use the file.
            if (rng_.chance(stream_.empty() ? 20 : 60))
                call = nestedProcedure(locals);
            if (call)
                nested_ = call->declaration;
            // The algorithm form is used only when no nested call was written.
            const bool alg = !call && rng_.chance(25);
            unitParams_ = p->params;
            body(*p->unit, locals, [&] {
                if (call) {
                    writeInit("NEXT");
                    line("LB = " + label() + " => " + call->call + ";");
                    act(call->run);
                }
                if (alg)
                    algorithm(true);
                else
                    statements(true);
            }, extra);
            // The stream belongs to this procedure alone. Clearing it keeps later bodies from
            // writing to it.
            stream_.clear();
        }
        indent_ = saved;
        line("]");
        out_.swap(text);
        texts.push_back(text);
        procedures_.push_back(p);
    }
    // Kind procedures come after the generated ones in the section.
    texts.insert(texts.end(), kindProcedures_.begin(), kindProcedures_.end());
    out_ += sectionItems(texts);
    line("]");
    // Restores the main body's defaults after the last procedure body changed them.
    shared_ = print_ = true;
    pure_ = false;
}

// Writes P: its nested procedure binds two controls of P to a process that
// adds its %Inp/ parameter to its %Iop/ one; the nested procedure or P starts
// them with P's variables; P prints what they added.
void Generator::startingProcedure(Procedure& p)
{
    const TypeRef intType = basicType(Kind::Int);
    // adder_ is kept so that declareProcesses writes the process's declaration into the %Pros
    // part.
    adder_ = std::make_shared<Process>();
    adder_->name = fresh("w");
    const Var n{fresh("a"), intType, false}, r{fresh("a"), intType, true};
    adder_->params = {{false, n}, {true, r}};
    const Place rp = variable(r.name, intType);
    adder_->unit->body.push_back(
        elementAction({Eq{"", 0, "", nullptr, rp, binary(read(rp), "+", read(variable(n.name, intType)))}}));
    p.name = fresh("p");
    p.pure = false;
    p.fromMain = true;
    const std::string c1 = fresh("n"), c2 = fresh("n"), inner = fresh("p");
    const Var t1{fresh("v"), intType, true}, t2{fresh("v"), intType, true};
    // t1 and t2 start at 0, so the adder leaves exactly these numbers in them. For example, first
    // = 3 and second = 7 make P print "3 7".
    const int first = rng_.below(9), second = rng_.below(9);
    const bool innerStarts = rng_.chance(50);
    const std::string start = "|| [ " + c1 + "(%Inp/ " + std::to_string(first) + " | " + n.name + "; %Iop/ " + t1.name +
                              " | " + r.name + "); " + c2 + "(%Inp/ " + std::to_string(second) + " | " + n.name +
                              "; %Iop/ " + t2.name + " | " + r.name + ") ];";
    const ProcessRef adder = adder_;
    const Place p1 = variable(t1.name, intType), p2 = variable(t2.name, intType);
    // Runs the two starts one after the other. Each adder's r is bound to t1 or t2 in the running
    // frame, which is P's frame or the nested procedure's frame reached through the frames.
    const Action run = [adder, first, second, p1, p2](Machine& m) {
        m.step();
        Frame a, b;
        // The adders' frames hang from the main file's frame, files.at(0).
        a.up = b.up = m.files.at(0);
        bindParams(a, adder->params, {intValue(first), Value()}, {nullptr, p1.at(m)});
        bindParams(b, adder->params, {intValue(second), Value()}, {nullptr, p2.at(m)});
        runUnit(m, *adder->unit, a);
        runUnit(m, *adder->unit, b);
    };
    auto nested = std::make_shared<Procedure>();
    nested->name = inner;
    nested->nested = true;
    // When the nested procedure starts the adders, its body holds the run action. Otherwise P runs
    // it after the call.
    if (innerStarts)
        nested->unit->body.push_back(run);
    const std::string l1 = label(), l2 = label(), l3 = label();
    line("\t" + p.name + "( ) == [");
    line("\t\t%Loc [ " + c1 + ", " + c2 + " : NM; " + t1.name + ", " + t2.name + " : Int ]");
    line("\t\t%Proc [ " + inner + "( ) == [ %Stm [ LB = " + l1 + " => $O " + c1 + " == " + adder_->name + " ^ $O " + c2 +
         " == " + adder_->name + " ^ $OLB = NEXT; " + (innerStarts ? "LB = " + l2 + " => " + start + " " : "") + "LB = " + l3 +
         " => $OLB = RETURN ] ] ]");
    line("\t\t%Stm [");
    indent_ += "\t\t\t";
    Actions* outer = acts_;
    // act() appends to acts_, so P's actions collect in its unit until acts_ is restored at the
    // end.
    acts_ = &p.unit->body;
    p.unit->locals = {t1, t2};
    const Expr zero = constant(Kind::Int, "0", intValue(0));
    line("LB = " + label() + " => $O " + t1.name + " = 0 ^ $O " + t2.name + " = 0 ^ $OLB = NEXT;");
    // Mirrors the zeroing written just above, so the adders add to 0.
    act(elementAction({Eq{"", 0, "", nullptr, p1, zero}, Eq{"", 0, "", nullptr, p2, zero}}));
    line("LB = " + label() + " => " + inner + "( );");
    act(callAction(nested, {}));
    if (!innerStarts) {
        line("LB = " + label() + " => " + start);
        act(run);
    }
    writeln(label(), {read(p1), constant(Kind::String, "\" \"", stringValue(" ")), read(p2)});
    line("LB = " + label() + " => $OLB = " + keyword(rng_, "RETURN"));
    acts_ = outer;
    // Removes the three tabs added before the statements.
    indent_.resize(indent_.size() - 3);
    line("\t\t]");
}

}  // namespace quvgen
