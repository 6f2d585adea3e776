// What a unit computes brought to what it prints: at the end of each unit
// the values it keeps are printed (or, where it may not print, added to an
// Int %Iop/ parameter its caller prints), and now and then after a statement
// a copy or a comparison is printed whose result a plausible fault of the
// translation or the library changes: a whole copy and every part of both
// sides, records, unions and arrays compared, Strings whose order by bytes
// and by length differ, Floats of one whole part, the ends of the Int range
// joined to Strings.
//
// A value printed at the end of a unit is known when the program runs as
// written but may be unknown on some run (a loop counter of a statement in a
// branch not taken): which are printed is fixed after the program is
// written, by a run of the model that finds those known each time (settle).
#include "generator.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quvgen {

// What the end of a unit prints (a Writeln), or adds to the Int %Iop/
// parameter TARGET; its text stands in the program as a placeholder until
// settle() knows which items are known.
struct Generator::Final {
    int id = 0;
    std::string keyword;  // Writeln as spelled; empty for the sum
    Place target;
    std::vector<Expr> items;
    std::vector<char> usable;
};

namespace {

const char kPlaceholder = '\5';

bool holdsPointer(const TypeRef& t)
{
    switch (t->kind) {
    case Kind::Pointer: return true;
    case Kind::Record:
    case Kind::Union:
        for (const Field& f : t->fields)
            if (holdsPointer(f.type))
                return true;
        return false;
    case Kind::Array: return holdsPointer(t->element);
    default: return false;
    }
}

// The parts of P that Writeln prints: a record's fields, a union's first
// field (the one it is written through), every element of an array.
void printable(const Place& p, std::vector<Place>& out)
{
    const TypeRef& t = p.type;
    switch (t->kind) {
    case Kind::Int:
    case Kind::Float:
    case Kind::String:
    case Kind::Bool:
    case Kind::Logic: out.push_back(p); return;
    case Kind::Record:
        for (std::size_t i = 0; i < t->fields.size(); ++i)
            printable(fieldOf(p, i), out);
        return;
    case Kind::Union: printable(fieldOf(p, 0), out); return;
    case Kind::Array: {
        std::vector<int> index(t->dims.size(), 0);
        for (;;) {
            printable(elementOf(p, index), out);
            std::size_t d = index.size();
            while (d > 0 && ++index[d - 1] == t->dims[d - 1])
                index[--d] = 0;
            if (d == 0)
                return;
        }
    }
    default: return;
    }
}

Value unknownBool()
{
    Value v = boolValue(false);
    v.known = false;
    return v;
}

// Whether A and B of type T are equal as the translation compares them: a
// record field by field up to the first that differs, an array element by
// element, a union by both its fields, which share the bytes of the Int one
// is written through (a Float of those bytes that is not a number is
// unequal to itself).
Value sameValue(const TypeRef& t, const Value& a, const Value& b)
{
    switch (t->kind) {
    case Kind::Record:
    case Kind::Array: {
        const bool record = t->kind == Kind::Record;
        for (std::size_t i = 0; i < a.items.size(); ++i) {
            const Value part = sameValue(record ? t->fields[i].type : t->element, a.items[i], b.items[i]);
            if (!part.known || !part.b)
                return part;
        }
        return boolValue(true);
    }
    case Kind::Union: {
        const Value& x = a.items.at(0);
        const Value& y = b.items.at(0);
        if (!x.known || !y.known)
            return unknownBool();
        float f = 0;
        std::memcpy(&f, &x.i, sizeof f);
        return boolValue(x.i == y.i && !std::isnan(f));
    }
    default:
        if (!a.known || !b.known)
            return unknownBool();
        switch (t->kind) {
        case Kind::Int: return boolValue(a.i == b.i);
        case Kind::Float: return boolValue(a.f == b.f);
        case Kind::String: return boolValue(a.s == b.s);
        default: return boolValue(a.b == b.b);
        }
    }
}

// A = B, or A /= B, of two records, unions or arrays of one type.
Expr equality(const Place& a, const Place& b, bool equal)
{
    const TypeRef t = a.type;
    const auto x = a.at, y = b.at;
    return {a.text + (equal ? " = " : " /= ") + b.text, kRelation, Kind::Bool, [t, x, y, equal](Machine& m) {
                Value v = sameValue(t, *x(m), *y(m));
                if (v.known && !equal)
                    v.b = !v.b;
                return v;
            }};
}

// What Writeln takes for P: a Logic through its comparison with TT.
Expr printed(const Place& p)
{
    if (p.type->kind != Kind::Logic)
        return read(p);
    Value t = boolValue(true);
    t.kind = Kind::Logic;
    return binary(read(p), "=", constant(Kind::Logic, "TT", t));
}

Expr text(const std::string& s)
{
    std::string quoted = "\"";
    for (char c : s)
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return constant(Kind::String, quoted + "\"", stringValue(s));
}

}  // namespace

void Generator::withOwnDraws(const std::function<void()>& write)
{
    if (ownDraws_) {
        write();
        return;
    }
    std::swap(rng_, extra_);
    ownDraws_ = true;
    try {
        write();
    } catch (...) {
        std::swap(rng_, extra_);
        ownDraws_ = false;
        throw;
    }
    std::swap(rng_, extra_);
    ownDraws_ = false;
}

std::string Generator::showAll(const std::string& at, bool alg)
{
    std::string here = at;
    withOwnDraws([&] {
        std::vector<Place> leaves;
        std::set<std::string> seen;
        auto add = [&](const Var& v) {
            if (v.readable && seen.insert(v.name).second)
                printable(variable(v.name, v.type), leaves);
        };
        for (const Var& v : scope_)
            add(v);
        for (const Var& v : counters_)
            add(v);
        if (shared_)
            for (const Var& g : globals_)
                if (g.shared && visible(g) && !redeclared_.count(g.name))
                    add(g);
        std::vector<std::shared_ptr<Final>> made;
        if (print_) {
            // A few lines of a few values each, blanks between them.
            const std::size_t most = 48, perLine = 12;
            for (std::size_t i = 0; i < leaves.size() && i < most; i += perLine) {
                auto f = std::make_shared<Final>();
                f->keyword = keyword(rng_, "Writeln");
                for (std::size_t k = i; k < leaves.size() && k < i + perLine && k < most; ++k)
                    f->items.push_back(printed(leaves[k]));
                made.push_back(f);
            }
        } else {
            // The values added to an %Iop/ parameter, which the caller
            // prints: the texts of all to a String of a process, the Int
            // ones (truth values as 1 or 2) to an Int.
            std::vector<const Var*> sums;
            for (const auto& param : unitParams_)
                if (isOwn(param.second))
                    sums = {&param.second};
            if (sums.empty())
                for (const auto& param : unitParams_)
                    if (param.first && param.second.writable && param.second.readable &&
                        param.second.type->kind == Kind::Int)
                        sums.push_back(&param.second);
            if (sums.empty())
                return;
            const Var& sum = *rng_.pick(sums);
            auto f = std::make_shared<Final>();
            f->target = variable(sum.name, sum.type);
            if (sum.type->kind == Kind::String) {
                for (const Place& p : leaves)
                    if (p.text != sum.name && f->items.size() < 24)
                        f->items.push_back(printed(p));
            } else
            for (const Place& p : leaves)
                if (p.text != sum.name && f->items.size() < 16) {
                    if (p.type->kind == Kind::Int)
                        f->items.push_back(read(p));
                    else if (p.type->kind == Kind::Bool || p.type->kind == Kind::Logic)
                        // A truth value as 1 or 2: bracketed, so that the sum goes on after it.
                        f->items.push_back(bracketed(choice(keyword(rng_, "If"), printed(p), keyword(rng_, "Then"),
                                                            intLiteral(1), keyword(rng_, "Else"), intLiteral(2))));
                }
            if (f->items.empty())
                return;
            made.push_back(f);
        }
        for (const auto& f : made)
            addFinal(f, here, alg);
    });
    return here;
}

void Generator::addFinal(const std::shared_ptr<Final>& f, std::string& here, bool alg)
{
    f->id = static_cast<int>(finals_.size()) + 1;
    f->usable.assign(f->items.size(), 1);
    finals_.push_back(f);
    const std::string placeholder = std::string(1, kPlaceholder) + std::to_string(f->id) + kPlaceholder;
    const std::string after = label();
    if (f->keyword.empty())
        line("LB = " + here + " => $O " + f->target.text + " = " + placeholder + " ^ $OLB = " +
             (alg ? after : std::string("NEXT")) + ";");
    else
        line("LB = " + here + " => " + placeholder + ";");
    here = after;
    act([f](Machine& m) {
        m.step();
        std::vector<Value> values;
        for (std::size_t i = 0; i < f->items.size(); ++i) {
            if (!m.probing && !f->usable[i]) {
                values.emplace_back();
                continue;
            }
            try {
                values.push_back(f->items[i].eval(m));
            } catch (const Unpredictable&) {
                // A truth value summed that is not known.
                if (!m.probing)
                    throw;
                values.emplace_back();
            }
            if (m.probing && !values.back().known)
                f->usable[i] = 0;
        }
        if (!f->keyword.empty()) {
            if (m.probing)
                return;
            std::string out;
            bool first = true;
            for (std::size_t i = 0; i < values.size(); ++i)
                if (f->usable[i]) {
                    out += (first ? "" : " ") + shown(values[i]);
                    first = false;
                }
            m.out += out + "\n";
            return;
        }
        Value* target = f->target.at(m);
        Value sum = *target;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (f->usable[i] && (values[i].known || !m.probing)) {
                if (!sum.known || !values[i].known) {
                    sum.known = false;
                    continue;
                }
                if (sum.kind == Kind::String)
                    sum.s += shown(values[i]);
                else
                    sum.i = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum.i) +
                                                      static_cast<std::uint32_t>(values[i].i));
            }
        store(*target, sum);
    });
}

std::string Generator::finalText(const Final& f) const
{
    std::string items;
    for (std::size_t i = 0; i < f.items.size(); ++i)
        if (f.usable[i]) {
            if (f.keyword.empty())
                items += " + " + (f.items[i].prec > kAdditive ? f.items[i].text : "(" + f.items[i].text + ")");
            else
                items += (items.empty() ? "" : ", \" \", ") + f.items[i].text;
        }
    if (f.keyword.empty())
        return f.target.text + items;
    return f.keyword + "(" + (items.empty() ? "\"\"" : items) + ")";
}

void Generator::settle(const std::set<int>& without)
{
    for (const auto& f : finals_)
        f->usable.assign(f->items.size(), 1);
    if (finals_.empty())
        return;
    try {
        modelRun(without, true);
    } catch (const Unpredictable&) {
        // The run that prints finds the same.
    }
}

std::string Generator::settled(const std::string& text) const
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kPlaceholder) {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(kPlaceholder, i + 1);
        const int id = std::stoi(text.substr(i + 1, end - i - 1));
        out += finalText(*finals_.at(static_cast<std::size_t>(id - 1)));
        i = end;
    }
    return out;
}

void Generator::trace(const std::vector<Place>& written, std::size_t most, const std::string& first)
{
    if (!print_ || written.empty())
        return;
    withOwnDraws([&] {
        std::vector<Expr> items;
        std::set<std::string> seen;
        for (const Place& p : written)
            if (p.type->basic() && items.size() < most && seen.insert(p.text).second)
                items.push_back(printed(p));
        std::string at = first.empty() ? label() : first;
        for (std::size_t i = 0; i < items.size(); i += 8) {
            auto f = std::make_shared<Final>();
            f->keyword = keyword(rng_, "Writeln");
            for (std::size_t k = i; k < items.size() && k < i + 8; ++k)
                f->items.push_back(items[k]);
            addFinal(f, at, false);
        }
    });
}

void Generator::callEach()
{
    withOwnDraws([&] {
        for (const ProcedureRef& p : callable())
            if (!p->fromMain)
                if (const auto call = procedureCall(p))
                    droppable([&] {
                        line("LB = " + label() + " => " + call->first + ";");
                        act(call->second);
                    });
    });
}

void Generator::printCondition(const Expr& c)
{
    if (!print_)
        return;
    withOwnDraws([&] {
        if (rng_.chance(40))
            writeln(label(), {c});
    });
}

void Generator::checkStatement()
{
    if (!print_)
        return;
    withOwnDraws([&] {
        if (!rng_.chance(25))
            return;
        const std::string lb = label();
        const int kind = rng_.below(6);
        droppable([&] {
            if (kind <= 1 && copyCheck(lb, kind == 0))
                return;
            orderCheck(lb, kind);
        });
    });
}

// A record, union or array copied whole and every part of both sides
// printed, then one part of the copy changed and the two compared; or two
// of them compared as they are. False when no two of one type are in reach.
bool Generator::copyCheck(const std::string& lb, bool copy)
{
    std::vector<std::pair<const Var*, const Var*>> pairs;
    for (const std::vector<Var>* as : {&globals_, &scope_})
        for (const Var& a : *as)
            if (a.readable && (a.writable || !copy) && !a.type->basic() && !holdsPointer(a.type) &&
                (as == &scope_ || (visible(a) && !redeclared_.count(a.name))))
                for (const std::vector<Var>* bs : {&globals_, &scope_})
                    for (const Var& b : *bs)
                        if (b.type == a.type && b.name != a.name && b.readable &&
                            (bs == &scope_ || (visible(b) && !redeclared_.count(b.name))))
                            pairs.push_back({&a, &b});
    // Two arrays passed by value both arrive as pointers, which the
    // translation compares by their addresses: such a pair is not drawn.
    auto byValueArray = [&](const Var* v) {
        for (const auto& param : unitParams_)
            if (!param.first && param.second.name == v->name)
                return v->type->kind == Kind::Array;
        return false;
    };
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const auto& p) { return byValueArray(p.first) && byValueArray(p.second); }),
                pairs.end());
    if (pairs.empty())
        return false;
    const auto& pr = rng_.pick(pairs);
    const Place a = variable(pr.first->name, pr.first->type), b = variable(pr.second->name, pr.second->type);
    std::string at = lb;
    if (copy) {
        line("LB = " + at + " => $O " + a.text + " = " + b.text + " ^ $OLB = NEXT;");
        act(elementAction({Eq{"", 0, "", nullptr, a, read(b)}}));
        std::vector<Place> parts;
        printable(a, parts);
        printable(b, parts);
        for (std::size_t i = 0; i < parts.size() && i < 24; i += 8) {
            std::vector<Expr> items;
            for (std::size_t k = i; k < parts.size() && k < i + 8; ++k) {
                if (!items.empty())
                    items.push_back(text(" "));
                items.push_back(printed(parts[k]));
            }
            writeln(label(), items);
        }
        std::vector<Place> own;
        printable(a, own);
        if (!own.empty() && rng_.chance(70)) {
            // The last part, where a comparison that stops one short goes wrong, or another.
            const Place part = rng_.chance(60) ? own.back() : rng_.pick(own);
            const Expr value = expr(part.type->kind, 1);
            line("LB = " + label() + " => $O " + part.text + " = " + value.text + " ^ $OLB = NEXT;");
            act(elementAction({Eq{"", 0, "", nullptr, part, value}}));
        }
        at = label();
    }
    writeln(at, {equality(a, b, true), text(" "), equality(a, b, false)});
    return true;
}

// Comparisons by all six operators: of Strings whose order by bytes and by
// length differ, of Floats of one whole part, of the ends of the Int range
// (joined to Strings, too).
void Generator::orderCheck(const std::string& lb, int kind)
{
    static const std::vector<std::string> ops = {"<", "=<", ">", ">=", "=", "/="};
    auto allSix = [&](const Expr& x, const Expr& y) {
        std::vector<Expr> items;
        for (const std::string& op : ops)
            items.push_back(binary(x, op, y));
        return items;
    };
    std::string at = lb;
    // Now and then the left side is a variable set just before.
    auto through = [&](Kind k, Expr value) {
        const std::vector<Place> targets = designatorsOf(k, true);
        if (targets.empty() || !rng_.chance(50))
            return value;
        const Place t = rng_.pick(targets);
        line("LB = " + at + " => $O " + t.text + " = " + value.text + " ^ $OLB = NEXT;");
        act(elementAction({Eq{"", 0, "", nullptr, t, value}}));
        at = label();
        return read(t);
    };
    if (kind == 2) {
        static const std::vector<std::pair<std::string, std::string>> pairs = {
            {"b", "aa"}, {"aa", "b"}, {"ab", "b"}, {"b", "ab"}, {"Z", "a"}, {"", "a"},
            {"abc", "abd"}, {"ba", "a"}, {"a", "a"}, {"a b", "a"}, {"B", "AB"}};
        const auto& p = rng_.pick(pairs);
        const Expr x = through(Kind::String, text(p.first));
        writeln(at, allSix(x, text(p.second)));
        return;
    }
    if (kind == 4) {
        // The greatest Int with leading zeros now and then, the least as its literal.
        const bool greatest = rng_.chance(50);
        Expr end = greatest ? constant(Kind::Int, intText(2147483647), intValue(2147483647))
                            : constant(Kind::Int, "-2147483648", intValue(-2147483647 - 1));
        if (!greatest)
            end.prec = kUnary;
        // Never through a variable: the arithmetic a later statement does on
        // it could overflow, which the C++ of the translation leaves undefined.
        const Expr x = end;
        const Expr near = greatest ? constant(Kind::Int, "2147483646", intValue(2147483646))
                                   : constant(Kind::Int, "-2147483647", intValue(-2147483647));
        std::vector<Expr> items = allSix(x, near);
        items.push_back(text(" "));
        items.push_back(binary(text(greatest ? "max " : "min "), "+", bracketed(x)));
        const std::vector<Place> strings = designatorsOf(Kind::String, true);
        if (!strings.empty()) {
            const Place s = rng_.pick(strings);
            const Expr joined = binary(text("="), "+", bracketed(x));
            line("LB = " + at + " => $O " + s.text + " = " + joined.text + " ^ $OLB = NEXT;");
            act(elementAction({Eq{"", 0, "", nullptr, s, joined}}));
            at = label();
            items.push_back(text(" "));
            items.push_back(read(s));
        }
        writeln(at, items);
        return;
    }
    // Floats of one whole part, now and then negated.
    static const std::vector<std::pair<std::string, std::string>> pairs = {
        {"1.25", "1.5"}, {"1.5", "1.25"}, {"2.5", "2.75"}, {"0.5", "0.25"}, {"3.0", "3.5"},
        {"1.25", "1.25"}, {"7.125", "7.0"}, {"0.75", "0.5"}};
    const auto& p = rng_.pick(pairs);
    Expr x = constant(Kind::Float, p.first, floatValue(floatLiteral(p.first)));
    Expr y = constant(Kind::Float, p.second, floatValue(floatLiteral(p.second)));
    if (rng_.chance(30)) {
        x = negated(x);
        y = negated(y);
    }
    x = through(Kind::Float, x);
    writeln(at, allSix(x, y));
}

}  // namespace quvgen
