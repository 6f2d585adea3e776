// Types, constants and shared variables: the %Type, %Glob and %Var parts.
#include "generator.hpp"

namespace quvgen {

// The value of r decides the result: above level 1 it comes from below(5), so only one of the
// first four basic kinds is possible; at lower levels 5 picks a declared type when there is one, 8
// gives Float, and 6, 7 and a 5 with no declared types give Int.
TypeRef Generator::randomType(int level)
{
    const int r = rng_.below(level > 1 ? 5 : 9);
    if (r < 5)
        return basicType(static_cast<Kind>(rng_.below(4)));
    if (r < 6 && !types_.empty())
        return rng_.pick(types_);
    return basicType(r == 8 ? Kind::Float : Kind::Int);
}

std::string Generator::typeText(const TypeRef& t)
{
    // A declared type is always written by its name; an unnamed one gets its keyword from
    // basicKeyword, which is handed rng_ and so may take a draw.
    if (!t->name.empty())
        return t->name;
    return basicKeyword(rng_, t->kind);
}

void Generator::declareTypes()
{
    // With count 0 the part is usually skipped, and this early return also skips the chance of the
    // self-referring record below.
    const int count = rng_.below(5);
    if (count == 0 && !rng_.chance(5))
        return;
    std::vector<std::string>& items = typeItems_;
    for (int i = 0; i < count; ++i) {
        auto t = std::make_shared<Type>();
        t->name = fresh("T");
        const int form = rng_.below(4);
        // Form 3 needs an earlier type to point to; with no types at all it becomes a record
        // instead. Fields use randomType(1), so a field may be a type declared earlier in this
        // loop.
        if (form == 0 || (form == 3 && types_.empty())) {
            t->kind = Kind::Record;
            const int n = 1 + rng_.below(3);
            std::string text = keyword(rng_, "Record") + "(";
            for (int f = 0; f < n; ++f) {
                Field field{fresh("f"), randomType(1)};
                text += (f ? "; " : "") + field.name + " : " + typeText(field.type);
                t->fields.push_back(field);
            }
            items.push_back(t->name + " = " + text + ")");
        } else if (form == 1) {
            t->kind = Kind::Array;
            t->element = basicType(static_cast<Kind>(rng_.below(3)));
            const int n = 1 + rng_.below(2);
            std::string dims;
            for (int d = 0; d < n; ++d) {
                // Each bound is 2 plus a draw from below(3); bounds of 3 and 4 give the list "3,
                // 4".
                t->dims.push_back(2 + rng_.below(3));
                dims += (d ? ", " : "") + std::to_string(t->dims.back());
            }
            items.push_back(t->name + " = " + keyword(rng_, "Array") + "(" + typeText(t->element) + "; " + dims + ")");
        } else if (form == 2) {
            t->kind = Kind::Union;
            // Never a String in a union: the compiler reports that (a union
            // holds no value that needs construction).
            t->fields.push_back({fresh("f"), basicType(Kind::Int)});
            t->fields.push_back({fresh("f"), basicType(Kind::Float)});
            // The first field's type is written as the fixed word Int; only the Float field's type
            // goes through typeText.
            items.push_back(t->name + " = " + keyword(rng_, "Union") + "(" + t->fields[0].name + " : Int; " +
                            t->fields[1].name + " : " + typeText(t->fields[1].type) + ")");
        } else {
            t->kind = Kind::Pointer;
            // A pointer to a record declared before it.
            TypeRef target;
            // The loop keeps the last record in types_, so the pointer targets the most recent
            // record.
            for (const TypeRef& c : types_)
                if (c->kind == Kind::Record)
                    target = c;
            // With only arrays, unions or pointers declared so far, the pointer form falls back to
            // a fixed three-element Int array.
            if (!target) {
                t->kind = Kind::Array;
                t->element = basicType(Kind::Int);
                t->dims = {3};
                items.push_back(t->name + " = Array(Int; 3)");
            } else {
                t->element = target;
                items.push_back(t->name + " = " + keyword(rng_, "Point") + "(" + target->name + ")");
            }
        }
        types_.push_back(t);
    }
    if (rng_.chance(5)) {
        // A record that points to itself.
        auto t = std::make_shared<Type>();
        t->kind = Kind::Record;
        t->name = fresh("Node");
        // The pointer is named with its Point(...) text so that typeText writes it that way; only
        // the record goes into types_, never the pointer.
        auto link = std::make_shared<Type>();
        link->kind = Kind::Pointer;
        link->element = t;
        link->name = "Point(" + t->name + ")";
        t->fields = {{fresh("f"), link}, {fresh("f"), basicType(Kind::Int)}};
        items.push_back(t->name + " = Record(" + t->fields[0].name + " : Point(" + t->name + "); " +
                        t->fields[1].name + " : Int)");
        types_.push_back(t);
    }
}

void Generator::writeTypes()
{
    // Items from kindTypes_ always follow the ones declared here; with neither, no %Type part is
    // written, only the site.
    std::vector<std::string> items = typeItems_;
    items.insert(items.end(), kindTypes_.begin(), kindTypes_.end());
    if (items.empty()) {
        out_ += siteAt(Site::Sort::Types, indent_ + "\t", false, true);
        return;
    }
    line(std::string("%Type") + " [");
    out_ += siteAt(Site::Sort::Types, indent_ + "\t", true, false);
    for (std::size_t i = 0; i < items.size(); ++i)
        line("\t" + items[i] + (i + 1 < items.size() ? ";" : ""));
    line("]");
}

TypeRef Generator::anyVarType()
{
    // Declared types are offered only when file_ is 0; otherwise the type is basic, drawn from the
    // first five kinds, one more than randomType offers.
    if (file_ == 0 && !types_.empty() && rng_.chance(35))
        return rng_.pick(types_);
    return basicType(static_cast<Kind>(rng_.below(5)));
}

std::string Generator::varList(const std::vector<Var>& vars)
{
    std::string text;
    for (std::size_t i = 0; i < vars.size(); ++i) {
        std::string type;
        // For variables that isOwn accepts, the type text is produced inside withOwnDraws, so
        // whatever typeText draws for them happens there.
        if (isOwn(vars[i]))
            withOwnDraws([&] { type = typeText(vars[i].type); });
        else
            type = typeText(vars[i].type);
        text += (i ? "; " : "") + vars[i].name + " : " + type;
    }
    return text;
}

void Generator::declareGlobals(bool dprog)
{
    if (rng_.chance(60)) {
        std::vector<std::string> items;
        const int n = 1 + rng_.below(4);
        for (int i = 0; i < n; ++i) {
            const Kind k = static_cast<Kind>(rng_.below(5));
            Var v{fresh("K"), basicType(k), false};
            // Now and then an Int constant given a Float literal, which it truncates.
            Expr value = literal(k == Kind::Int && rng_.chance(10) ? Kind::Float : k);
            if ((k == Kind::Int || k == Kind::Float) && rng_.chance(30))
                value = Expr{"-" + value.text, kUnary, value.kind, negated(value).eval};
            v.start = shaped(v.type, true);
            static const std::set<int> none;
            // The value is a constant, so it is evaluated once on a scratch Machine built from the
            // empty set and stored as the known start value.
            Machine scratch(none);
            store(v.start, known(value.eval(scratch)));
            v.literal = value.text;
            // Anchors are written only outside dprog; when one is, it is the last entry of
            // siteMap_.sites, and that index is recorded under the constant's name.
            const std::string anchor = dprog ? "" : siteAt(Site::Sort::Anchor, "", false, false);
            if (!anchor.empty())
                siteMap_.constants[v.name] = static_cast<int>(siteMap_.sites.size()) - 1;
            items.push_back(anchor + v.name + " = " + value.text + " : " + typeText(v.type));
            globals_.push_back(v);
        }
        line(std::string("%Glob") + " [");
        out_ += siteAt(Site::Sort::Constants, indent_ + "\t", true, false);
        for (std::size_t i = 0; i < items.size(); ++i)
            line("\t" + items[i] + (i + 1 < items.size() ? ";" : ""));
        line("]");
    } else {
        out_ += siteAt(Site::Sort::Constants, indent_ + "\t", false, true);
    }
    // The shared String of the append beside channels and those of the other
    // pieces (kinds.cpp, corner_kinds.cpp) are no variables the random
    // statements are given. Only the first decides what is drawn, so that
    // the others leave the rest of the program as it was.
    const std::string own = dprog || kindShared_.empty() ? "" : kindShared_ + " : String";
    std::string others;
    for (const std::string& v : dprog ? std::vector<std::string>() : kindVars_)
        others += "; " + v;
    // When own is non-empty the || below short-circuits, so the chance there is never drawn;
    // chance(70) alone then decides whether random globals are added.
    if (!own.empty() && !rng_.chance(70)) {
        line(std::string("%Var") + " [ " + own + others + " ]");
    } else if (!own.empty() || rng_.chance(dprog ? 30 : 70)) {
        std::vector<Var> vars;
        const int n = 1 + rng_.below(4);
        for (int i = 0; i < n; ++i) {
            Var v{fresh("g"), anyVarType(), true};
            v.shared = true;
            v.start = shaped(v.type, true);
            vars.push_back(v);
        }
        // The order in the part is the random globals, then the shared String, then the other
        // kinds' variables.
        line(std::string("%Var") + " [ " + varList(vars) + (own.empty() ? "" : "; " + own) + others + " ]");
        globals_.insert(globals_.end(), vars.begin(), vars.end());
    } else if (!others.empty()) {
        // Without random globals or own, the other variables still need a part; substr(2) drops
        // the leading "; ". With nothing at all, no %Var part is written.
        line(std::string("%Var") + " [ " + others.substr(2) + " ]");
    }
}

}  // namespace quvgen
