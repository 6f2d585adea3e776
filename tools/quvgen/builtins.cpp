// The built-ins: output, Itoc and Strlen, files, and the Float literals
// printed beside the values they give. Standard input is read in input.cpp.
#include "generator.hpp"

namespace quvgen {

namespace {

// The names among DESIGNATORS: Feof, Getc, Getchar and Ungetchar take a name, not a designator.
std::vector<Place> plainNames(const std::vector<Place>& designators)
{
    std::vector<Place> names;
    for (const Place& d : designators)
        if (d.text.find_first_of(".[") == std::string::npos)
            names.push_back(d);
    return names;
}

}  // namespace

void Generator::writeln(const std::string& lb, const std::vector<Expr>& items, bool newline)
{
    std::string args;
    for (const Expr& e : items)
        args += (args.empty() ? "" : ", ") + e.text;
    line("LB = " + lb + " => " + keyword(rng_, newline ? "Writeln" : "Write") + "(" + args + ");");
    std::vector<std::function<Value(Machine&)>> values;
    for (const Expr& e : items)
        values.push_back(e.eval);
    act([values, newline](Machine& m) {
        m.step();
        std::string text;
        for (const auto& v : values)
            text += shown(v(m));
        m.out += text + (newline ? "\n" : "");
    });
}

bool Generator::builtinCall(const std::string& lb)
{
    const std::vector<Place> ints = designatorsOf(Kind::Int, true);
    const std::vector<Place> strings = designatorsOf(Kind::String, true);
    switch (rng_.below(6)) {
    case 0:
    case 1: {
        if (!print_)
            break;
        std::vector<Expr> items;
        const int n = 1 + rng_.below(3);
        for (int i = 0; i < n; ++i)
            items.push_back(expr(static_cast<Kind>(rng_.below(4)), 1));
        writeln(lb, items, rng_.chance(50));
        return true;
    }
    case 2:
        if (!strings.empty()) {
            const int code = 65 + rng_.below(26);
            const Place target = rng_.pick(strings);
            line("LB = " + lb + " => " + keyword(rng_, "Itoc") + "(" + intText(code) + ", " + target.text + ");");
            act([target, code](Machine& m) { store(*target.at(m), stringValue(std::string(1, static_cast<char>(code)))); });
            return true;
        }
        break;
    case 3:
        if (!ints.empty()) {
            const Place target = rng_.pick(ints);
            const Expr s = expr(Kind::String, 1);
            line("LB = " + lb + " => " + keyword(rng_, "Strlen") + "(" + target.text + ", " + s.text + ");");
            const auto eval = s.eval;
            act([target, eval](Machine& m) {
                const Value v = eval(m);
                Value n = intValue(static_cast<std::int32_t>(v.s.size()));
                n.known = v.known;
                store(*target.at(m), n);
            });
            return true;
        }
        break;
    default: break;
    }
    if (!print_)
        return false;
    writeln(lb, {expr(Kind::Int, 1)});
    return true;
}

// A file written, closed, read back and closed; or, now and then, a file
// that cannot be opened (its folder is missing), which Feof finds at its end.
void Generator::fileStatement(const std::string& lb)
{
    const std::string& f = stream_;
    const std::vector<Place> ints = designatorsOf(Kind::Int, true);
    const std::vector<Place> strings = plainNames(designatorsOf(Kind::String, true));
    const std::vector<Place> bools = plainNames(designatorsOf(Kind::Bool, true));
    if (print_ && !bools.empty() && rng_.chance(25)) {
        const Place b = rng_.pick(bools);
        line("LB = " + lb + " => " + keyword(rng_, "Fopen") + "(" + f + ", \"nodir/" + streamFile_ + "\");");
        if (!ints.empty())
            line("LB = " + label() + " => " + keyword(rng_, "Fread") + "(" + f + ", " + rng_.pick(ints).text + ");");
        line("LB = " + label() + " => " + keyword(rng_, "Feof") + "(" + f + ", " + b.text + ");");
        act([b](Machine& m) { store(*b.at(m), boolValue(true)); });
        writeln(label(), {read(b)});
        line("LB = " + label() + " => " + keyword(rng_, "Fclose") + "(" + f + ");");
        return;
    }
    const Expr number = expr(Kind::Int, 1), text = expr(Kind::String, 1);
    line("LB = " + lb + " => " + keyword(rng_, "Fopen") + "(" + f + ", \"" + streamFile_ + "\");");
    line("LB = " + label() + " => " + keyword(rng_, "Fwrite") + "(" + f + ", " + number.text + ", \" \");");
    line("LB = " + label() + " => " + keyword(rng_, "Fwriteln") + "(" + f + ", " + text.text + ");");
    line("LB = " + label() + " => " + keyword(rng_, "Fclose") + "(" + f + ");");
    line("LB = " + label() + " => " + keyword(rng_, "Fopen") + "(" + f + ", \"" + streamFile_ + "\");");
    // What is read back does not depend on what the file held before: the
    // number written first is read first, then the blank after it; without
    // that read, the number's first character.
    std::optional<Place> number2, character, end;
    if (!ints.empty()) {
        number2 = rng_.pick(ints);
        line("LB = " + label() + " => " + keyword(rng_, "Fread") + "(" + f + ", " + number2->text + ");");
    }
    if (!strings.empty()) {
        character = rng_.pick(strings);
        line("LB = " + label() + " => " + keyword(rng_, "Getc") + "(" + f + ", " + character->text + ");");
        line("LB = " + label() + " => " + keyword(rng_, "Ungetc") + "(" + f + ", " + character->text + ");");
    }
    if (!bools.empty()) {
        end = rng_.pick(bools);
        line("LB = " + label() + " => " + keyword(rng_, "Feof") + "(" + f + ", " + end->text + ");");
    }
    line("LB = " + label() + " => " + keyword(rng_, "QUVEof") + "(" + f + ", \"x\");");
    line("LB = " + label() + " => " + keyword(rng_, "Fclose") + "(" + f + ");");
    const auto written = number.eval, line2 = text.eval;
    act([written, line2, number2, character, end](Machine& m) {
        m.step();
        const Value n = written(m);
        line2(m);
        if (number2)
            store(*number2->at(m), n);
        if (character && (number2 || n.known))
            store(*character->at(m), stringValue(number2 ? " " : shown(n).substr(0, 1)));
        else if (character)
            store(*character->at(m), shaped(basicType(Kind::String), false));
        if (end)
            store(*end->at(m), boolValue(false));
    });
    // The character read shows whether Getc took the blank.
    if (character && print_ && rng_.chance(50))
        writeln(label(), {constant(Kind::String, "\"[\"", stringValue("[")), read(*character),
                          constant(Kind::String, "\"]\"", stringValue("]"))});
}

// A Float variable set from a literal and compared with it, the Float
// constants compared with their literals, and arithmetic on literals alone:
// each literal is a float, as the variables are. Now and then the ends of
// the Int range beside them.
void Generator::floatLiterals(const std::string& lb)
{
    std::vector<Expr> items;
    auto add = [&](const Expr& e) {
        if (!items.empty())
            items.push_back(constant(Kind::String, "\" \"", stringValue(" ")));
        items.push_back(e);
    };
    const std::vector<Place> floats = designatorsOf(Kind::Float, true);
    const Expr lit = literal(Kind::Float);
    if (!floats.empty()) {
        const Place target = rng_.pick(floats);
        line("LB = " + lb + " => $O " + target.text + " = " + lit.text + " ^ $OLB = NEXT;");
        act(elementAction({Eq{"", 0, "", nullptr, target, lit}}));
        add(binary(read(target), "=", lit));
        if (rng_.chance(40))
            add(binary(read(target), "/=", lit));
        if (rng_.chance(40)) {
            const Expr ten = constant(Kind::Float, "10.0", floatValue(10.0f));
            add(binary(binary(read(target), "*", ten), "=", binary(lit, "*", ten)));
        }
    }
    for (const Var& g : globals_)
        if (!g.literal.empty() && g.type->kind == Kind::Float && visible(g) && rng_.chance(60)) {
            const bool negative = g.literal[0] == '-';
            const std::string digits = negative ? g.literal.substr(1) : g.literal;
            const Expr c = constant(Kind::Float, digits, floatValue(floatLiteral(digits)));
            add(binary(read(variable(g.name, g.type)), "=", negative ? negated(c) : c));
        }
    switch (rng_.below(4)) {
    case 3: {
        // Sums and products that hold in float and fail in double.
        const Expr tenth = constant(Kind::Float, "0.1", floatValue(floatLiteral("0.1")));
        const Expr sum = rng_.chance(50) ? binary(tenth, "*", constant(Kind::Float, "3.0", floatValue(3.0f)))
                                         : binary(tenth, "+", constant(Kind::Float, "0.2", floatValue(floatLiteral("0.2"))));
        add(bracketed(binary(sum, "=", constant(Kind::Float, "0.3", floatValue(floatLiteral("0.3"))))));
        break;
    }
    case 0: {
        const Expr a = constant(Kind::Float, "16777217.0", floatValue(floatLiteral("16777217.0")));
        add(binary(a, "-", constant(Kind::Float, "16777216.0", floatValue(16777216.0f))));
        break;
    }
    case 1: {
        const Expr a = literal(Kind::Float), b = literal(Kind::Float);
        const Expr product = binary(a, "*", b);
        add(bracketed(binary(product, "=", literal(Kind::Float))));
        add(binary(binary(a, "*", b), "-", literal(Kind::Float)));
        break;
    }
    default: {
        const Expr a = literal(Kind::Float);
        add(binary(a, "+", intLiteral(rng_.below(9))));
        break;
    }
    }
    if (rng_.chance(20)) {
        // The ends of the Int range, the greatest with leading zeros.
        add(constant(Kind::Int, "0" + intText(2147483647), intValue(2147483647)));
        Expr least = constant(Kind::Int, "-2147483648", intValue(-2147483647 - 1));
        least.prec = kUnary;
        add(least);
    }
    writeln(floats.empty() ? lb : label(), items);
}

}  // namespace quvgen
