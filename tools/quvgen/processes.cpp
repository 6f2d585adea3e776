// Processes: the %Pros parts of the program and of its %DProg source, each
// producer with its consumer, the workers and the process that starts two,
// and the parallel statement of the main body that starts them.
#include "generator.hpp"

#include <algorithm>

namespace quvgen {

// The body of process PR, whose head is HEAD, into TEXT.
void Generator::processUnit(Process& pr, const std::string& head, std::string& text)
{
    const bool producer = pr.hasOut, consumer = pr.hasIn;
    const std::string saved = indent_;
    out_.swap(text);
    line("\t" + pr.name + "(" + head + ") == [");
    indent_ = saved + "\t\t";
    scope_.clear();
    counters_.clear();
    for (const auto& param : pr.params)
        if (!isOwn(param.second))
            scope_.push_back(param.second);
    shared_ = false;
    print_ = pr.printer;
    pure_ = true;
    std::vector<Var> locals = {{fresh("v"), basicType(Kind::Int), true}};
    const Var got{fresh("v"), pr.inType ? pr.inType : basicType(Kind::Int), true};
    if (consumer)
        locals.push_back(got);
    // What a producer of a record, union or array sends, and a Bool for the
    // channel tests, whose outcome depends on timing: it is never read.
    const Var sent{fresh("v"), pr.outType ? pr.outType : basicType(Kind::Int), true};
    if (producer && !sent.type->basic())
        locals.push_back(sent);
    Var ready{fresh("v"), basicType(Kind::Bool), true};
    ready.readable = false;
    locals.push_back(ready);
    const int nl = rng_.below(3);
    for (int k = 0; k < nl; ++k)
        locals.push_back({fresh("v"), anyVarType(), true});
    callable_ = procedures_.size();
    std::string extra;
    stream_.clear();
    if (pr.times == 0 && rng_.chance(10)) {
        stream_ = fresh("f");
        streamFile_ = stream_ + ".txt";
        extra = stream_ + " : " + keyword(rng_, "Stream");
    }
    std::optional<NestedCall> call;
    // A procedure nested in a process, using the process's locals or file.
    if (rng_.chance(stream_.empty() ? 15 : 70))
        call = nestedProcedure(locals);
    if (call)
        nested_ = call->declaration;
    const TypeRef outType = pr.outType;
    unitParams_ = pr.params;
    bodyIn_ = pr.hasIn ? pr.inType : nullptr;
    bodyOut_ = pr.hasOut ? pr.outType : nullptr;
    // A consumer prints nothing before it received: its producer prints before it sends.
    initTrace_ = !consumer;
    // A consumer receives before it does anything else, a producer sends
    // after everything else: what a process of a chain prints comes after
    // all its producer printed and before all its consumer prints.
    body(*pr.unit, locals, [&] {
        writeInit("NEXT");
        if (consumer && rng_.chance(30))
            line("LB = " + label() + " => $O " + ready.name + " = inq? ^ $OLB = NEXT;");
        if (consumer && rng_.chance(30))
            line("LB = " + label() + " => !! [ inq? |> $OLB = EXIT, $T |> $OLB = EXIT ];");
        const Place into = variable(got.name, got.type);
        for (int i = 0; consumer && i < pr.count; ++i) {
            line("LB = " + label() + " => $O inq ? " + got.name + " ^ $OLB = NEXT;");
            act([into](Machine& m) {
                m.step();
                if (m.receiveFrom->empty())
                    throw Unpredictable{"a value received that nobody sent"};
                store(*into.at(m), m.receiveFrom->front());
                m.receiveFrom->pop_front();
            });
        }
        if (call) {
            line("LB = " + label() + " => " + call->call + ";");
            act(call->run);
        }
        const int n = rng_.below(3);
        for (int i = 0; i < n; ++i)
            statement();
        if (consumer && pr.count > 0 && got.type->basic() && got.type->kind != Kind::Logic && print_)
            writeln(label(), {constant(Kind::String, "\"got \"", stringValue("got ")), read(into)});
        showAll(label(), false);
        // A process that prints says so: its name shows where its output
        // stands, and how many times it was started.
        if (print_)
            writeln(label(), {constant(Kind::String, "\"" + pr.name + "\"", stringValue(pr.name))});
        if (producer && rng_.chance(30))
            line("LB = " + label() + " => $O " + ready.name + " = out! ^ $OLB = NEXT;");
        for (int i = 0; producer && i < pr.count; ++i) {
            const Expr value = sent.type->basic() ? expr(outType->kind, 1) : read(variable(sent.name, sent.type));
            line("LB = " + label() + " => $O out ! " + value.text + " ^ $OLB = NEXT;");
            const auto eval = value.eval;
            act([eval, outType](Machine& m) {
                m.step();
                Value v = shaped(outType, false);
                store(v, eval(m));
                m.sendTo->push_back(v);
            });
        }
        line("LB = " + label() + " => $OLB = " + keyword(rng_, "STOP"));
    }, extra);
    stream_.clear();
    indent_ = saved;
    line("]");
    out_.swap(text);
    shared_ = print_ = true;
    pure_ = false;
}

// A process that starts two of another, the leaf, which it declares too:
// parallel statements nest. Their texts go to TEXTS, each line after SAVED,
// and they belong to the source FILE.
void Generator::nestingProcess(std::vector<std::string>& texts, const std::string& saved, int file)
{
    auto leaf = std::make_shared<Process>(), mid = std::make_shared<Process>();
    leaf->file = mid->file = file;
    leaf->name = fresh("w");
    mid->name = fresh("w");
    mid->printer = printerNext();
    const std::string n = fresh("a"), m = fresh("a"), c1 = fresh("n"), c2 = fresh("n"), total = fresh("v");
    const std::string r = fresh("a"), result = fresh("a");
    const TypeRef intType = basicType(Kind::Int);
    leaf->params = {{false, {n, intType, false}}, {true, {r, intType, true}}};
    const Place rp = variable(r, intType);
    leaf->unit->body.push_back(
        elementAction({Eq{"", 0, "", nullptr, rp, binary(read(rp), "+", read(variable(n, intType)))}}));
    texts.push_back(saved + "\t" + leaf->name + "(%Inp/ " + n + " : Int; %Iop/ " + r + " : Int) == [ %Stm [ LB = " +
                    label() + " => $O " + r + " = " + r + " + " + n + " ^ $OLB = NEXT; LB = " + label() +
                    " => $OLB = STOP ] ]\n");
    const std::string second = fresh("v");
    mid->params = {{false, {m, intType, false}}, {true, {result, intType, true}}};
    mid->unit->locals = {{total, intType, true}, {second, intType, true}};
    std::string text = saved + "\t" + mid->name + "(%Inp/ " + m + " : Int; %Iop/ " + result + " : Int) == [\n" +
                       saved + "\t\t%Loc [ " + c1 + ", " + c2 + " : NM; " + total + ", " + second + " : Int ]\n" +
                       saved + "\t\t%Stm [\n" + saved + "\t\t\tLB = " + label() + " => $O " + c1 + " == " +
                       leaf->name + " ^ $O " + c2 + " == " + leaf->name + " ^ $O " + total + " = 0 ^ $O " + second +
                       " = 0 ^ $OLB = NEXT;\n" + saved + "\t\t\tLB = " + label() + " => || [ " + c1 + "(%Inp/ " + m +
                       " | " + n + "; %Iop/ " + total + " | " + r + "); " + c2 + "(%Inp/ 1 | " + n + "; %Iop/ " +
                       second + " | " + r + ") ];\n" + saved + "\t\t\tLB = " + label() + " => $O " + result + " = " +
                       total + " * 10 + " + second + " ^ $OLB = NEXT;\n";
    if (mid->printer)
        text += saved + "\t\t\tLB = " + label() + " => " + keyword(rng_, "Writeln") + "(\"nested \", " + total +
                ", \" \", " + second + ");\n";
    text += saved + "\t\t\tLB = " + label() + " => $OLB = STOP\n" + saved + "\t\t]\n" + saved + "\t]\n";
    texts.push_back(text);
    const Place tp = variable(total, intType), sp = variable(second, intType);
    const Expr zero = constant(Kind::Int, "0", intValue(0));
    mid->unit->body.push_back(elementAction({Eq{"", 0, "", nullptr, tp, zero}, Eq{"", 0, "", nullptr, sp, zero}}));
    const ProcessRef leafRef = leaf;
    const Place mp = variable(m, intType);
    mid->unit->body.push_back([leafRef, mp, tp, sp](Machine& m) {
        const Value first = *mp.at(m);
        Frame a, b;
        a.up = b.up = m.files.at(static_cast<std::size_t>(leafRef->file));
        bindParams(a, leafRef->params, {first, Value()}, {nullptr, tp.at(m)});
        bindParams(b, leafRef->params, {intValue(1), Value()}, {nullptr, sp.at(m)});
        runUnit(m, *leafRef->unit, a);
        runUnit(m, *leafRef->unit, b);
    });
    const Place rs = variable(result, intType);
    mid->unit->body.push_back(elementAction({Eq{"", 0, "", nullptr, rs,
        binary(binary(read(tp), "*", constant(Kind::Int, "10", intValue(10))), "+", read(sp))}}));
    if (mid->printer) {
        const auto x = read(tp).eval, y = read(sp).eval;
        mid->unit->body.push_back([x, y](Machine& m) { m.out += "nested " + shown(x(m)) + " " + shown(y(m)) + "\n"; });
    }
    processes_.push_back(mid);
}

void Generator::declareProcesses()
{
    // Pairs of a producer and a consumer joined by a channel, and workers
    // without one; with a project, some of them in a %DProg source.
    if (pairs_ + workers_ + (mid_ ? 1 : 0) == 0 && !adder_ && kindProcesses_.empty())
        return;
    std::vector<std::string> texts, dtexts;
    if (adder_) {
        const auto& n = adder_->params[0].second;
        const auto& r = adder_->params[1].second;
        texts.push_back(indent_ + "\t" + adder_->name + "(%Inp/ " + n.name + " : Int; %Iop/ " + r.name +
                        " : Int) == [ %Stm [ LB = " + label() + " => $O " + r.name + " = " + r.name + " + " + n.name +
                        " ^ $OLB = NEXT; LB = " + label() + " => $OLB = STOP ] ]\n");
    }
    std::vector<Var> dglobals;
    if (project_) {
        std::string head;
        out_.swap(head);
        const std::vector<Var> saved = globals_;
        globals_.clear();
        file_ = 1;
        out_ += "// A random program written by quvgen: processes of r.e.\n";
        out_ += std::string("%DProg") + " r1 == [ ]\n[\n";
        indent_ = "\t";
        line(syn_ ? keyword(rng_, "Syn") : keyword(rng_, "Asyn"));
        declareGlobals(true);
        file_ = 0;
        dglobals = globals_;
        globals_ = saved;
        out_.swap(head);
        dprogs_.push_back(head);
    }
    const std::string saved = indent_;
    // Writes PR into the source its file names.
    auto unit = [&](Process& pr, const std::string& head) {
        std::string text;
        if (pr.file != 0) {
            std::swap(globals_, dglobals);
            file_ = pr.file;
        }
        processUnit(pr, head, text);
        if (pr.file != 0) {
            std::swap(globals_, dglobals);
            file_ = 0;
        }
        (pr.file ? dtexts : texts).push_back(text);
    };
    auto params = [&](Process& pr) {
        std::string head;
        const int n = rng_.below(3);
        const int savedFile = file_;
        file_ = pr.file;
        for (int k = 0; k < n; ++k) {
            const bool iop = rng_.chance(40);
            TypeRef t = iop || rng_.chance(20) ? anyVarType() : basicType(static_cast<Kind>(rng_.below(4)));
            Var v{fresh("a"), t, iop};
            pr.params.push_back({iop, v});
            head += std::string(k ? "; " : "") + (iop ? keyword(rng_, "%Iop/") : keyword(rng_, "%Inp/")) + " " + v.name +
                    " : " + typeText(t);
        }
        file_ = savedFile;
        // A String the process adds the text of what it keeps to, which the main body prints.
        const Var sum = ownSum();
        pr.params.push_back({true, sum});
        head += (head.empty() ? "%Iop/ " : "; %Iop/ ") + sum.name + " : String";
        return head;
    };
    // Chains of a producer and a consumer joined by a channel, the first now
    // and then with a relay between them, which receives from the one and
    // sends to the other.
    for (int i = 0; i < pairs_; ++i) {
        std::vector<ProcessRef> chain;
        for (int k = i == 0 && relay_ ? 3 : 2; k > 0; --k)
            chain.push_back(std::make_shared<Process>());
        bool basicOnly = false;
        if (mprog_ || (project_ && rng_.chance(60)))
            for (std::size_t k = 0; k < chain.size(); ++k) {
                chain[k]->file = mprog_ || k == 0 || rng_.chance(50) ? 1 : 0;
                basicOnly = basicOnly || chain[k]->file != 0;
            }
        // A channel of a basic type, now and then of Logic or of a record, union or array.
        TypeRef carried = basicType(static_cast<Kind>(rng_.below(4)));
        if (rng_.chance(10))
            carried = basicType(Kind::Logic);
        else if (rng_.chance(25) && !basicOnly)
            for (const TypeRef& t : types_)
                if (t->kind != Kind::Pointer && !t->name.empty() && t->name.compare(0, 4, "Node") != 0)
                    carried = t;
        const int count = 1 + rng_.below(3);
        const bool prints = i == 0 && chainPrints_;
        // Each process of the chain, with its parameters and its channel formals.
        std::vector<std::string> heads;
        for (std::size_t k = 0; k < chain.size(); ++k) {
            Process& pr = *chain[k];
            pr.name = fresh("w");
            pr.hasIn = k > 0;
            pr.hasOut = k + 1 < chain.size();
            pr.inType = pr.hasIn ? carried : nullptr;
            pr.outType = pr.hasOut ? carried : nullptr;
            pr.count = count;
            pr.printer = printerNext() || prints;
            std::string head = params(pr);
            if (pr.hasIn)
                head += (head.empty() ? "" : "; ") + keyword(rng_, "%Chn/") + " inq(k : NM, *) : " + typeText(carried);
            if (pr.hasOut)
                head += (head.empty() ? "" : "; ") + keyword(rng_, "%Chn/") + " out(*, " + (pr.hasIn ? "j" : "k") +
                        " : NM) : " + typeText(carried);
            heads.push_back(head);
        }
        for (std::size_t k = 0; k < chain.size(); ++k) {
            unit(*chain[k], heads[k]);
            processes_.push_back(chain[k]);
        }
    }
    if (mid_)
        nestingProcess(mprog_ ? dtexts : texts, saved, mprog_ ? 1 : 0);
    for (int i = 0; i < workers_; ++i) {
        auto worker = std::make_shared<Process>();
        worker->name = fresh("w");
        if (mprog_ || (project_ && rng_.chance(40)))
            worker->file = 1;
        else if (rng_.chance(3) && usedWords_.insert("main").second)
            worker->name = "main";
        worker->printer = printerNext();
        const std::string head = params(*worker);
        // A count in a start is dropped: the process is started once, and
        // what it prints shows that.
        if (rng_.chance(worker->printer ? 50 : 20))
            worker->times = 2 + rng_.below(3);
        unit(*worker, head);
        processes_.push_back(worker);
    }
    texts.insert(texts.end(), kindProcesses_.begin(), kindProcesses_.end());
    if (!texts.empty()) {
        line(std::string("%Pros") + " [");
        out_ += siteAt(Site::Sort::Processes, indent_ + "\t", true, false);
        out_ += sectionItems(texts);
        line("]");
    } else if (!mprog_) {
        out_ += siteAt(Site::Sort::Processes, indent_ + "\t", false, true);
    }
    if (project_) {
        std::string& d = dprogs_.back();
        if (!dtexts.empty()) {
            d += "\t%Pros [\n";
            d += sectionItems(dtexts);
            d += "\t]\n";
        }
        d += "].\n";
        fileGlobals_.resize(2);
        fileGlobals_[1] = dglobals;
    }
    indent_ = saved;
}

// Binds the controls CONTROLS to the processes and starts them all in one
// parallel statement, each producer beside its consumer; each %Iop/ formal,
// and each %Inp/ formal of a record, union or array, gets its actual from
// IOP_ACTUALS in turn. Then what the processes gave back is printed.
void Generator::startProcesses(const std::vector<std::string>& controls, const std::vector<Var>& iopActuals)
{
    std::size_t nextIop = 0;
    std::string bind;
    for (std::size_t i = 0; i < processes_.size(); ++i)
        bind += "$O " + controls[i] + " == " + processes_[i]->name + " ^ ";
    line("LB = " + label() + " => " + bind + "$OLB = NEXT;");
    struct Start {
        ProcessRef process;
        std::vector<Actual> actuals;
        int out = -1, in = -1;
    };
    std::vector<Start> starts;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < processes_.size(); ++i) {
        const ProcessRef& pr = processes_[i];
        Start s{pr, {}};
        std::string args;
        for (const auto& param : pr->params) {
            std::string actual;
            Actual a;
            if (param.first || !param.second.type->basic()) {
                const Var& v = iopActuals[nextIop++];
                a.ref = param.first;
                a.place = variable(v.name, v.type);
                a.value = read(a.place);
                actual = (param.first ? "%Iop/ " : "%Inp/ ") + v.name;
            } else {
                // Nor may an %Inp/ parameter read the variable of an %Iop/ one.
                const std::vector<Var> kept = scope_;
                scope_.erase(std::remove_if(scope_.begin(), scope_.end(),
                                            [&](const Var& v) {
                                                for (const Var& w : iopActuals)
                                                    if (w.name == v.name)
                                                        return true;
                                                return false;
                                            }),
                             scope_.end());
                a.value = expr(param.second.type->kind, 2);
                actual = "%Inp/ " + a.value.text;
                scope_ = kept;
            }
            s.actuals.push_back(a);
            args += (args.empty() ? "" : "; ") + actual + " | " + param.second.name;
        }
        if (pr->hasOut) {
            args += (args.empty() ? "" : "; ") + std::string("%Chn/ ch") + std::to_string(i) + "(" +
                    controls[i + 1] + ", *) | out(" + controls[i + 1] + ", *)";
            s.out = static_cast<int>(i);
        }
        if (pr->hasIn) {
            args += (args.empty() ? "" : "; ") + std::string("%Chn/ ch") + std::to_string(i - 1) + "(*, " +
                    controls[i - 1] + ") | inq(*, " + controls[i - 1] + ")";
            s.in = static_cast<int>(i) - 1;
        }
        const std::string times = pr->times ? "{" + std::to_string(pr->times) + "}" : "";
        texts.push_back(controls[i] + times + "(" + args + ")");
        starts.push_back(s);
    }
    std::string all;
    for (std::size_t i = 0; i < texts.size(); ++i)
        all += (i ? "; " : "") + texts[i];
    line("LB = " + label() + " => || [ " + all + " ];");
    const bool synchronous = syn_;
    act([starts, synchronous](Machine& m) {
        m.step();
        std::vector<std::vector<Value>> values(starts.size());
        std::vector<std::vector<Value*>> refs(starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i)
            evaluateActuals(m, starts[i].actuals, values[i], refs[i]);
        // The processes share nothing but their channels, and each
        // consumer comes after its producer: one after another they
        // do what they do side by side. A process started with a count
        // is started once: the count is not kept.
        std::vector<std::deque<Value>> queues(starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const Start& s = starts[i];
            startProcess(m, *s.process, values[i], refs[i], s.out >= 0 ? &queues[s.out] : nullptr,
                         s.in >= 0 ? &queues[s.in] : nullptr);
        }
        for (const auto& q : queues)
            if (synchronous && !q.empty())
                throw Unpredictable{"a synchronous send nobody receives"};
    });
    // What the processes gave back.
    std::vector<Expr> shown;
    std::vector<Expr> sums;
    for (const Var& v : iopActuals)
        if (isOwn(v)) {
            if (!sums.empty())
                sums.push_back(constant(Kind::String, "\" \"", stringValue(" ")));
            sums.push_back(read(variable(v.name, v.type)));
        } else if (v.type->basic() && v.type->kind != Kind::Logic) {
            if (!shown.empty())
                shown.push_back(constant(Kind::String, "\" \"", stringValue(" ")));
            shown.push_back(read(variable(v.name, v.type)));
        }
    if (!shown.empty())
        droppable([&] { writeln(label(), shown); });
    // And what they added up.
    if (!sums.empty())
        withOwnDraws([&] { droppable([&] { writeln(label(), sums); }); });
}

}  // namespace quvgen
