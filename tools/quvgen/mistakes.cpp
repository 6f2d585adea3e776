// Programs with one planted mistake each. The program is a seed's random
// valid program; the mistake goes to the places its generator marked
// (sites.hpp): a body's locals and statements, and the start of the %Type,
// %Glob, %Proc, %Pros and %Pack parts. A mistake brings what it needs
// (locals, types, procedures, processes, packages of names no other draw
// makes: "mq" and a number) and uses what the body sees now and then, so the
// rest of the program stays valid and the diagnostics are those of the
// mistake alone.
//
// Where a diagnostic stands is the place of the last node the walker matched
// before the check (the last leaf of the operand a typing rule looks at, a
// call's last formal name, the name a declaration repeats), under the rule
// that matched it; the planted text marks that place, and the expected line
// and column come from where the mark stands in the whole source.
#include "planter.hpp"

#include <map>

namespace quvgen {

namespace planting {


// ---- values ---------------------------------------------------------------

std::string Planter::typeText(const Sort& s)
{
    // A sort that is not basic is written as its declared name; a basic one gets the keyword of
    // its kind from basicKeyword, which is handed the random generator.
    if (!s.basic())
        return s.named;
    return basicKeyword(rng_, s.kind);
}

std::string Planter::literalText(Kind k)
{
    switch (k) {
    case Kind::Int: {
        // The value is 0 to 99. Now and then it gets a leading zero, so a draw of 7 is written
        // either "7" or "07".
        const std::string digits = std::to_string(rng_.below(100));
        return rng_.chance(10) ? "0" + digits : digits;
    }
    // The whole part is 0 to 19 and the fraction is the decimal text of 0 to 99. A fraction draw
    // of 5 gives "3.5", not "3.05".
    case Kind::Float: return std::to_string(rng_.below(20)) + "." + std::to_string(rng_.below(100));
    case Kind::String: {
        static const std::vector<std::string> texts = {"\"\"", "\"a\"", "\"text\"", "\"tab\\tx\"", "\"\\101\"", "\" \""};
        return rng_.pick(texts);
    }
    case Kind::Bool: {
        static const std::vector<std::string> texts = {"$T", "$F", "$t", "$f"};
        return rng_.pick(texts);
    }
    case Kind::Logic: {
        static const std::vector<std::string> texts = {"TT", "FF", "tt", "ff"};
        return rng_.pick(texts);
    }
    default: break;
    }
    // Any kind outside these five is written as the Int literal "0".
    return "0";
}

std::vector<TypeRef> Planter::namedTypes(const std::function<bool(const TypeRef&)>& pred) const
{
    std::vector<TypeRef> found;
    // Only types that have a name, and whose name holds no '(', are offered. An empty pred accepts
    // every such type.
    for (const TypeRef& t : map_.types)
        if (!t->name.empty() && t->name.find('(') == std::string::npos && (!pred || pred(t)))
            found.push_back(t);
    return found;
}

std::optional<Sort> Planter::anyNamed(const std::function<bool(const TypeRef&)>& pred)
{
    const std::vector<TypeRef> found = namedTypes(pred);
    // Callers must handle nullopt: anySort then falls back to a basic sort.
    if (found.empty())
        return std::nullopt;
    return sortOf(rng_.pick(found));
}

Sort Planter::anySort(bool named)
{
    // Named sorts are offered only when asked for and now and then. If the map has no named type,
    // the draw falls through to a basic kind.
    if (named && rng_.chance(25))
        if (const auto s = anyNamed())
            return *s;
    Sort s;
    // The kind is one of the first five enumerators of Kind.
    s.kind = static_cast<Kind>(rng_.below(5));
    return s;
}

Operand Planter::literal(Kind k)
{
    Operand o;
    // The mark stands before the literal's text, so the expected place is the literal's first
    // character.
    o.at = mark();
    const std::string text = literalText(k);
    // typeset holds the literal as quotedLiteral renders it, without the mark. text is what goes
    // into the source, with the mark in front.
    o.typeset = quotedLiteral(text);
    o.text = markText(o.at) + text;
    o.sort.kind = k;
    o.rule = "constant1";
    return o;
}

// A variable of sort S the body reaches, or a field or element of one, or
// a local of its own; now and then a literal of a basic sort.
Operand Planter::variable(int b, const Sort& s, bool writable, bool plain)
{
    const Body& body = map_.bodies[b];
    std::vector<Operand> found;
    for (const Var& v : body.vars) {
        // Unreadable variables are skipped. A writable target also excludes variables that cannot
        // be written and those bound to a literal.
        if (!v.readable || (writable && (!v.writable || !v.literal.empty())))
            continue;
        const TypeRef& t = v.type;
        // A whole variable matches on its sort alone. A named sort also needs a type name without
        // '('.
        if (same(sortOf(t), s) && (s.basic() || t->name.find('(') == std::string::npos)) {
            Operand o;
            o.typeset = v.name;
            o.text = v.name;
            found.push_back(o);
        }
        // Fields and elements are offered only for a basic sort and only when plain is false.
        if (!s.basic() || plain)
            continue;
        if ((t->kind == Kind::Record || t->kind == Kind::Union) && !t->name.empty())
            for (const Field& f : t->fields)
                if (same(sortOf(f.type), s)) {
                    Operand o;
                    o.typeset = v.name + "." + f.name;
                    // '\x01' holds the place before the field name where the mark goes once this
                    // operand is chosen.
                    o.text = v.name + "." + "\x01" + f.name;
                    found.push_back(o);
                }
        if (t->kind == Kind::Array && t->element && same(sortOf(t->element), s)) {
            Operand o;
            o.text = v.name;
            o.typeset = v.name;
            // Each index is drawn below its dimension, and the last one is prefixed with '\x02'.
            // With dims {3, 4}, text might be "a[1][\x023]" and typeset "a[1][3]".
            for (std::size_t d = 0; d < t->dims.size(); ++d) {
                const std::string i = std::to_string(rng_.below(t->dims[d]));
                const bool last = d + 1 == t->dims.size();
                o.text += "[" + std::string(last ? "\x02" : "") + i + "]";
                o.typeset += "[" + i + "]";
            }
            found.push_back(o);
        }
    }
    Operand o;
    // With nothing found, or now and then anyway, a fresh local of the sort is made, so a match
    // always exists.
    if (found.empty() || rng_.chance(25)) {
        o.typeset = local(b, typeText(s));
        o.text = o.typeset;
    } else {
        o = rng_.pick(found);
    }
    // The last leaf: the field's name, the last index, else the name.
    o.at = mark();
    o.rule = "variable";
    // Exactly one of the placeholders, or neither, is in the text. The replacement swaps the
    // placeholder for the mark's own text.
    const std::size_t field = o.text.find('\x01');
    const std::size_t index = o.text.find('\x02');
    if (field != std::string::npos) {
        o.text.replace(field, 1, markText(o.at));
    } else if (index != std::string::npos) {
        o.text.replace(index, 1, markText(o.at));
        // The last leaf here is the index literal, so the diagnostic falls under the constant rule
        // rather than the variable rule.
        o.rule = "constant1";
    } else {
        // A bare name carries its mark at its start.
        o.text = markText(o.at) + o.text;
    }
    o.sort = s;
    return o;
}

Operand Planter::value(int b, const Sort& s, bool literals)
{
    if (literals && s.basic() && rng_.chance(35))
        return literal(s.kind);
    return variable(b, s);
}

void Planter::use(int b, const std::string& expr, const std::optional<Sort>& s)
{
    const std::string l = label();
    // The draw picks one of four forms: 0 is an assignment, 1 is Write or Writeln, 2 is a guard,
    // and 3 is Writeln after a String literal. Any form the sort cannot take falls back to the
    // assignment.
    int r = rng_.below(4);
    if (s && r == 2 && !is(*s, Kind::Bool))
        r = 0;
    if (s && (r == 1 || r == 3) && (!s->basic() || s->kind == Kind::Logic))
        r = 0;
    switch (r) {
    case 0: {
        Sort to = s ? *s : anySort();
        // For a numeric sort, the target is sometimes the other numeric kind, so the value is
        // assigned across Int and Float.
        if (s && numeric(*s) && rng_.chance(30))
            to.kind = s->kind == Kind::Int ? Kind::Float : Kind::Int;
        // The target is asked for as writable, so it is never a variable bound to a literal.
        const Operand target = variable(b, to, true);
        element(b, "LB = " + l + " => $O " + target.text + " = " + expr + " ^ $OLB = NEXT;");
        break;
    }
    case 1: element(b, "LB = " + l + " => " + keyword(rng_, rng_.chance(50) ? "Writeln" : "Write") + "(" + expr + ");"); break;
    case 2: guarded(b, expr, "$OLB = NEXT"); break;
    default:
        element(b, "LB = " + l + " => " + keyword(rng_, "Writeln") + "(" + literalText(Kind::String) + ", " + expr + ");");
        break;
    }
}

// ---- the list and the programs ----------------------------------------------

const std::vector<std::pair<std::string, Planter::Writer>>& Planter::writers()
{
    // This order is the one mistakeKinds reports and the one plant indexes by position. Inserting
    // an entry shifts every later kind's number and the round built from them.
    static const std::vector<std::pair<std::string, Writer>> list = {
        {"equality", &Planter::equality},
        {"comparison", &Planter::comparison},
        {"logic", &Planter::logic},
        {"addition", &Planter::addition},
        {"arithmetic", &Planter::arithmetic},
        {"modulo", &Planter::modulo},
        {"negation", &Planter::negation},
        {"not", &Planter::negationOfLogic},
        {"dereference", &Planter::dereference},
        {"if-then-else", &Planter::ifThenElse},
        {"index", &Planter::index},
        {"field", &Planter::field},
        {"assignment", &Planter::assignment},
        {"condition-type", &Planter::conditionType},
        {"write-item-type", &Planter::writeItemType},
        {"builtin-operand-type", &Planter::builtinOperandType},
        {"builtin-target-type", &Planter::builtinTargetType},
        {"constant-address", &Planter::constantAddress},
        {"constant-value", &Planter::constantValue},
        {"constant-write", &Planter::constantWrite},
        {"call-actual-type", &Planter::callActualType},
        {"call-actual-count", &Planter::callActualCount},
        {"call-no-such-formal", &Planter::callNoFormal},
        {"call-attribute", &Planter::callAttribute},
        {"call-same-formal", &Planter::callSameFormal},
        {"undeclared-variable", &Planter::undeclaredVariable},
        {"undeclared-procedure", &Planter::undeclaredProcedure},
        {"undeclared-type", &Planter::undeclaredType},
        {"undeclared-file", &Planter::undeclaredFile},
        {"undeclared-channel", &Planter::undeclaredChannel},
        {"undeclared-control", &Planter::undeclaredControl},
        {"undeclared-father", &Planter::undeclaredFather},
        {"redeclared-local", &Planter::redeclaredLocal},
        {"redeclared-type", &Planter::redeclaredType},
        {"redeclared-procedure", &Planter::redeclaredProcedure},
        {"parameter-twice", &Planter::parameterTwice},
        {"reference-kind", &Planter::referenceKind},
        {"ambiguous", &Planter::ambiguous},
        {"channel-record-parameter", &Planter::channelRecordParameter},
        {"type-refers-to-itself", &Planter::typeRefersToItself},
        {"type-holds-itself", &Planter::typeHoldsItself},
        {"field-twice", &Planter::fieldTwice},
        {"union-object", &Planter::unionObject},
        {"package-types", &Planter::packageTypes},
        {"father-of-itself", &Planter::fatherOfItself},
        {"literal-range", &Planter::literalRange},
        {"send", &Planter::send},
        {"receive", &Planter::receive},
        {"channel-direction", &Planter::channelDirection},
        {"control-equation", &Planter::controlEquation},
        {"start-actual-type", &Planter::startActualType},
        {"start-same-formal", &Planter::startSameFormal},
        {"start-reference-alias", &Planter::startAlias},
        {"start-same-control", &Planter::startSameControl},
        {"start-channel-twice", &Planter::startChannelTwice},
        {"start-peer-not-started", &Planter::startNotStarted},
        {"start-talks-to-itself", &Planter::startItself},
        {"start-unmatched-channel", &Planter::startUnmatched},
        {"start-channel-types", &Planter::startChannelTypes},
        {"start-control-unbound", &Planter::startUnbound},
    };
    return list;
}

// k must lie within writers(). The result is the writer's own report of whether the mistake could
// be planted in this program.
bool Planter::plant(int k) { return (this->*writers()[static_cast<std::size_t>(k)].second)(); }

MistakeProgram Planter::render(const std::string& kind, const std::string& file) const
{
    // What each site takes, as its part writes it.
    std::vector<std::string> put(items_.size());
    static const std::map<Site::Sort, std::string> keywords = {{Site::Sort::Types, "%Type"},
                                                               {Site::Sort::Constants, "%Glob"},
                                                               {Site::Sort::Procedures, "%Proc"},
                                                               {Site::Sort::Processes, "%Pros"}};
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::vector<std::string>& items = items_[i];
        if (items.empty())
            continue;
        const Site& s = map_.sites[i];
        std::string& text = put[i];
        switch (s.sort) {
        case Site::Sort::Locals:
            for (std::size_t k = 0; k < items.size(); ++k)
                text += (k ? "; " : "") + items[k];
            // With before set, the items open an existing %Loc list and end in "; ". Otherwise
            // they form a part of their own. For example, {"a : Int", "b : Bool"} becomes "a :
            // Int; b : Bool".
            text = s.before ? text + "; " : s.indent + "%Loc [ " + text + " ]\n";
            break;
        case Site::Sort::Statements:
            for (const std::string& item : items)
                text += s.indent + item + "\n";
            break;
        case Site::Sort::Anchor:
            for (const std::string& item : items)
                text += item;
            break;
        case Site::Sort::Packages:
            for (std::size_t k = 0; k < items.size(); ++k)
                text += s.indent + items[k] + (s.before || k + 1 < items.size() ? ";" : "") + "\n";
            break;
        default: {
            // The enclosing part is indented one character less than its items. This needs a
            // non-empty indent, because substr(1) throws on an empty string.
            const std::string outer = s.indent.substr(1);
            for (std::size_t k = 0; k < items.size(); ++k)
                text += s.indent + items[k] + (s.before || k + 1 < items.size() ? ";" : "") + "\n";
            // keywords.at throws for any sort outside its four entries.
            if (s.part)
                text = outer + keywords.at(s.sort) + " [\n" + text + outer + "]\n";
            break;
        }
        }
    }
    const std::string filled = fillSites(marked_, put);
    // The places of the marks, which go.
    MistakeProgram p;
    p.kind = kind;
    p.file = file;
    std::map<int, std::pair<int, int>> places;
    int line = 1, column = 1;
    // Marks are written as '\x10', then a number, then '\x11'. They are dropped from the source,
    // and each records the 1-based line and column of the character that follows it.
    for (std::size_t i = 0; i < filled.size(); ++i) {
        const char c = filled[i];
        if (c == '\x10') {
            const std::size_t end = filled.find('\x11', i);
            places[std::stoi(filled.substr(i + 1, end - i - 1))] = {line, column};
            // Jumping to the closing byte lets the loop's increment step past the whole mark.
            i = end;
            continue;
        }
        p.source += c;
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // Diagnostic text holds '\x12'id'\x13' for a mark's line and '\x14'id'\x15' for its column.
    // Each is replaced by that number. An id no mark had makes places.at throw.
    auto placed = [&](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c != '\x12' && c != '\x14') {
                out += c;
                continue;
            }
            const std::size_t end = text.find(c == '\x12' ? '\x13' : '\x15', i);
            const std::pair<int, int>& at = places.at(std::stoi(text.substr(i + 1, end - i - 1)));
            out += std::to_string(c == '\x12' ? at.first : at.second);
            i = end;
        }
        return out;
    };
    for (const Diag& d : diags_) {
        // A diagnostic with a negative place is printed at 0:0.
        const std::pair<int, int> at = d.at < 0 ? std::make_pair(0, 0) : places.at(d.at);
        p.expected += "diag " + file + " " + std::to_string(at.first) + ":" + std::to_string(at.second) + " " +
                      std::to_string(d.kind) + " " + std::to_string(d.number) + " " + (d.rule.empty() ? "-" : d.rule) + "\n";
        const std::string text = placed(d.text);
        std::size_t start = 0;
        // Each line of the details gets two leading blanks. An empty text still yields one line of
        // just two blanks.
        for (;;) {
            const std::size_t end = text.find('\n', start);
            p.expected += "  " + text.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    return p;
}

}  // namespace planting

using planting::Planter;

const std::vector<std::string>& mistakeKinds()
{
    // The list is built once, on first use, from the writers in their listed order.
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> names;
        for (const auto& w : Planter::writers())
            names.push_back(w.first);
        return names;
    }();
    return kinds;
}

namespace {

// The round the kinds go: each once, then the writes into constants, which
// take many forms, twice more, spread over the round.
const std::vector<std::size_t>& round()
{
    static const std::vector<std::size_t> order = [] {
        std::vector<std::size_t> all;
        const std::vector<std::string>& kinds = mistakeKinds();
        std::size_t again = 0;
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k] == "constant-write")
                again = k;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            all.push_back(k);
            // An extra copy follows each k whose remainder, divided by a third of the count,
            // equals a sixth of the count. The copies are spread evenly through the round.
            if (k % (kinds.size() / 3) == kinds.size() / 6)
                all.push_back(again);
        }
        return all;
    }();
    return order;
}

}  // namespace

std::vector<MistakeProgram> mistakePrograms(std::uint64_t seed, const std::vector<std::string>& files)
{
    // One random program per seed serves every file. Each file's planter works on its own planter
    // built from it.
    const auto program = randomProgram(seed, {});
    std::vector<MistakeProgram> programs;
    const std::vector<std::size_t>& kinds = round();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Seed by seed, program by program, the kinds in turn.
        const std::size_t first = static_cast<std::size_t>(((seed ? seed - 1 : 0) * files.size() + i) % kinds.size());
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            // Kinds are tried in round order from the start, wrapping around, until one can be
            // planted.
            const std::size_t kind = kinds[(first + k) % kinds.size()];
            // Each attempt gets a planter of its own, seeded from the seed, the file's index and
            // the kind, so the same inputs give the same program.
            Planter planter(*program, seed * 0x9E3779B97F4A7C15ULL + i * 0xC2B2AE3D27D4EB4FULL + kind);
            if (planter.plant(static_cast<int>(kind))) {
                // When no kind plants, that file gets no program, so the result can be shorter
                // than files.
                programs.push_back(planter.render(mistakeKinds()[kind], files[i]));
                break;
            }
        }
    }
    return programs;
}

}  // namespace quvgen
