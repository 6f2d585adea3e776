// Pieces that do what programs really do, each with what it prints worked
// out as it is written: a procedure calling itself or two calling each other
// thousands of levels deep, building their results on the way back; a
// channel carrying up to a few hundred values, now and then from two
// senders; selects whose alternatives differ in what they leave; channel
// tests whose outcome the program fixes; a shared String appended in an
// action that sends and receives while another process writes it; a value
// call of Itoc, Read or Fread writing the String that its action appends to or
// reads; and synchronous sends whose sender and receiver print around each
// rendezvous.
//
// Each piece stands apart from the rest of the program: its variables are
// its own (main-body locals nobody else is given, the one shared String
// nobody else reads), so what it prints follows from the draws alone (and
// from standard input, for Read), and the main-body statements that run it
// can be left out as one.
#include "generator.hpp"

#include <functional>

namespace quvgen {

namespace {

const int kModulus = 1000003;

std::string num(long v) { return std::to_string(v); }

}  // namespace

// A named record of the program whose fields are all basic, with an Int
// field: a channel carries it and a procedure builds it; empty when none.
std::optional<std::pair<TypeRef, std::size_t>> Generator::recordWithInt() const
{
    for (const TypeRef& t : types_) {
        if (t->kind != Kind::Record || t->name.empty() || t->name.compare(0, 4, "Node") == 0)
            continue;
        bool basic = true;
        std::optional<std::size_t> field;
        for (std::size_t i = 0; i < t->fields.size(); ++i) {
            basic = basic && t->fields[i].type->basic();
            if (!field && t->fields[i].type->kind == Kind::Int)
                field = i;
        }
        if (basic && field)
            return std::make_pair(t, *field);
    }
    return std::nullopt;
}

void Generator::drawKinds()
{
    // A %MProg has no procedures or processes of its own.
    if (mprog_)
        return;
    // Each in about one program in seven: enough to catch what they catch,
    // few enough that checking a program takes hardly longer than before.
    if (kinds_rng_.chance(16))
        recursionKind();
    if (kinds_rng_.chance(16))
        channelKind();
    if (kinds_rng_.chance(17))
        selectKind();
    if (kinds_rng_.chance(11))
        sharedAppendKind();
    if (kinds_rng_.chance(18))
        valueCallKind();
    if (syn_ && kinds_rng_.chance(18))
        rendezvousKind();
    // The corners no other draw comes to (corner_kinds.cpp), each in about
    // one program in twelve.
    if (kinds_rng_.chance(10))
        iopAppendKind();
    if (kinds_rng_.chance(10))
        filePutBackKind();
    if (kinds_rng_.chance(8))
        selectWaitsKind();
    if (kinds_rng_.chance(8))
        recordStringKind();
    if (kinds_rng_.chance(8))
        handedLocalKind(40);
    if (kinds_rng_.chance(9))
        writtenOrderKind(false);
    // What the ones above show seldom, drawn after them so that they stay
    // as they were: value calls beside other calls, first in a chain and in
    // an index; waits whose guard does not hold; a read that fails; channels
    // of many values and of values of every small size; a local handed
    // straight to a process.
    if (kinds_rng_.chance(14))
        writtenOrderKind(true);
    if (kinds_rng_.chance(12))
        waitGuardKind();
    if (kinds_rng_.chance(10))
        failedReadKind();
    if (kinds_rng_.chance(10))
        channelBulkKind();
    if (kinds_rng_.chance(10))
        channelSizesKind();
    if (kinds_rng_.chance(8))
        handedLocalKind(0);
    // Only asynchronous sends leave values waiting while their sender goes on.
    if (kinds_rng_.chance(20) && !syn_)
        channelCountKind();
    // Operands beside calls that reach what they read other than by name.
    if (kinds_rng_.chance(12))
        callReachKind();
    // The shapes of the order the rows above never draw, and control names
    // whose channels' names would be the same.
    if (kinds_rng_.chance(12))
        writtenOrderKind(true, true);
    if (kinds_rng_.chance(10))
        channelNamesKind();
}

void Generator::kindStatements()
{
    for (const auto& write : kindMain_)
        droppable(write);
}

// A procedure calling itself, or two calling each other, DEPTH levels deep:
// an Int built on the way down and back, a String grown on the way back at
// every EVERY-th level, and now and then a record's field.
void Generator::recursionKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("recursion");
    const bool mutual = r.chance(50);
    const bool deep = r.chance(65);
    const int depth = deep ? 100 + r.below(2901) : r.below(12);
    const int every = deep ? 40 + r.below(300) : 1 + r.below(3);
    const auto rec = r.chance(50) ? recordWithInt() : std::nullopt;
    const std::string pa = kindName("p"), pb = mutual ? kindName("p") : pa;
    const std::string n = kindName("a"), acc = kindName("a"), t = kindName("a"), rv = kindName("a");
    const int mulA = 2 + r.below(40), mulB = 2 + r.below(40), down = 1 + r.below(9);
    const int letterA = r.below(26), letterB = r.below(26);
    // Now and then the first procedure keeps a local of its own across the
    // call and has a nested procedure change it after the call returns: each
    // level must find its own value there, not the one the deeper call left.
    // Decided from numbers already drawn, so that the draws after it stay.
    const bool keep = mulA % 2 == 0;
    const int keepMul = 2 + letterA % 7, keepAdd = 1 + letterB % 5;
    const std::string kept = kindName("a"), nestedProc = kindName("p"), nestedArg = kindName("a");
    const std::string field = rec ? rec->first->fields[rec->second].name : "";
    const std::string recType = rec ? typeText(rec->first) : "";
    // The text of one of the procedures: NAME calls CALLEE; the first grows
    // the String, the second (of two) adds to the Int on the way down too.
    auto text = [&](const std::string& name, const std::string& callee, int mul, int let, bool first) {
        std::string head = "%Inp/ " + n + " : Int; %Iop/ " + acc + " : Int; %Iop/ " + t + " : String";
        std::string args = "%Inp/ " + n + " - 1 | " + n + "; %Iop/ " + acc + " | " + acc + "; %Iop/ " + t + " | " + t;
        if (rec) {
            head += "; %Iop/ " + rv + " : " + recType;
            args += "; %Iop/ " + rv + " | " + rv;
        }
        std::string s = "\t\t" + name + "(" + head + ") == [\n";
        const bool keeps = keep && first;
        if (keeps)
            s += "\t\t\t%Loc [ " + kept + " : Int ]\n\t\t\t%Proc [ " + nestedProc + "(%Inp/ " + nestedArg +
                 " : Int) == [ %Stm [ LB = " + kindLabel() + " => $O " + kept + " = " + kept + " + " + nestedArg +
                 " ^ $OLB = RETURN ] ] ]\n";
        s += "\t\t\t%Stm [\n";
        if (keeps)
            s += "\t\t\t\tLB = " + kindLabel() + " => $O " + kept + " = " + n + " * " + num(keepMul) + " ^ $OLB = NEXT;\n";
        if (!first)
            s += "\t\t\t\tLB = " + kindLabel() + " => $O " + acc + " = (" + acc + " + " + n + " * " + num(down) + ") mod " +
                 num(kModulus) + " ^ $OLB = NEXT;\n";
        s += "\t\t\t\tLB = " + kindLabel() + " ^ " + n + " > 0 => ( " + callee + "(" + args + ") | $OLB = NEXT );\n";
        if (keeps) {
            s += "\t\t\t\tLB = " + kindLabel() + " => " + nestedProc + "(%Inp/ " + num(keepAdd) + " | " + nestedArg + ");\n";
            s += "\t\t\t\tLB = " + kindLabel() + " => $O " + acc + " = (" + acc + " + " + kept + ") mod " + num(kModulus) +
                 " ^ $OLB = NEXT;\n";
        }
        s += "\t\t\t\tLB = " + kindLabel() + " => $O " + acc + " = (" + acc + " * " + num(mul) + " + " + n + ") mod " +
             num(kModulus) + " ^ $OLB = NEXT;\n";
        if (first || !mutual)
            s += "\t\t\t\tLB = " + kindLabel() + " ^ " + n + " mod " + num(every) + " = 0 => ( $O " + t + " = " + t + " + " +
                 quoted(letter(let)) + " ^ $OLB = NEXT | $OLB = NEXT );\n";
        else
            s += "\t\t\t\tLB = " + kindLabel() + " ^ " + n + " < 3 => ( $O " + t + " = " + quoted(letter(let)) + " + " + t +
                 " ^ $OLB = NEXT | $OLB = NEXT );\n";
        if (rec)
            s += "\t\t\t\tLB = " + kindLabel() + " => $O " + rv + "." + field + " = (" + rv + "." + field + " * 3 + " + n +
                 ") mod " + num(kModulus) + " ^ $OLB = NEXT;\n";
        s += "\t\t\t\tLB = " + kindLabel() + " => $OLB = RETURN\n\t\t\t] ]\n";
        return s;
    };
    kindProcedures_.push_back(text(pa, pb, mulA, letterA, true));
    if (mutual)
        kindProcedures_.push_back(text(pb, pa, mulB, letterB, false));
    // What the call leaves, worked out the same way.
    const int start = r.below(100);
    long a = start, f = 0;
    std::string s;
    std::function<void(int, bool)> call = [&](int level, bool first) {
        if (!first)
            a = (a + static_cast<long>(level) * down) % kModulus;
        if (level > 0)
            call(level - 1, mutual ? !first : true);
        if (keep && first)
            a = (a + static_cast<long>(level) * keepMul + keepAdd) % kModulus;
        a = (a * (first ? mulA : mulB) + level) % kModulus;
        if (first || !mutual) {
            if (level % every == 0)
                s += letter(first ? letterA : letterB);
        } else if (level < 3) {
            s = letter(letterB) + s;
        }
        if (rec)
            f = (f * 3 + level) % kModulus;
    };
    call(depth, true);
    std::string printed = "rec " + num(a) + " " + s + (rec ? " " + num(f) : "") + "\n";
    const std::string va = kindName("v"), vt = kindName("v"), vr = kindName("v");
    kindLocals_.push_back(va + " : Int");
    kindLocals_.push_back(vt + " : String");
    if (rec)
        kindLocals_.push_back(vr + " : " + recType);
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + va + " = " + num(start) + " ^ $O " + vt + " = \"\" ^ " +
             (rec ? "$O " + vr + "." + field + " = 0 ^ " : "") + "$OLB = NEXT;");
        line("LB = " + kindLabel() + " => " + pa + "(%Inp/ " + num(depth) + " | " + n + "; %Iop/ " + va + " | " + acc +
             "; %Iop/ " + vt + " | " + t + (rec ? "; %Iop/ " + vr + " | " + rv : "") + ");");
        std::vector<std::string> items = {"\"rec \"", va, "\" \"", vt};
        if (rec)
            items.insert(items.end(), {"\" \"", vr + "." + field});
        line(writelnOf(kindLabel(), items));
        act([printed](Machine& m) { m.out += printed; });
    });
}

// A producer sending up to a few hundred values (Int, String or a record;
// Ints now and then past a thousand) to a consumer, now and then beside a
// second producer whose values the consumer takes in turn; the producer tests whether it can send before its first send, the
// consumer waits until a value waits, tests it, and tests again after the
// last value. The producer prints before its first send, the consumer after
// its last receive.
void Generator::channelKind()
{
    Rng& r = kinds_rng_;
    const int size = r.below(100);
    int count = size < 10 ? 1 + r.below(8) : size < 65 ? 9 + r.below(32) : 41 + r.below(260);
    const bool two = r.chance(25);
    auto rec = recordWithInt();
    int kind = r.below(3);  // Int, String, record
    if (kind == 2 && !rec)
        kind = 0;
    // The run-time queue keeps a channel's values in chunks of 4 KiB, at
    // least 8 slots: an Int channel passes the end of its first chunk only
    // after 1024 values.
    if (kind == 0 && size >= 90)
        count = 1000 + r.below(1100);
    kinds_.insert("channel-test");
    if (count > 8)
        kinds_.insert("channel-many");
    if (two)
        kinds_.insert("several-senders");
    const std::string typeName = kind == 0 ? "Int" : kind == 1 ? "String" : typeText(rec->first);
    const std::string field = kind == 2 ? rec->first->fields[rec->second].name : "";
    const bool announce = r.chance(70);
    const int mul = 1 + r.below(50), add = r.below(100), mul2 = 1 + r.below(50);
    // A producer: PREFIX starts its Strings, MUL and ADD make its Ints.
    auto producer = [&](const std::string& name, bool prints, const std::string& prefix, int m, int a) {
        const std::string i = kindName("v"), b = kindName("v"), w = kindName("v"), head = kindLabel();
        std::string s = "\t\t" + name + "(%Chn/ out(*, k : NM) : " + typeName + ") == [\n";
        s += "\t\t\t%Loc [ " + i + " : Int; " + b + " : Bool" +
             (kind == 1 ? "; " + w + " : String" : kind == 2 ? "; " + w + " : " + typeName : "") + " ]\n\t\t\t%Stm [\n";
        s += "\t\t\t\tLB = " + kindLabel() + " => $O " + i + " = 0 ^ $O " + b + " = out! ^ " +
             (kind == 1 ? "$O " + w + " = \"\" ^ " : "") + "$OLB = NEXT;\n";
        if (prints)
            s += "\t\t\t\t" + writelnOf(kindLabel(), {"\"can send \"", b}) + "\n";
        s += "\t\t\t\t* [ LB = " + head + " ^ " + i + " < " + num(count) + " => ( $OLB = " + head + " | $OLB = EXIT )\n";
        if (kind == 0)
            s += "\t\t\t\t\tLB = " + kindLabel() + " => $O out ! (" + i + " * " + num(m) + " + " + num(a) + ") mod 1000 ^ $O " +
                 i + " = " + i + " + 1 ^ $OLB = " + head + " ];\n";
        else if (kind == 1)
            s += "\t\t\t\t\tLB = " + kindLabel() + " => $O out ! " + quoted(prefix) + " + " + w + " ^ $O " + w + " = " + w +
                 " + \"c\" ^ $O " + i + " = " + i + " + 1 ^ $OLB = " + head + " ];\n";
        else
            s += "\t\t\t\t\tLB = " + kindLabel() + " => $O " + w + "." + field + " = (" + i + " * " + num(m) + " + " +
                 num(a) + ") mod 1000 ^ $OLB = NEXT;\n\t\t\t\t\tLB = " + kindLabel() + " => $O out ! " + w + " ^ $O " + i +
                 " = " + i + " + 1 ^ $OLB = " + head + " ];\n";
        s += "\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n";
        return s;
    };
    const std::string p1 = kindName("w"), p2 = kindName("w"), c = kindName("w");
    kindProcesses_.push_back(producer(p1, announce, "v", mul, add));
    if (two)
        kindProcesses_.push_back(producer(p2, false, "u", mul2, add));
    // The consumer.
    {
        const std::string i = kindName("v"), h = kindName("v"), x = kindName("v"), x2 = kindName("v"), w = kindName("v"),
                          e = kindName("v"), ev = kindName("v"), head = kindLabel();
        std::string s = "\t\t" + c + "(%Chn/ inq(k : NM, *) : " + typeName +
                        (two ? "; %Chn/ inq2(j : NM, *) : " + typeName : "") + ") == [\n";
        s += "\t\t\t%Loc [ " + i + ", " + h + " : Int; " + x + (two ? ", " + x2 : "") + " : " + typeName + "; " + w +
             ", " + e + " : Bool" + (kind == 1 ? "; " + ev + " : String" : "") + " ]\n\t\t\t%Stm [\n";
        s += "\t\t\t\tLB = " + kindLabel() + " => $O " + i + " = 0 ^ $O " + h + " = 7 ^ " +
             (kind == 1 ? "$O " + ev + " = \"\" ^ " : "") + "$OLB = NEXT;\n";
        s += "\t\t\t\tLB = " + kindLabel() + " => !! [ inq? |> $O " + w + " = inq? ^ $OLB = EXIT, $F |> $OLB = EXIT ];\n";
        s += "\t\t\t\t* [ LB = " + head + " ^ " + i + " < " + num(count) + " => ( $OLB = " + head + " | $OLB = EXIT )\n";
        s += "\t\t\t\t\tLB = " + kindLabel() + " => $O inq ? " + x + " ^ $O " + i + " = " + i + " + 1 ^ $OLB = NEXT;\n";
        if (two)
            s += "\t\t\t\t\tLB = " + kindLabel() + " => $O inq2 ? " + x2 + " ^ $OLB = NEXT;\n";
        if (kind == 1) {
            // Each value checked against the one it must be; a count of the right ones.
            s += "\t\t\t\t\tLB = " + kindLabel() + " ^ (" + x + " = \"v\" + " + ev + ")" +
                 (two ? " $C (" + x2 + " = \"u\" + " + ev + ")" : "") + " => ( $O " + h + " = " + h + " + 1 ^ $OLB = NEXT | $OLB = NEXT );\n";
            s += "\t\t\t\t\tLB = " + kindLabel() + " => $O " + ev + " = " + ev + " + \"c\" ^ $OLB = " + head + " ];\n";
        } else {
            const std::string get = kind == 0 ? x : x + "." + field, get2 = kind == 0 ? x2 : x2 + "." + field;
            s += "\t\t\t\t\tLB = " + kindLabel() + " => $O " + h + " = (" + h + " * 31 + " + get +
                 (two ? " + " + get2 + " * 7" : "") + ") mod " + num(kModulus) + " ^ $OLB = " + head + " ];\n";
        }
        s += "\t\t\t\tLB = " + kindLabel() + " => $O " + e + " = inq? ^ $OLB = NEXT;\n";
        const std::string last = kind == 2 ? x + "." + field : x;
        s += "\t\t\t\t" + writelnOf(kindLabel(), {"\"chan \"", i, "\" \"", h, "\" \"", last, "\" \"", w, "\" \"", e}) + "\n";
        s += "\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n";
        kindProcesses_.push_back(s);
    }
    // What they print.
    long h = 7;
    std::string last;
    for (int i = 0; i < count; ++i) {
        const long v1 = (static_cast<long>(i) * mul + add) % 1000, v2 = (static_cast<long>(i) * mul2 + add) % 1000;
        if (kind == 1) {
            h += 1;  // every value is the one it must be
            last = "v" + std::string(static_cast<std::size_t>(i), 'c');
        } else {
            h = (h * 31 + v1 + (two ? v2 * 7 : 0)) % kModulus;
            last = num(v1);
        }
    }
    const std::string printed = (announce ? "can send 1\n" : "") + ("chan " + num(count) + " " + num(h) + " " + last + " 1 0\n");
    const std::string n1 = kindName("n"), n2 = kindName("n"), nc = kindName("n"), ch1 = kindName("h"), ch2 = kindName("h");
    kindLocals_.push_back(n1 + ", " + nc + (two ? ", " + n2 : "") + " : NM");
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + n1 + " == " + p1 + " ^ $O " + nc + " == " + c + " ^ " +
             (two ? "$O " + n2 + " == " + p2 + " ^ " : "") + "$OLB = NEXT;");
        std::string start = n1 + "(%Chn/ " + ch1 + "(" + nc + ", *) | out(" + nc + ", *)); " + nc + "(%Chn/ " + ch1 +
                            "(*, " + n1 + ") | inq(*, " + n1 + ")" +
                            (two ? "; %Chn/ " + ch2 + "(*, " + n2 + ") | inq2(*, " + n2 + ")" : "") + ")";
        if (two)
            start += "; " + n2 + "(%Chn/ " + ch2 + "(" + nc + ", *) | out(" + nc + ", *))";
        line("LB = " + kindLabel() + " => || [ " + start + " ];");
        act([printed](Machine& m) { m.out += printed; });
    });
}

// A loop of selects whose first true alternative each time leaves a letter
// of its own and changes an Int its own way.
void Generator::selectKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("select-shown");
    const int rounds = 3 + r.below(10), alternatives = 2 + r.below(3), start = r.below(50);
    struct Alternative {
        int form, m, k;  // i mod M = K, i < K, i > K
        int mul, add;
    };
    std::vector<Alternative> alts;
    for (int a = 0; a + 1 < alternatives; ++a) {
        const int m = 2 + r.below(3);
        alts.push_back({r.below(3), m, r.below(m + 4), 1 + r.below(3), r.below(10)});
    }
    const std::string i = kindName("v"), acc = kindName("v"), t = kindName("v");
    kindLocals_.push_back(i + ", " + acc + " : Int");
    kindLocals_.push_back(t + " : String");
    auto holds = [](const Alternative& a, int i) {
        return a.form == 0 ? i % a.m == a.k % a.m : a.form == 1 ? i < a.k : i > a.k;
    };
    long value = start;
    std::string shown;
    for (int k = 0; k < rounds; ++k) {
        std::size_t taken = alts.size();
        for (std::size_t a = 0; a < alts.size() && taken == alts.size(); ++a)
            if (holds(alts[a], k))
                taken = a;
        shown += letter(static_cast<int>(taken));
        if (taken < alts.size())
            value = value * alts[taken].mul + alts[taken].add;
        else
            value -= 3;
    }
    const std::string printed = "sel " + shown + " " + num(value) + "\n";
    kindMain_.push_back([=] {
        const std::string head = kindLabel();
        line("LB = " + kindLabel() + " => $O " + i + " = 0 ^ $O " + acc + " = " + num(start) + " ^ $O " + t +
             " = \"\" ^ $OLB = NEXT;");
        line("* [ LB = " + head + " ^ " + i + " < " + num(rounds) + " => ( $OLB = " + head + " | $OLB = EXIT )");
        std::string select = "!! [ ";
        for (std::size_t a = 0; a < alts.size(); ++a) {
            const Alternative& x = alts[a];
            const std::string cond = x.form == 0 ? i + " mod " + num(x.m) + " = " + num(x.k % x.m)
                                     : x.form == 1 ? i + " < " + num(x.k) : i + " > " + num(x.k);
            select += cond + " |> $O " + t + " = " + t + " + " + quoted(letter(static_cast<int>(a))) + " ^ $O " + acc +
                      " = " + acc + " * " + num(x.mul) + " + " + num(x.add) + " ^ $OLB = EXIT, ";
        }
        select += "$T |> $O " + t + " = " + t + " + " + quoted(letter(static_cast<int>(alts.size()))) + " ^ $O " + acc +
                  " = " + acc + " - 3 ^ $OLB = EXIT ]";
        line("\tLB = " + kindLabel() + " => " + select + ";");
        line("\tLB = " + kindLabel() + " => $O " + i + " = " + i + " + 1 ^ $OLB = " + head + " ];");
        line(writelnOf(kindLabel(), {"\"sel \"", t, "\" \"", acc}));
        act([printed](Machine& m) { m.out += printed; });
    });
}

// A shared String appended in an action that sends to another process and
// receives its answer; the other writes the String between the two
// rendezvous, and the action's commit puts the appended copy over it.
void Generator::sharedAppendKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("shared-append");
    kindShared_ = kindName("g");
    const std::string& s = kindShared_;
    const std::string before = letter(r.below(26)) + letter(r.below(26)), added = letter(r.below(26)),
                      other = std::string(static_cast<std::size_t>(1 + r.below(4)), 'z');
    const bool othersAppends = r.chance(40);
    const std::string w = kindName("w"), o = kindName("w"), z = kindName("v"), y = kindName("v");
    kindProcesses_.push_back("\t\t" + w + "(%Chn/ go(*, j : NM) : Int; %Chn/ back(j : NM, *) : Int) == [\n\t\t\t%Loc [ " +
                             z + " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + s + " = " + s + " + " +
                             quoted(added) + " ^ $O go ! 1 ^ $O back ? " + z + " ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() +
                             " => $OLB = STOP\n\t\t\t] ]\n");
    kindProcesses_.push_back("\t\t" + o + "(%Chn/ go(j : NM, *) : Int; %Chn/ back(*, j : NM) : Int) == [\n\t\t\t%Loc [ " +
                             y + " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O go ? " + y +
                             " ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() + " => $O " + s + " = " +
                             (othersAppends ? s + " + " : "") + quoted(other) + " ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() +
                             " => $O back ! 2 ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n");
    const std::string printed = "shared " + before + added + "\n";
    const std::string nw = kindName("n"), no = kindName("n"), h1 = kindName("h"), h2 = kindName("h");
    kindLocals_.push_back(nw + ", " + no + " : NM");
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + s + " = " + quoted(before) + " ^ $O " + nw + " == " + w + " ^ $O " + no +
             " == " + o + " ^ $OLB = NEXT;");
        line("LB = " + kindLabel() + " => " + pairStart(nw, no, h1, h2, {"go", "back", "go", "back"}));
        line(writelnOf(kindLabel(), {"\"shared \"", s}));
        act([printed](Machine& m) { m.out += printed; });
    });
}

// A value call of Itoc, Read or Fread writing a String that the same action
// appends to, or reads, before or after it: every value is computed, in
// order, before any is stored. Read takes the next word of standard input,
// which the model reads too (at the end of the input it leaves the String);
// Fread the word the piece wrote to a file of its own.
void Generator::valueCallKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("value-call-append");
    // Which built-in (Itoc in two of four), and where the append or the read
    // of the String stands beside it: in half of them the append comes first,
    // which only a copy at the commit keeps apart from the call's write.
    const int builtin = r.below(4), variant = r.chance(50) ? 0 : 1 + r.below(3);
    const int code = 65 + r.below(26), result = r.below(100);
    const bool reads = builtin == 2, freads = builtin == 3;
    const std::string word = letter(r.below(26)) + letter(r.below(26)) + letter(r.below(26));
    const std::string file = kindName("f");
    const std::string before = letter(r.below(26)), added = letter(r.below(26)) + letter(r.below(26));
    const std::string s = kindName("v"), u = kindName("v"), k = kindName("v");
    kindLocals_.push_back(s + ", " + u + " : String");
    kindLocals_.push_back(k + " : Int");
    if (freads)
        kindLocals_.push_back(file + " : Stream");
    if (reads && !input_)
        kindInput_ = letter(r.below(26)) + letter(r.below(26)) + letter(r.below(26)) + "\n";
    const std::string call = "$O " + k + " = ?" + num(result) + " : " +
                             (reads    ? "read(" + s + ")"
                              : freads ? "fread(" + file + ", " + s + ")"
                                       : "itoc(" + num(code) + ", " + s + ")");
    std::string text;
    switch (variant) {
    case 0: text = "$O " + s + " = " + s + " + " + quoted(added) + " ^ " + call; break;
    case 1: text = call + " ^ $O " + s + " = " + s + " + " + quoted(added); break;
    case 2: text = "$O " + u + " = " + s + " + " + quoted(added) + " ^ " + call; break;
    default: text = call + " ^ $O " + u + " = " + s + " + " + quoted(added); break;
    }
    const Action run = [=](Machine& m) {
        // The String as the call leaves it.
        Value written = stringValue(before);
        if (reads)
            m.in.read(written);
        else if (freads)
            written = stringValue(word);
        else
            written = stringValue(std::string(1, static_cast<char>(code)));
        std::string sv = written.s, uv = "-";
        switch (variant) {
        case 0: sv = before + added; break;
        case 1: sv = written.s + added; break;
        case 2: uv = before + added; break;
        default: uv = written.s + added; break;
        }
        m.out += "vc " + sv + " " + uv + " " + num(result) + "\n";
    };
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + s + " = " + quoted(before) + " ^ $O " + u + " = \"-\" ^ $OLB = NEXT;");
        if (freads) {
            line("LB = " + kindLabel() + " => Fopen(" + file + ", \"" + file + ".txt\");");
            line("LB = " + kindLabel() + " => Fwriteln(" + file + ", " + quoted(word) + ");");
            line("LB = " + kindLabel() + " => Fclose(" + file + ");");
            line("LB = " + kindLabel() + " => Fopen(" + file + ", \"" + file + ".txt\");");
        }
        line("LB = " + kindLabel() + " => " + text + " ^ $OLB = NEXT;");
        if (freads)
            line("LB = " + kindLabel() + " => Fclose(" + file + ");");
        line(writelnOf(kindLabel(), {"\"vc \"", s, "\" \"", u, "\" \"", k}));
        act(run);
    });
}

// Synchronous sends back and forth whose sender and receiver both print
// around each rendezvous: the receiver before it receives, the sender after
// its send, so each line must follow the one before.
void Generator::rendezvousKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("rendezvous-print");
    const int rounds = 1 + r.below(12), base = r.below(50);
    const std::string p = kindName("w"), c = kindName("w");
    const std::string pi = kindName("v"), py = kindName("v"), ci = kindName("v"), cx = kindName("v");
    const std::string ph = kindLabel(), chd = kindLabel();
    kindProcesses_.push_back(
        "\t\t" + p + "(%Chn/ out(*, k : NM) : Int; %Chn/ back(k : NM, *) : Int) == [\n\t\t\t%Loc [ " + pi + ", " + py +
        " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + pi + " = 0 ^ $O " + py + " = 0 ^ $OLB = NEXT;\n" +
        "\t\t\t\t* [ LB = " + ph + " ^ " + pi + " < " + num(rounds) + " => ( $OLB = " + ph + " | $OLB = EXIT )\n" +
        "\t\t\t\t\tLB = " + kindLabel() + " => $O out ! " + pi + " * 3 + " + num(base) + " ^ $OLB = NEXT;\n" +
        "\t\t\t\t\t" + writelnOf(kindLabel(), {"\"sent \"", pi + " * 3 + " + num(base)}) + "\n" +
        "\t\t\t\t\tLB = " + kindLabel() + " => $O back ? " + py + " ^ $O " + pi + " = " + pi + " + 1 ^ $OLB = " + ph + " ];\n" +
        "\t\t\t\t" + writelnOf(kindLabel(), {"\"last \"", py}) + "\n" +
        "\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n");
    kindProcesses_.push_back(
        "\t\t" + c + "(%Chn/ inq(k : NM, *) : Int; %Chn/ reply(*, k : NM) : Int) == [\n\t\t\t%Loc [ " + ci + ", " + cx +
        " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + ci + " = 0 ^ $OLB = NEXT;\n" +
        "\t\t\t\t* [ LB = " + chd + " ^ " + ci + " < " + num(rounds) + " => ( $OLB = " + chd + " | $OLB = EXIT )\n" +
        "\t\t\t\t\t" + writelnOf(kindLabel(), {"\"ready \"", ci}) + "\n" +
        "\t\t\t\t\tLB = " + kindLabel() + " => $O inq ? " + cx + " ^ $OLB = NEXT;\n" +
        "\t\t\t\t\tLB = " + kindLabel() + " => $O reply ! " + cx + " * 2 ^ $O " + ci + " = " + ci + " + 1 ^ $OLB = " + chd +
        " ];\n\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n");
    std::string printed;
    for (int i = 0; i < rounds; ++i)
        printed += "ready " + num(i) + "\nsent " + num(i * 3 + base) + "\n";
    printed += "last " + num(((rounds - 1) * 3 + base) * 2) + "\n";
    startPair(p, c, {"out", "back", "inq", "reply"}, printed);
}

void Generator::startPair(const std::string& a, const std::string& b, const std::vector<std::string>& formals,
                          const std::string& printed)
{
    const std::string na = kindName("n"), nb = kindName("n"), h1 = kindName("h"), h2 = kindName("h");
    kindLocals_.push_back(na + ", " + nb + " : NM");
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + na + " == " + a + " ^ $O " + nb + " == " + b + " ^ $OLB = NEXT;");
        line("LB = " + kindLabel() + " => " + pairStart(na, nb, h1, h2, formals));
        act([printed](Machine& m) { m.out += printed; });
    });
}

}  // namespace quvgen
