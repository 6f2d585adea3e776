// Expressions and designators: literals, variables, their fields and
// elements, arithmetic, comparisons and conditions, each with its value.
#include "generator.hpp"

namespace quvgen {

// An Int literal's text: now and then with leading zeros, which keep its
// decimal value ("010" is ten, "09" nine).
std::string Generator::intText(int v)
{
    // For example, 7 may come out as "7", "07" or "007".
    const std::string digits = std::to_string(v);
    if (rng_.chance(2))
        return (rng_.chance(30) ? "00" : "0") + digits;
    return digits;
}

Expr Generator::literal(Kind k)
{
    switch (k) {
    case Kind::Int: return intLiteral(rng_.below(50));
    case Kind::Float: {
        // The fraction is written without padding, so draws of 3 and 7 give "3.7", not "3.07"; the
        // value is read back from the text by floatLiteral, so text and value agree.
        const std::string text = std::to_string(rng_.below(20)) + "." + std::to_string(rng_.below(100));
        return constant(Kind::Float, text, floatValue(floatLiteral(text)));
    }
    case Kind::String: {
        // oddLiteral_ is cleared here, so after one such literal every String literal comes from
        // the table.
        if (oddLiteral_) {
            // Once in a program: a literal the lexer takes that C++ does not
            // take as it stands (several u in an escape, a line break in it).
            oddLiteral_ = false;
            return rng_.chance(50) ? constant(Kind::String, "\"\\uuuu0041\"", stringValue("A"))
                                   : constant(Kind::String, "\"two\nlines\"", stringValue("two\nlines"));
        }
        // Each text with the value C++ gives it.
        static const std::vector<std::pair<std::string, std::string>> texts = {
            {"\"\"", ""},           {"\"a\"", "a"},     {"\"text\"", "text"},  {"\"tab\\tx\"", "tab\tx"},
            {"\"q\\\"q\"", "q\"q"}, {"\"\\101\"", "A"}, {"\"\\u0042\"", "B"}, {"\" \"", " "}};
        const auto& t = rng_.pick(texts);
        return constant(Kind::String, t.first, stringValue(t.second));
    }
    case Kind::Bool: {
        static const std::vector<std::string> texts = {"$T", "$F", "$t", "$f"};
        const std::string& t = rng_.pick(texts);
        return constant(Kind::Bool, t, boolValue(t == "$T" || t == "$t"));
    }
    case Kind::Logic: {
        static const std::vector<std::string> texts = {"TT", "FF", "tt", "ff"};
        const std::string& t = rng_.pick(texts);
        // A Logic literal reuses the Bool value with its kind changed to Logic.
        Value v = boolValue(t == "TT" || t == "tt");
        v.kind = Kind::Logic;
        return constant(Kind::Logic, t, v);
    }
    default: break;
    }
    // Any other kind gets Int 0.
    return intLiteral(0);
}

// The designators of kind WANT within P: the variable itself, its fields, its
// elements at indexes in range.
void Generator::designators(const Place& p, Kind want, int level, std::vector<Place>& found)
{
    const TypeRef& t = p.type;
    if (t->kind == want && t->basic()) {
        found.push_back(p);
        return;
    }
    // The search into fields stops past level 2, so nesting deeper than three levels is not
    // searched.
    if (level > 2)
        return;
    if (t->kind == Kind::Record || t->kind == Kind::Union) {
        // A union is read through the field it was last written by: only the first.
        const std::size_t n = t->kind == Kind::Union ? 1 : t->fields.size();
        for (std::size_t i = 0; i < n; ++i)
            designators(fieldOf(p, i), want, level + 1, found);
    } else if (t->kind == Kind::Array && t->element->kind == want) {
        // An array gives one element at an index drawn within each dimension's bound, so every
        // call takes draws; pointers give nothing.
        std::vector<int> index;
        for (int n : t->dims)
            index.push_back(rng_.below(n));
        found.push_back(elementOf(p, index));
    }
}

std::vector<Place> Generator::designatorsOf(Kind want, bool writable)
{
    std::vector<Place> found;
    for (const std::vector<Var>* vars : {&globals_, &scope_})
        for (const Var& v : *vars) {
            // Scope variables are always considered and globals only when visible; unreadable ones
            // are never considered, and with writable set only writable ones are.
            if ((writable && !v.writable) || !v.readable || (vars == &globals_ && !visible(v)))
                continue;
            designators(variable(v.name, v.type), want, 0, found);
        }
    // Counters are offered for reading only, never as targets.
    if (!writable)
        for (const Var& v : counters_)
            if (v.type->kind == want)
                found.push_back(variable(v.name, v.type));
    return found;
}

Expr Generator::expr(Kind k, int level)
{
    // names is gathered first, and its array indexes take draws, even when a literal is chosen.
    const std::vector<Place> names = designatorsOf(k, false);
    // Past level 2, r comes from below(4), so only a literal or a read is possible; this ends the
    // recursion, since every operand goes at least one level deeper.
    const int r = rng_.below(level > 2 ? 4 : 10);
    if (r < 2 || (r < 4 && names.empty()))
        return literal(k);
    if (r < 4)
        return read(rng_.pick(names));
    // Keywords, condition and branches are drawn in the order of the text; the else branch is
    // bracketed.
    auto ifThenElse = [&] {
        const std::string i = keyword(rng_, "If");
        const Expr c = condition(level + 1);
        const std::string t = keyword(rng_, "Then");
        const Expr a = expr(k, level + 1);
        const std::string e = keyword(rng_, "Else");
        return choice(i, c, t, a, e, bracketed(expr(k, level + 1)));
    };
    // Operands are drawn left to right.
    auto two = [&](const std::string& op) {
        const Expr a = expr(k, level + 1);
        return binary(a, op, expr(k, level + 1));
    };
    auto times = [&](bool byLiteral) {
        const Expr a = expr(k, level + 1);
        return binary(a, "*", byLiteral ? literal(k) : intLiteral(rng_.below(5)));
    };
    switch (k) {
    case Kind::Int:
        switch (r) {
        case 4: return two("+");
        case 5: return two("-");
        case 6: return times(false);
        case 7: {
            const Expr a = bracketed(expr(k, level + 1));
            const std::string mod = keyword(rng_, "mod");
            // The divisor is 1 plus a draw, so a draw of 0 still gives mod 1.
            return binary(a, mod, intLiteral(1 + rng_.below(7)));
        }
        case 8: return ifThenElse();
        default: {
            // The dividend is negated, and the divisor is again 1 plus a draw.
            const Expr a = negated(expr(k, level + 1));
            return binary(a, "/", intLiteral(1 + rng_.below(4)));
        }
        }
    case Kind::Float:
        switch (r) {
        case 4:
        case 5: return two("+");
        case 6: return times(true);
        case 7: {
            const Expr a = bracketed(expr(k, level + 1));
            return binary(a, "-", expr(k, level + 1));
        }
        case 8: return ifThenElse();
        default:
            // With mixed_ set, case 9 multiplies an Int expression by a Float literal; otherwise
            // it is a negation.
            if (mixed_) {
                const Expr a = expr(Kind::Int, level + 1);
                return binary(a, "*", literal(k));
            }
            return negated(expr(k, level + 1));
        }
    case Kind::String:
        // Values of r below 4 were handled above: 4 to 6 join two Strings, 7 and 8 join a String
        // with another kind, and 9 is a choice.
        if (r == 9)
            return ifThenElse();
        if (r >= 7) {
            // A String joined with the text of a number or a truth value.
            static const std::vector<Kind> others = {Kind::Int, Kind::Float, Kind::Bool, Kind::Logic};
            const Expr a = expr(k, level + 1);
            return binary(a, "+", expr(rng_.pick(others), level + 1));
        }
        return two("+");
    case Kind::Bool:
        // A Bool expression is always a condition, one level deeper.
        return condition(level + 1);
    default: return literal(k);
    }
}

Expr Generator::condition(int level)
{
    static const std::vector<std::string> ops = {"<", "=<", ">", ">=", "=", "/="};
    auto compare = [&](Kind a, Kind b, int at) {
        const Expr x = expr(a, at);
        const std::string& op = rng_.pick(ops);
        return bracketed(binary(x, op, expr(b, at)));
    };
    // Past level 2 only cases 0 to 2 occur: comparisons whose operands are literals or reads, or a
    // Bool read, so conditions end too.
    switch (rng_.below(level > 2 ? 3 : 8)) {
    case 6:
        // With mixed_ set, case 6 compares an Int with a Float; otherwise it compares two Strings.
        if (mixed_)
            return compare(Kind::Int, Kind::Float, level + 1);
        return compare(Kind::String, Kind::String, level + 1);
    case 7: {
        // Two Bools are compared for equality, each drawn two levels deeper than this condition.
        const Expr a = expr(Kind::Bool, level + 2);
        return bracketed(binary(a, "=", expr(Kind::Bool, level + 2)));
    }
    case 0: return compare(Kind::Int, Kind::Int, level + 1);
    case 1: return compare(Kind::Float, Kind::Float, level + 1);
    case 2: {
        const std::vector<Place> names = designatorsOf(Kind::Bool, false);
        // With no readable Bool designator a literal is used instead.
        return names.empty() ? literal(Kind::Bool) : read(rng_.pick(names));
    }
    case 3: {
        const Expr a = condition(level + 1);
        return binary(a, "$C", condition(level + 1));
    }
    case 4: {
        const Expr a = condition(level + 1);
        return binary(a, "$V", condition(level + 1));
    }
    // Case 5 is the negation of a condition.
    default: return notted(condition(level + 1));
    }
}

}  // namespace quvgen
