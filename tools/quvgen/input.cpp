// Standard input: what it holds (Ints, Floats and words between blanks and
// line ends, or nothing), drawn with the program, and the statements of the
// main body that read it: Read, Getchar, Ungetchar and loops that read until
// the end, each followed by what it read printed.
#include "generator.hpp"

#include <algorithm>

namespace quvgen {

namespace {

// "LABEL" + the value of PLACE: what one read gave, as one printed item.
Expr labelled(const std::string& label, const Place& place)
{
    return binary(constant(Kind::String, "\"" + label + "\"", stringValue(label)), "+", read(place));
}

}  // namespace

void Generator::drawInput()
{
    inputData_.clear();
    inputTokens_.clear();
    // A quarter of the programs that read find their input at its end.
    if (rng_.chance(25))
        return;
    static const std::vector<std::string> blanks = {" ", "  ", "\t", "\n", " \n", "\n\n", "\t "};
    // No word holds an "e", which a Float read could take for an exponent.
    static const std::vector<std::string> words = {"abc", "xy", "QUV", "tab", "zz9", "w0rd", "9lift", "a-b", "x.y", "Hi!"};
    if (rng_.chance(30))
        inputData_ += rng_.pick(blanks);
    const int n = 1 + rng_.below(6);
    Kind last = Kind::String;
    for (int i = 0; i < n; ++i) {
        Kind kind = Kind::String;
        std::string text;
        switch (rng_.below(3)) {
        case 0:
            kind = Kind::Int;
            text = rng_.chance(20) ? "-" : rng_.chance(10) ? "+" : "";
            text += (rng_.chance(15) ? "0" : "") + std::to_string(rng_.below(100000));
            break;
        case 1: {
            kind = Kind::Float;
            text = rng_.chance(20) ? "-" : "";
            const int form = rng_.below(5);
            const std::string whole = std::to_string(rng_.below(100)), part = std::to_string(rng_.below(100));
            text += form == 0 ? "." + part : form == 1 ? whole + "." : whole + "." + part;
            break;
        }
        default: text = rng_.pick(words); break;
        }
        // Now and then a word straight after a number.
        if (i > 0)
            inputData_ += kind == Kind::String && last != Kind::String && rng_.chance(25) ? "" : rng_.pick(blanks);
        inputData_ += text;
        inputTokens_.push_back(kind);
        last = kind;
    }
    const int end = rng_.below(10);
    inputData_ += end < 7 ? "\n" : end < 9 ? "" : " \n";
}

void Generator::readInput(const InputVars& in)
{
    if (inputTokens_.empty()) {
        droppable([&] { inputAtEnd(in.word, in.number); });
        return;
    }
    const Place number = variable(in.number.name, in.number.type), real = variable(in.real.name, in.real.type);
    const Place word = variable(in.word.name, in.word.type), character = variable(in.character.name, in.character.type);
    auto target = [&](Kind kind) { return kind == Kind::Int ? number : kind == Kind::Float ? real : word; };
    auto getchar = [&] {
        line("LB = " + label() + " => " + keyword(rng_, "Getchar") + "(" + character.text + ");");
        act([character](Machine& m) {
            m.step();
            m.in.get(*character.at(m));
        });
    };
    auto ungetchar = [&](const Place& from) {
        line("LB = " + label() + " => " + keyword(rng_, "Ungetchar") + "(" + from.text + ");");
        act([from](Machine& m) {
            m.step();
            m.in.putBack(*from.at(m));
        });
    };
    // The values one by one, or two in one Read, the tail now and then left
    // to a loop that reads until the end.
    const bool loop = rng_.chance(60);
    const std::size_t tokens = inputTokens_.size();
    const std::size_t alone = loop ? static_cast<std::size_t>(rng_.below(static_cast<int>(tokens) + 1)) : tokens;
    for (std::size_t i = 0; i < alone;) {
        if (rng_.chance(15))
            droppable([&] {
                getchar();
                writeln(label(), {labelled("c", character)});
            });
        const std::size_t n = i + 1 < alone && rng_.chance(30) ? 2 : 1;
        droppable([&] {
            std::vector<Place> targets;
            std::string items;
            for (std::size_t k = i; k < i + n; ++k) {
                // Now and then a read of another kind than the value there.
                const Kind kind = rng_.chance(10) ? static_cast<Kind>(rng_.below(3)) : inputTokens_[k];
                targets.push_back(target(kind));
                items += (items.empty() ? "" : ", ") + targets.back().text;
            }
            line("LB = " + label() + " => " + keyword(rng_, "Read") + "(" + items + ");");
            // A variable read twice in one Read is read once.
            std::vector<Place> once;
            for (const Place& t : targets)
                if (std::none_of(once.begin(), once.end(), [&](const Place& o) { return o.text == t.text; }))
                    once.push_back(t);
            act([once](Machine& m) {
                m.step();
                for (const Place& t : once)
                    m.in.read(*t.at(m));
            });
            std::vector<Expr> shown;
            for (const Place& t : targets)
                shown.push_back(labelled(t.type->kind == Kind::Int ? " i" : t.type->kind == Kind::Float ? " f" : " w", t));
            writeln(label(), shown);
        });
        // A character looked at and put back, or a word's first one put back.
        if (rng_.chance(20))
            droppable([&] {
                getchar();
                ungetchar(character);
            });
        else if (rng_.chance(10))
            droppable([&] { ungetchar(word); });
        i += n;
    }
    if (loop)
        droppable([&] { inputLoop(in); });
    if (rng_.chance(35))
        // A character put back after the end is read again.
        droppable([&] {
            ungetchar(rng_.chance(50) ? word : character);
            getchar();
            writeln(label(), {labelled("again ", character)});
        });
}

// A loop that reads characters, words or Ints until the read finds nothing
// (the end, or what is no Int), at most a bound of times, joining what it
// read; then what it joined is printed.
void Generator::inputLoop(const InputVars& in)
{
    const std::string c = fresh("c");
    counters_.push_back({c, basicType(Kind::Int), false});
    const Place counter = variable(c, counters_.back().type);
    const Place joined = variable(in.joined.name, in.joined.type);
    const int what = rng_.below(3);
    const Place into = what == 0 ? variable(in.character.name, in.character.type)
                       : what == 1 ? variable(in.word.name, in.word.type)
                                   : variable(in.number.name, in.number.type);
    // What the target holds when the read found nothing: no read gives it.
    const Expr none = what == 2 ? constant(Kind::Int, "999999", intValue(999999)) : constant(Kind::String, "\"\"", stringValue(""));
    const int bound = 10 + rng_.below(40);
    const Expr limit = constant(Kind::Int, std::to_string(bound), intValue(bound));
    const std::string head = label();
    line("LB = " + label() + " => $O " + joined.text + " = \"\" ^ $O " + c + " = 0 ^ $OLB = NEXT;");
    line("* [ LB = " + head + " ^ " + c + " < " + limit.text + " => ( $OLB = " + head + " | $OLB = EXIT )");
    line("\tLB = " + label() + " => $O " + into.text + " = " + none.text + " ^ $OLB = NEXT;");
    line("\tLB = " + label() + " => " + keyword(rng_, what == 0 ? "Getchar" : "Read") + "(" + into.text + ");");
    // Words are joined with a bar after each, Ints with a blank.
    Expr more = binary(read(joined), "+", read(into));
    if (what > 0)
        more = binary(more, "+", constant(Kind::String, what == 1 ? "\"|\"" : "\" \"", stringValue(what == 1 ? "|" : " ")));
    line("\tLB = " + label() + " ^ " + binary(read(into), "=", none).text + " => ( $O " + c + " = " + limit.text +
         " ^ $OLB = NEXT | $O " + joined.text + " = " + more.text + " ^ $OLB = NEXT );");
    line("\tLB = " + label() + " => $O " + c + " = " + c + " + 1 ^ $OLB = " + head + " ];");
    const auto nothing = none.eval, found = binary(read(into), "=", none).eval, joinedMore = more.eval;
    act([counter, joined, into, what, nothing, found, joinedMore, bound](Machine& m) {
        store(*joined.at(m), stringValue(""));
        store(*counter.at(m), intValue(0));
        while (known(*counter.at(m)).i < bound) {
            m.step();
            store(*into.at(m), nothing(m));
            if (what == 0)
                m.in.get(*into.at(m));
            else
                m.in.read(*into.at(m));
            if (known(found(m)).b)
                store(*counter.at(m), intValue(bound));
            else
                store(*joined.at(m), joinedMore(m));
            store(*counter.at(m), intValue(known(*counter.at(m)).i + 1));
        }
    });
    writeln(label(), {labelled("<", joined), constant(Kind::String, "\">\"", stringValue(">"))});
}

// Standard input read with it at its end: Getchar finds nothing, and the
// character put back is read again, by Read or Getchar, into TEXT or NUMBER.
void Generator::inputAtEnd(const Var& text, const Var& number)
{
    const bool digit = rng_.chance(50);
    const std::string word = digit ? std::to_string(1 + rng_.below(9)) + "z" : "xy";
    const Place t = variable(text.name, text.type), n = variable(number.name, number.type);
    line("LB = " + label() + " => $O " + text.name + " = \"" + word + "\" ^ $OLB = NEXT;");
    line("LB = " + label() + " => " + keyword(rng_, "Getchar") + "(" + text.name + ");");
    line("LB = " + label() + " => " + keyword(rng_, "Ungetchar") + "(" + text.name + ");");
    if (digit)
        line("LB = " + label() + " => " + keyword(rng_, "Read") + "(" + number.name + ");");
    else
        line("LB = " + label() + " => " + keyword(rng_, "Getchar") + "(" + text.name + ");");
    act([t, n, word, digit](Machine& m) {
        m.step();
        store(*t.at(m), stringValue(word));
        m.in.get(*t.at(m));
        m.in.putBack(*t.at(m));
        if (digit)
            m.in.read(*n.at(m));
        else
            m.in.get(*t.at(m));
    });
    writeln(label(), {read(t), constant(Kind::String, "\" \"", stringValue(" ")), read(n)});
}

}  // namespace quvgen
