// Pieces for waits and channels, each with what it prints worked out as it
// is written: waits whose guard does not hold on arrival, in loops where the
// guard changes between rounds with what the wait's own equations did, and
// a wait that ends when another process has sent; a channel carrying
// thousands of Ints or hundreds of Strings to a receiver that keeps pace;
// a test of a channel on which exactly so many values wait; arrays and
// records of every small size sent over channels; two pairs of processes
// whose controls' names, joined, name their channels alike. Like the other
// pieces, each draws from the numbers of the pieces and has names of its
// own, so that the rest of a program is drawn as it was without it.
#include "generator.hpp"

#include <algorithm>

namespace quvgen {

namespace {

const int kModulus = 1000003;

std::string num(long v) { return std::to_string(v); }

// A condition on an Int and whether it holds for a value: V > K, V < K,
// V = K, V Mod M = K, V Mod M /= K.
struct Guard {
    int form = 0, k = 0, m = 2;
    std::string text(const std::string& v) const
    {
        switch (form) {
        case 0: return v + " > " + num(k);
        case 1: return v + " < " + num(k);
        case 2: return v + " = " + num(k);
        case 3: return v + " Mod " + num(m) + " = " + num(k);
        default: return v + " Mod " + num(m) + " /= " + num(k);
        }
    }
    bool holds(long v) const
    {
        switch (form) {
        case 0: return v > k;
        case 1: return v < k;
        case 2: return v == k;
        case 3: return v % m == k;
        default: return v % m != k;
        }
    }
};

// A guard on V that does not hold for FALSE_AT (V is never negative).
Guard falseGuard(Rng& r, int falseAt)
{
    Guard g;
    g.form = r.below(5);
    g.m = 2 + r.below(3);
    switch (g.form) {
    case 0: g.k = falseAt + r.below(3); break;
    case 1: g.k = std::max(0, falseAt - r.below(3)); break;
    case 2: g.k = falseAt + 1 + r.below(5); break;
    case 3: g.k = (falseAt + 1 + r.below(g.m - 1)) % g.m; break;
    default: g.k = falseAt % g.m; break;
    }
    return g;
}

// A guard of the rounds of a loop, which holds in some of them.
Guard roundGuard(Rng& r, int rounds)
{
    Guard g;
    g.form = r.below(5);
    g.m = 2 + r.below(2);
    g.k = g.form >= 3 ? r.below(g.m) : g.form == 2 ? r.below(rounds) : 1 + r.below(rounds - 1);
    return g;
}

}  // namespace

// Waits with a guard: one whose guard does not hold on arrival, which must
// leave its equations alone; one whose equations make its guard false in
// their first round while its exit condition still does not hold, which
// must go on to the end; and a wait in a loop whose guard, on an Int the
// wait itself changes, holds in some rounds only. In about half of them a
// process, in rounds some of which a guard skips, waits until another has
// sent, and tells whether a value waits right after the wait.
void Generator::waitGuardKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("wait-guard");
    const std::string n = kindName("v"), c = kindName("v"), i = kindName("v"), t = kindName("v");
    kindLocals_.push_back(n + ", " + c + ", " + i + " : Int");
    kindLocals_.push_back(t + " : String");
    struct Row {
        std::vector<std::string> lines;
        std::string printed;
    };
    std::vector<Row> rows;
    auto wait = [&](const std::string& lb, const std::string& guard, int add, const std::string& exit) {
        return "LB = " + lb + (guard.empty() ? "" : " ^ " + guard) + " => $O ( $O " + n + " = " + n + " + " + num(add) +
               " ^ $O " + c + " = " + c + " + 1 ^ ^ LB = " + lb + " ) $U ( " + exit + " ^ $OLB = EXIT;";
    };
    for (int count = 1 + r.below(3); count > 0; --count) {
        const int start = r.below(20), add = 1 + r.below(5);
        const std::string reset = "LB = " + kindLabel() + " => $O " + n + " = " + num(start) + " ^ $O " + c + " = 0 ^ $O " +
                                  i + " = 0 ^ $O " + t + " = \"\" ^ $OLB = NEXT;";
        const std::string show = writelnOf(kindLabel(), {"\"wait \"", n, "\" \"", c, "\" \"", t});
        const int form = r.below(3);
        if (form == 0) {
            // Skipped: the guard does not hold on arrival.
            const Guard g = falseGuard(r, start);
            const int bound = start + add * (1 + r.below(4));
            rows.push_back({{reset, wait(kindLabel(), g.text(n), add, n + " >= " + num(bound)), show},
                            "wait " + num(start) + " 0 \n"});
        } else if (form == 1) {
            // The guard holds on arrival only: the wait still runs until its exit condition holds.
            const int rounds = 2 + r.below(4);
            const Guard g{1, start + 1 + r.below(add), 2};
            long v = start, k = 0;
            do {
                v += add;
                ++k;
            } while (k < rounds);
            rows.push_back({{reset, wait(kindLabel(), g.text(n), add, c + " >= " + num(rounds)), show},
                            "wait " + num(v) + " " + num(k) + " \n"});
        } else {
            // In a loop: the guard on the Int the wait changes holds in some rounds.
            const int rounds = 2 + r.below(5), most = 1 + r.below(3);
            const Guard g = roundGuard(r, 6);
            const std::string head = kindLabel();
            long v = start, k = 0;
            std::string text;
            for (int round = 0; round < rounds; ++round) {
                if (g.holds(v)) {
                    do {
                        v += add;
                        ++k;
                    } while (k < most);
                }
                text += num(v) + ".";
                ++v;
            }
            rows.push_back({{reset,
                             "* [ LB = " + head + " ^ " + i + " < " + num(rounds) + " => ( $OLB = " + head + " | $OLB = EXIT )",
                             "\t" + wait(kindLabel(), g.text(n), add, c + " >= " + num(most)),
                             "\tLB = " + kindLabel() + " => $O " + t + " = " + t + " + " + n + " + \".\" ^ $OLB = NEXT;",
                             "\tLB = " + kindLabel() + " => $O " + n + " = " + n + " + 1 ^ $O " + i + " = " + i +
                                 " + 1 ^ $OLB = " + head + " ];",
                             show},
                            "wait " + num(v) + " " + num(k) + " " + text + "\n"});
        }
    }
    kindMain_.push_back([=] {
        std::string printed;
        for (const Row& row : rows) {
            for (const std::string& l : row.lines)
                line(l);
            printed += row.printed;
        }
        act([printed](Machine& m) { m.out += printed; });
    });
    if (r.chance(50))
        waitForSenderKind();
}

// A process that, round after round, waits until another process has sent
// (the other counts for a while first), where a guard on the round lets it;
// right after the wait it asks whether a value waits, which must hold. In
// the rounds the guard skips, the wait's count of its own rounds stays 0.
void Generator::waitForSenderKind()
{
    Rng& r = kinds_rng_;
    const int rounds = 2 + r.below(4), mul = 1 + r.below(9), add = r.below(20);
    const int delay = 20000 + r.below(30000);
    const Guard g = roundGuard(r, rounds);
    const std::string w = kindName("w"), s = kindName("w");
    const std::string i = kindName("v"), z = kindName("v"), x = kindName("v"), h = kindName("v"), e = kindName("v"),
                      t = kindName("v");
    const std::string si = kindName("v"), d = kindName("v");
    const std::string head = kindLabel(), shead = kindLabel(), dhead = kindLabel(), waitLabel = kindLabel();
    kindProcesses_.push_back(
        "\t\t" + w + "(%Chn/ inq(k : NM, *) : Int) == [\n\t\t\t%Loc [ " + i + ", " + z + ", " + x + ", " + h + " : Int; " +
        e + " : Bool; " + t + " : String ]\n\t\t\t%Stm [\n" + "\t\t\t\tLB = " + kindLabel() + " => $O " + i + " = 0 ^ $O " +
        h + " = 0 ^ $O " + t + " = \"\" ^ $OLB = NEXT;\n" + "\t\t\t\t* [ LB = " + head + " ^ " + i + " < " + num(rounds) +
        " => ( $OLB = " + head + " | $OLB = EXIT )\n" + "\t\t\t\t\tLB = " + kindLabel() + " => $O " + z + " = 0 ^ $O " + e +
        " = $F ^ $OLB = NEXT;\n" + "\t\t\t\t\tLB = " + waitLabel + " ^ " + g.text(i) + " => $O ( $O " + z + " = " + z +
        " + 1 ^ ^ LB = " + waitLabel + " ) $U ( inq? ^ $OLB = EXIT;\n" + "\t\t\t\t\tLB = " + kindLabel() + " ^ " +
        g.text(i) + " => ( $O " + e + " = inq? ^ $OLB = NEXT | $O " + e + " = " + z + " > 0 ^ $OLB = NEXT );\n" +
        "\t\t\t\t\tLB = " + kindLabel() + " => $O inq ? " + x + " ^ $O " + t + " = " + t + " + " + e + " ^ $OLB = NEXT;\n" +
        "\t\t\t\t\tLB = " + kindLabel() + " => $O " + h + " = (" + h + " * 7 + " + x + ") mod " + num(kModulus) + " ^ $O " +
        i + " = " + i + " + 1 ^ $OLB = " + head + " ];\n" + "\t\t\t\t" +
        writelnOf(kindLabel(), {"\"waitp \"", t, "\" \"", h}) + "\n" + "\t\t\t\tLB = " + kindLabel() +
        " => $OLB = STOP\n\t\t\t] ]\n");
    kindProcesses_.push_back(
        "\t\t" + s + "(%Chn/ out(*, k : NM) : Int) == [\n\t\t\t%Loc [ " + si + ", " + d + " : Int ]\n\t\t\t%Stm [\n" +
        "\t\t\t\tLB = " + kindLabel() + " => $O " + si + " = 0 ^ $OLB = NEXT;\n" + "\t\t\t\t* [ LB = " + shead + " ^ " + si +
        " < " + num(rounds) + " => ( $OLB = " + shead + " | $OLB = EXIT )\n" + "\t\t\t\t\tLB = " + kindLabel() + " => $O " +
        d + " = 0 ^ $OLB = NEXT;\n" + "\t\t\t\t\t* [ LB = " + dhead + " ^ " + d + " < " + num(delay) + " => ( $OLB = " +
        dhead + " | $OLB = EXIT )\n" + "\t\t\t\t\t\tLB = " + kindLabel() + " => $O " + d + " = " + d + " + 1 ^ $OLB = " +
        dhead + " ];\n" + "\t\t\t\t\tLB = " + kindLabel() + " => $O out ! " + si + " * " + num(mul) + " + " + num(add) +
        " ^ $O " + si + " = " + si + " + 1 ^ $OLB = " + shead + " ];\n" + "\t\t\t\tLB = " + kindLabel() +
        " => $OLB = STOP\n\t\t\t] ]\n");
    long value = 0;
    std::string marks;
    for (int round = 0; round < rounds; ++round) {
        marks += g.holds(round) ? "1" : "0";
        value = (value * 7 + static_cast<long>(round) * mul + add) % kModulus;
    }
    const std::string printed = "waitp " + marks + " " + num(value) + "\n";
    const std::string nw = kindName("n"), ns = kindName("n"), ch = kindName("h");
    kindLocals_.push_back(nw + ", " + ns + " : NM");
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + nw + " == " + w + " ^ $O " + ns + " == " + s + " ^ $OLB = NEXT;");
        line("LB = " + kindLabel() + " => || [ " + ns + "(%Chn/ " + ch + "(" + nw + ", *) | out(" + nw + ", *)); " + nw +
             "(%Chn/ " + ch + "(*, " + ns + ") | inq(*, " + ns + ")) ];");
        act([printed](Machine& m) { m.out += printed; });
    });
}

// A producer sending thousands of Ints or hundreds of Strings, several
// chunks of the channel's queue, to a consumer that keeps pace: every few
// values the producer waits for the consumer's word that it has taken them,
// so the consumer leaves each chunk before the producer needs a new one.
void Generator::channelBulkKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("channel-bulk");
    const bool strings = r.chance(40);
    const int count = strings ? 260 + r.below(450) : 2100 + r.below(2400);
    static const int paces[] = {1, 3, 16, 50, 200};
    const int pace = paces[r.below(5)], mul = 1 + r.below(50), add = r.below(100);
    const std::string type = strings ? "String" : "Int";
    const std::string p = kindName("w"), c = kindName("w");
    const std::string pi = kindName("v"), py = kindName("v"), ci = kindName("v"), cx = kindName("v"), ch = kindName("v");
    const std::string phead = kindLabel(), chead = kindLabel();
    const std::string value = strings ? "\"v\" + " + pi : "(" + pi + " * " + num(mul) + " + " + num(add) + ") mod 1000";
    kindProcesses_.push_back(
        "\t\t" + p + "(%Chn/ out(*, k : NM) : " + type + "; %Chn/ ack(k : NM, *) : Int) == [\n\t\t\t%Loc [ " + pi + ", " +
        py + " : Int ]\n\t\t\t%Stm [\n" + "\t\t\t\tLB = " + kindLabel() + " => $O " + pi + " = 0 ^ $OLB = NEXT;\n" +
        "\t\t\t\t* [ LB = " + phead + " ^ " + pi + " < " + num(count) + " => ( $OLB = " + phead + " | $OLB = EXIT )\n" +
        "\t\t\t\t\tLB = " + kindLabel() + " => $O out ! " + value + " ^ $OLB = NEXT;\n" + "\t\t\t\t\tLB = " + kindLabel() +
        " ^ " + pi + " mod " + num(pace) + " = " + num(pace - 1) + " => ( $O ack ? " + py +
        " ^ $OLB = NEXT | $OLB = NEXT );\n" + "\t\t\t\t\tLB = " + kindLabel() + " => $O " + pi + " = " + pi +
        " + 1 ^ $OLB = " + phead + " ];\n" + "\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n");
    const std::string check = strings ? "LB = " + kindLabel() + " ^ " + cx + " = \"v\" + " + ci + " => ( $O " + ch + " = " +
                                            ch + " + 1 ^ $OLB = NEXT | $OLB = NEXT );\n"
                                      : "LB = " + kindLabel() + " => $O " + ch + " = (" + ch + " * 31 + " + cx + ") mod " +
                                            num(kModulus) + " ^ $OLB = NEXT;\n";
    kindProcesses_.push_back(
        "\t\t" + c + "(%Chn/ inq(k : NM, *) : " + type + "; %Chn/ back(*, k : NM) : Int) == [\n\t\t\t%Loc [ " + ci + ", " +
        ch + " : Int; " + cx + " : " + type + " ]\n\t\t\t%Stm [\n" + "\t\t\t\tLB = " + kindLabel() + " => $O " + ci +
        " = 0 ^ $O " + ch + " = 7 ^ $OLB = NEXT;\n" + "\t\t\t\t* [ LB = " + chead + " ^ " + ci + " < " + num(count) +
        " => ( $OLB = " + chead + " | $OLB = EXIT )\n" + "\t\t\t\t\tLB = " + kindLabel() + " => $O inq ? " + cx +
        " ^ $OLB = NEXT;\n" + "\t\t\t\t\t" + check + "\t\t\t\t\tLB = " + kindLabel() + " ^ " + ci + " mod " + num(pace) +
        " = " + num(pace - 1) + " => ( $O back ! " + ci + " ^ $OLB = NEXT | $OLB = NEXT );\n" + "\t\t\t\t\tLB = " +
        kindLabel() + " => $O " + ci + " = " + ci + " + 1 ^ $OLB = " + chead + " ];\n" + "\t\t\t\t" +
        writelnOf(kindLabel(), {"\"bulk \"", ci, "\" \"", ch, "\" \"", cx}) + "\n" + "\t\t\t\tLB = " + kindLabel() +
        " => $OLB = STOP\n\t\t\t] ]\n");
    long h = 7;
    std::string last;
    for (int k = 0; k < count; ++k) {
        if (strings) {
            ++h;
            last = "v" + num(k);
        } else {
            const long v = (static_cast<long>(k) * mul + add) % 1000;
            h = (h * 31 + v) % kModulus;
            last = num(v);
        }
    }
    startPair(p, c, {"out", "ack", "inq", "back"}, "bulk " + num(count) + " " + num(h) + " " + last + "\n");
}

// Asynchronous sends of a few values, then a word to a relay, which passes
// one on to their receiver: once that has come, every value sent waits, and
// the receiver asks before each receive whether a value waits, and after the
// last.
void Generator::channelCountKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("channel-count");
    const int count = 1 + r.below(4), mul = 1 + r.below(9), add = r.below(20);
    const std::string p = kindName("w"), s = kindName("w"), c = kindName("w");
    const std::string pi = kindName("v"), sy = kindName("v"), ci = kindName("v"), cx = kindName("v"), cy = kindName("v"),
                      ch = kindName("v"), ce = kindName("v"), ct = kindName("v");
    const std::string phead = kindLabel(), chead = kindLabel();
    kindProcesses_.push_back(
        "\t\t" + p + "(%Chn/ out(*, k : NM) : Int; %Chn/ sig(*, j : NM) : Int) == [\n\t\t\t%Loc [ " + pi +
        " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + pi + " = 0 ^ $OLB = NEXT;\n\t\t\t\t* [ LB = " +
        phead + " ^ " + pi + " < " + num(count) + " => ( $OLB = " + phead + " | $OLB = EXIT )\n\t\t\t\t\tLB = " +
        kindLabel() + " => $O out ! " + pi + " * " + num(mul) + " + " + num(add) + " ^ $O " + pi + " = " + pi +
        " + 1 ^ $OLB = " + phead + " ];\n\t\t\t\tLB = " + kindLabel() + " => $O sig ! 1 ^ $OLB = NEXT;\n\t\t\t\tLB = " +
        kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n");
    kindProcesses_.push_back("\t\t" + s + "(%Chn/ inq(k : NM, *) : Int; %Chn/ out(*, j : NM) : Int) == [\n\t\t\t%Loc [ " + sy +
                             " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O inq ? " + sy +
                             " ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() + " => $O out ! " + sy +
                             " + 1 ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n");
    kindProcesses_.push_back(
        "\t\t" + c + "(%Chn/ inq(k : NM, *) : Int; %Chn/ go(j : NM, *) : Int) == [\n\t\t\t%Loc [ " + ci + ", " + cx + ", " +
        cy + ", " + ch + " : Int; " + ce + " : Bool; " + ct + " : String ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() +
        " => $O " + ci + " = 0 ^ $O " + ch + " = 0 ^ $O " + ct + " = \"\" ^ $OLB = NEXT;\n\t\t\t\tLB = " + kindLabel() +
        " => $O go ? " + cy + " ^ $OLB = NEXT;\n\t\t\t\t* [ LB = " + chead + " ^ " + ci + " < " + num(count) +
        " => ( $OLB = " + chead + " | $OLB = EXIT )\n\t\t\t\t\tLB = " + kindLabel() + " => $O " + ce +
        " = inq? ^ $OLB = NEXT;\n\t\t\t\t\tLB = " + kindLabel() + " => $O inq ? " + cx + " ^ $O " + ct + " = " + ct +
        " + " + ce + " ^ $OLB = NEXT;\n\t\t\t\t\tLB = " + kindLabel() + " => $O " + ch + " = " + ch + " * 7 + " + cx +
        " ^ $O " + ci + " = " + ci + " + 1 ^ $OLB = " + chead + " ];\n\t\t\t\tLB = " + kindLabel() + " => $O " + ce +
        " = inq? ^ $OLB = NEXT;\n\t\t\t\t" + writelnOf(kindLabel(), {"\"count \"", ct, "\" \"", ce, "\" \"", ch, "\" \"", cy}) +
        "\n\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n");
    long h = 0;
    for (int k = 0; k < count; ++k)
        h = h * 7 + static_cast<long>(k) * mul + add;
    const std::string printed = "count " + std::string(static_cast<std::size_t>(count), '1') + " 0 " + num(h) + " 2\n";
    const std::string np = kindName("n"), ns = kindName("n"), nc = kindName("n"), h1 = kindName("h"), h2 = kindName("h"),
                      h3 = kindName("h");
    kindLocals_.push_back(np + ", " + ns + ", " + nc + " : NM");
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + np + " == " + p + " ^ $O " + ns + " == " + s + " ^ $O " + nc + " == " + c +
             " ^ $OLB = NEXT;");
        line("LB = " + kindLabel() + " => || [ " + np + "(%Chn/ " + h1 + "(" + nc + ", *) | out(" + nc + ", *); %Chn/ " + h2 +
             "(" + ns + ", *) | sig(" + ns + ", *)); " + ns + "(%Chn/ " + h2 + "(*, " + np + ") | inq(*, " + np + "); %Chn/ " +
             h3 + "(" + nc + ", *) | out(" + nc + ", *)); " + nc + "(%Chn/ " + h1 + "(*, " + np + ") | inq(*, " + np +
             "); %Chn/ " + h3 + "(*, " + ns + ") | go(*, " + ns + ")) ];");
        act([printed](Machine& m) { m.out += printed; });
    });
}

namespace {

// A basic part of a small value sent over a channel, and what Writeln
// writes of it in round J as its place E sets it.
struct Part {
    Kind kind;
    std::string shown(int j, int e) const
    {
        if (kind == Kind::Int)
            return num(j * 10 + e + 1);
        if (kind == Kind::Float)
            return num(j * 2 + e) + ".5";
        return (j + e) % 2 == 0 ? "1" : "0";
    }
    const char* word() const { return kind == Kind::Int ? "Int" : kind == Kind::Float ? "Float" : "Bool"; }
};

}  // namespace

// Arrays and records of Ints, Floats and truth values, from one byte to a
// few words (8 bytes more often than any other size), each sent a few times
// with other contents over a channel of its own; the receiver prints every
// part of each value it takes.
void Generator::channelSizesKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("channel-sizes");
    struct Channel {
        std::string type, declared;
        bool array;
        std::vector<Part> parts;
        std::vector<std::string> fields;
    };
    std::vector<Channel> channels;
    static const Kind basics[] = {Kind::Int, Kind::Float, Kind::Bool};
    for (int n = 1 + r.below(3); n > 0; --n) {
        Channel ch;
        ch.type = kindName("T");
        const int form = r.below(6);
        ch.array = form < 3;
        if (form == 0) {
            // Eight bytes: two Ints or Floats, or a record of two words, or eight truth values.
            const int eight = r.below(4);
            ch.parts = eight == 0   ? std::vector<Part>{{Kind::Int}, {Kind::Int}}
                       : eight == 1 ? std::vector<Part>{{Kind::Float}, {Kind::Float}}
                       : eight == 2 ? std::vector<Part>(8, Part{Kind::Bool})
                                    : std::vector<Part>{{Kind::Int}, {Kind::Float}};
            ch.array = eight != 3;
        } else if (ch.array) {
            const Kind k = basics[r.below(3)];
            const int most = k == Kind::Bool ? 9 : 4;
            ch.parts.assign(static_cast<std::size_t>(1 + r.below(most)), Part{k});
        } else {
            for (int f = 1 + r.below(4); f > 0; --f)
                ch.parts.push_back({basics[r.below(3)]});
        }
        if (ch.array) {
            ch.declared = ch.type + " = Array(" + ch.parts[0].word() + "; " + num(static_cast<long>(ch.parts.size())) + ")";
        } else {
            ch.declared = ch.type + " = Record(";
            for (std::size_t f = 0; f < ch.parts.size(); ++f) {
                ch.fields.push_back(kindName("f"));
                ch.declared += (f ? "; " : "") + ch.fields.back() + " : " + ch.parts[f].word();
            }
            ch.declared += ")";
        }
        kindTypes_.push_back(ch.declared);
        channels.push_back(ch);
    }
    // A pair of processes for each, started one pair after another: a
    // process has one channel each way to another at most.
    const int rounds = 2 + r.below(4);
    std::vector<std::string> processes, starts;
    std::string printed;
    for (const Channel& ch : channels) {
        const std::string p = kindName("w"), c = kindName("w"), pj = kindName("v"), cj = kindName("v"), v = kindName("v"),
                          w = kindName("v"), np = kindName("n"), nc = kindName("n"), h = kindName("h");
        auto part = [&](const std::string& x, std::size_t e) {
            return ch.array ? x + "[" + num(static_cast<long>(e)) + "]" : x + "." + ch.fields[e];
        };
        // Each round's values from the round's number, as Part::shown tells them.
        std::string each;
        std::vector<std::string> items = {"\"size \""};
        for (std::size_t e = 0; e < ch.parts.size(); ++e) {
            const Part& pt = ch.parts[e];
            const std::string x = num(static_cast<long>(e));
            const std::string value = pt.kind == Kind::Int     ? pj + " * 10 + " + num(static_cast<long>(e) + 1)
                                      : pt.kind == Kind::Float ? pj + " * 2 + " + x + " + 0.5"
                                                               : "(" + pj + " + " + x + ") mod 2 = 0";
            each += "$O " + part(v, e) + " = " + value + " ^ ";
            if (e)
                items.push_back("\" \"");
            items.push_back(part(w, e));
        }
        const std::string phead = kindLabel(), chead = kindLabel();
        processes.push_back("\t\t" + p + "(%Chn/ out(*, k : NM) : " + ch.type + ") == [\n\t\t\t%Loc [ " + pj + " : Int; " + v +
                            " : " + ch.type + " ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + pj +
                            " = 0 ^ $OLB = NEXT;\n\t\t\t\t* [ LB = " + phead + " ^ " + pj + " < " + num(rounds) +
                            " => ( $OLB = " + phead + " | $OLB = EXIT )\n\t\t\t\t\tLB = " + kindLabel() + " => " + each +
                            "$OLB = NEXT;\n\t\t\t\t\tLB = " + kindLabel() + " => $O out ! " + v + " ^ $O " + pj + " = " + pj +
                            " + 1 ^ $OLB = " + phead + " ];\n\t\t\t\tLB = " + kindLabel() + " => $OLB = STOP\n\t\t\t] ]\n");
        processes.push_back("\t\t" + c + "(%Chn/ inq(k : NM, *) : " + ch.type + ") == [\n\t\t\t%Loc [ " + cj + " : Int; " + w +
                            " : " + ch.type + " ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + cj +
                            " = 0 ^ $OLB = NEXT;\n\t\t\t\t* [ LB = " + chead + " ^ " + cj + " < " + num(rounds) +
                            " => ( $OLB = " + chead + " | $OLB = EXIT )\n\t\t\t\t\tLB = " + kindLabel() + " => $O inq ? " + w +
                            " ^ $OLB = NEXT;\n\t\t\t\t\t" + writelnOf(kindLabel(), items) + "\n\t\t\t\t\tLB = " + kindLabel() +
                            " => $O " + cj + " = " + cj + " + 1 ^ $OLB = " + chead + " ];\n\t\t\t\tLB = " + kindLabel() +
                            " => $OLB = STOP\n\t\t\t] ]\n");
        kindLocals_.push_back(np + ", " + nc + " : NM");
        starts.push_back("$O " + np + " == " + p + " ^ $O " + nc + " == " + c + " ^ $OLB = NEXT;");
        starts.push_back("|| [ " + np + "(%Chn/ " + h + "(" + nc + ", *) | out(" + nc + ", *)); " + nc + "(%Chn/ " + h +
                         "(*, " + np + ") | inq(*, " + np + ")) ];");
        for (int j = 0; j < rounds; ++j) {
            printed += "size ";
            for (std::size_t e = 0; e < ch.parts.size(); ++e)
                printed += (e ? " " : "") + ch.parts[e].shown(j, static_cast<int>(e));
            printed += "\n";
        }
    }
    kindProcesses_.insert(kindProcesses_.end(), processes.begin(), processes.end());
    kindMain_.push_back([=] {
        for (const std::string& s : starts)
            line("LB = " + kindLabel() + " => " + s);
        act([printed](Machine& m) { m.out += printed; });
    });
}

// Two senders and two receivers started side by side, the first pair's
// controls X_Y and Z, the second's X and Y_Z: joined, the names of both
// channels read X_Y_Z, and the translation must keep them apart. Each
// receiver adds what it got to a String of the main body, which prints both.
void Generator::channelNamesKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("channel-names");
    const std::string sender = kindName("w"), receiver = kindName("w");
    const std::string base = kindName("a"), sent = kindName("a"), wanted = kindName("a"), into = kindName("a");
    {
        const std::string i = kindName("v"), head = kindLabel();
        kindProcesses_.push_back("\t\t" + sender + "(%Inp/ " + base + " : Int; %Inp/ " + sent + " : Int; %Chn/ out(*, k : NM) : Int) == [\n" +
                                 "\t\t\t%Loc [ " + i + " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " + i +
                                 " = 0 ^ $OLB = NEXT;\n\t\t\t\t* [ LB = " + head + " ^ " + i + " < " + sent + " => ( $OLB = " + head +
                                 " | $OLB = EXIT )\n\t\t\t\t\tLB = " + kindLabel() + " => $O out ! " + base + " + " + i + " ^ $O " + i +
                                 " = " + i + " + 1 ^ $OLB = " + head + " ];\n\t\t\t\tLB = " + kindLabel() +
                                 " => $OLB = STOP\n\t\t\t] ]\n");
    }
    {
        const std::string i = kindName("v"), v = kindName("v"), head = kindLabel();
        kindProcesses_.push_back("\t\t" + receiver + "(%Inp/ " + wanted + " : Int; %Iop/ " + into + " : String; %Chn/ inq(k : NM, *) : Int) == [\n" +
                                 "\t\t\t%Loc [ " + i + ", " + v + " : Int ]\n\t\t\t%Stm [\n\t\t\t\tLB = " + kindLabel() + " => $O " +
                                 i + " = 0 ^ $OLB = NEXT;\n\t\t\t\t* [ LB = " + head + " ^ " + i + " < " + wanted + " => ( $OLB = " +
                                 head + " | $OLB = EXIT )\n\t\t\t\t\tLB = " + kindLabel() + " => $O inq ? " + v + " ^ $O " + i +
                                 " = " + i + " + 1 ^ $OLB = NEXT;\n\t\t\t\t\tLB = " + kindLabel() + " => $O " + into + " = " + into +
                                 " + " + v + " + \" \" ^ $OLB = " + head + " ];\n\t\t\t\tLB = " + kindLabel() +
                                 " => $OLB = STOP\n\t\t\t] ]\n");
    }
    const std::string x = kindName("n"), y = kindName("n"), z = kindName("n");
    // The senders' controls and their receivers': X_Y sends to Z, X to Y_Z.
    const std::vector<std::pair<std::string, std::string>> pairs = {{x + "_" + y, z}, {x, y + "_" + z}};
    std::vector<std::string> got, starts;
    std::string printed = "names ", bind;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const std::string& from = pairs[p].first;
        const std::string& to = pairs[p].second;
        const std::string h = kindName("h"), g = kindName("v");
        const int first = 10 * static_cast<int>(p + 1) + r.below(10), count = 1 + r.below(4);
        got.push_back(g);
        kindLocals_.push_back(from + ", " + to + " : NM; " + g + " : String");
        bind += "$O " + from + " == " + sender + " ^ $O " + to + " == " + receiver + " ^ $O " + g + " = \"\" ^ ";
        starts.push_back(from + "(%Inp/ " + num(first) + " | " + base + "; %Inp/ " + num(count) + " | " + sent + "; %Chn/ " + h +
                         "(" + to + ", *) | out(" + to + ", *))");
        starts.push_back(to + "(%Inp/ " + num(count) + " | " + wanted + "; %Iop/ " + g + " | " + into + "; %Chn/ " + h + "(*, " +
                         from + ") | inq(*, " + from + "))");
        printed += p ? "| " : "";
        for (int i = 0; i < count; ++i)
            printed += num(first + i) + " ";
    }
    for (std::size_t i = starts.size(); i > 1; --i)
        std::swap(starts[i - 1], starts[static_cast<std::size_t>(r.below(static_cast<int>(i)))]);
    std::string all;
    for (const std::string& st : starts)
        all += (all.empty() ? "" : "; ") + st;
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => " + bind + "$OLB = NEXT;");
        line("LB = " + kindLabel() + " => || [ " + all + " ];");
        line(writelnOf(kindLabel(), {"\"names \"", got[0], "\"| \"", got[1]}));
        act([printed](Machine& m) { m.out += printed + "\n"; });
    });
}

}  // namespace quvgen
