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
#include "mistakes.hpp"

#include "program_text.hpp"
#include "random_program.hpp"
#include "rng.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace quvgen {

namespace {

// Marks in the planted text: "\x10" ID "\x11" before a place a diagnostic
// names. In an expected text "\x12" ID "\x13" stands for that place's line,
// "\x14" ID "\x15" for its column.
std::string markText(int id) { return "\x10" + std::to_string(id) + "\x11"; }
std::string lineOf(int id) { return "\x12" + std::to_string(id) + "\x13"; }
std::string columnOf(int id) { return "\x14" + std::to_string(id) + "\x15"; }

// The names of the definition and reference kinds that the symbol table's
// diagnostics give, as quvc shows them.
enum DefKind { kDefProcedure = 4, kDefProcess = 5, kDefType = 6, kDefConstant = 8, kDefLocal = 9, kDefFile = 11,
               kDefInput = 14, kDefOutput = 15 };
const char* const kDefNames[] = {"工程", "程序", "代理", "包块", "过程", "进程", "数据类型", "共享变量",
                                 "常数变量", "局部变量", "控制变量", "文件变量", "值引用参数", "地址引用参数",
                                 "输入通道", "输出通道"};
enum RefKind { kRefPackage, kRefProcedure, kRefProcess, kRefType, kRefVariable, kRefInput, kRefOutput, kRefControl,
               kRefFile };
const char* const kRefNames[] = {"包块/代理", "过程", "进程", "类型", "变量", "输入通道", "输出通道", "控制变量", "文件变量"};

// The number-table texts of the other semantic checks.
const char* const kSemantic[] = {
    "channel can't send/receive undefined struct/union data types value, you should define a typename for this type to use!",
    "the type you want to define has an infinite size, maybe you have defined a struct A with a field have the same type A, while not Pointer(A)!",
    "the type you want to define has referenced itself, but it is not a record or union type",
    "In ProsCall, two channels communicated with the same process with the same input/output style, since quv/e processes act as point-to-point way,\t\tif the two channels communicate with different values, you should define a union type for the two processes to communicate!",
    "In ProcCall/ProsCall, two actual param is connected with the same formal param ",
    "In ProCall, two iop param is pointed to the same variable, you can't modify a ioparam in a clock!",
    "Procedure Call's actual param num not equal to it's formal param num!",
    "Procedure Call have no required formal param!",
    "ProsCall exists two same pros controls, you should defined them with different controls!",
    "Pros have defined an input channel with the process declared before,  if the two channels communicate different values, \t\tyou should define a union type for the two processes to communicate!",
    "Pros have defined an output channel with the process declared before,  if the two channels communicate different values, \t\tyou should define a union type for the two processes to communicate!!",
    "In Parallel statement, controlName hasn't being used!",
    "In Parallel statement, a process can't communicate with itself!",
    "In Parallel statement, channel send values with no matched recv channel!",
    "In Parallel statement, channel recv values with no matched send channel!",
    "In Parallel statement, channel send values and recv values with different type!",
    "field with the same name has been declared in current record/union!",
    "param with the same name has been declared in current procedure/process!",
    "actual param and formal param 's attrib is mismatched in current ProcCall!",
};
enum Semantic { kChannelRecord, kInfinite, kSelfReference, kSamePeer, kSameFormal, kIopAlias, kActualCount, kNoFormal,
                kSameControls, kInputTwice, kOutputTwice, kNotStarted, kItself, kNoRecv, kNoSend, kChannelTypes,
                kFieldTwice, kParamTwice, kAttribute };

const int kSemanticKind = 3;
enum Number { kOperator = 9, kTypeMismatch = 10, kUndeclared = 11, kRedeclared = 12, kReference = 13,
              kAmbiguous = 14, kOther = 15 };

struct Diag {
    int kind = kSemanticKind;
    int number = kOther;
    int at = -1;       // the mark of its place; -1: line 0, column 0
    std::string rule;  // "-" for none
    std::string text;
};

// A value as the typing rules see it: a basic kind, or a named type of the
// %Type part, which is equal only to itself.
struct Sort {
    Kind kind = Kind::Int;
    std::string named;
    bool basic() const { return named.empty(); }
};

bool same(const Sort& a, const Sort& b) { return a.named == b.named && (!a.basic() || a.kind == b.kind); }
bool numeric(const Sort& s) { return s.basic() && (s.kind == Kind::Int || s.kind == Kind::Float); }
bool is(const Sort& s, Kind k) { return s.basic() && s.kind == k; }

std::string typeName(const Sort& s)
{
    if (!s.basic())
        return s.named;
    switch (s.kind) {
    case Kind::Int: return "Integer";
    case Kind::Float: return "Float";
    case Kind::String: return "String";
    case Kind::Bool: return "BOOL";
    case Kind::Logic: return "Logic";
    default: break;
    }
    return "";
}

Sort sortOf(const TypeRef& t)
{
    Sort s;
    s.kind = t->kind;
    if (!t->basic())
        s.named = t->name;
    return s;
}

// What the typing rules accept: "=", "/=" and the assignment; the order
// comparisons; "$C" and "$V"; "+"; "-", "*" and "/"; "Mod".
bool equalityAccepts(const Sort& l, const Sort& r)
{
    return same(l, r) || (numeric(l) && numeric(r)) || ((is(l, Kind::Logic) || is(l, Kind::Bool)) && (is(r, Kind::Logic) || is(r, Kind::Bool)));
}
bool comparisonAccepts(const Sort& l, const Sort& r)
{
    if (same(l, r))
        return is(l, Kind::Int) || is(l, Kind::Float) || is(l, Kind::String);
    return numeric(l) && numeric(r);
}
bool logicAccepts(const Sort& l, const Sort& r) { return is(l, Kind::Bool) && is(r, Kind::Bool); }
bool additionAccepts(const Sort& l, const Sort& r) { return (numeric(l) && numeric(r)) || (is(l, Kind::String) && r.basic()); }
bool arithmeticAccepts(const Sort& l, const Sort& r) { return numeric(l) && numeric(r); }
bool moduloAccepts(const Sort& l, const Sort& r) { return is(l, Kind::Int) && is(r, Kind::Int); }

// An operand as written: its text with the mark of its last leaf, the type
// it has and the rule that walks that leaf.
struct Operand {
    std::string text;
    Sort sort;
    int at = -1;
    std::string rule;
    std::string typeset;  // the text the checks quote for it (a variable's designator)
};

class Planter {
public:
    Planter(const RandomProgram& program, std::uint64_t seed)
        : map_(program.sites), marked_(program.marked), rng_(seed), items_(program.sites.sites.size())
    {
    }
    // Plants a mistake of kind K; false when the program has no place for it.
    bool plant(int k);
    MistakeProgram render(const std::string& kind, const std::string& file) const;

    using Writer = bool (Planter::*)();
    static const std::vector<std::pair<std::string, Writer>>& writers();

private:
    const SiteMap& map_;
    const std::string& marked_;
    Rng rng_;
    std::vector<std::vector<std::string>> items_;  // what each site takes
    std::vector<Diag> diags_;
    int marks_ = 0, names_ = 0, labels_ = 0;

    // ---- places -------------------------------------------------------------
    int mark() { return marks_++; }
    std::string fresh(const char* prefix = "mq") { return prefix + std::to_string(++names_); }
    std::string label() { return "lq" + std::to_string(++labels_); }
    int partSite(Site::Sort sort) const
    {
        for (std::size_t i = 0; i < map_.sites.size(); ++i)
            if (map_.sites[i].sort == sort)
                return static_cast<int>(i);
        return -1;
    }
    // A body of the main source that PRED takes; -1 when there is none.
    int body(const std::function<bool(const Body&)>& pred = nullptr)
    {
        std::vector<int> found;
        for (std::size_t i = 0; i < map_.bodies.size(); ++i)
            if (map_.bodies[i].statements >= 0 && map_.bodies[i].locals >= 0 && (!pred || pred(map_.bodies[i])))
                found.push_back(static_cast<int>(i));
        return found.empty() ? -1 : rng_.pick(found);
    }
    void element(int b, const std::string& text) { items_[map_.bodies[b].statements].push_back(text); }
    // An element of B that does ACTION when COND holds: in an %Alg part a
    // guarded element, in a %Stm part an if statement, now and then with an
    // else part.
    void guarded(int b, const std::string& cond, const std::string& action)
    {
        const std::string head = "LB = " + label() + " ^ " + cond + " => ";
        if (map_.bodies[b].alg)
            element(b, head + action + ";");
        else
            element(b, head + "( " + action + (rng_.chance(50) ? " | $OLB = NEXT" : "") + " );");
    }
    // A local of the body of type TYPE, declared in its %Loc part; AT takes
    // the mark of its name.
    std::string local(int b, const std::string& type, int* at = nullptr)
    {
        const std::string name = fresh();
        const int m = mark();
        if (at)
            *at = m;
        items_[map_.bodies[b].locals].push_back(markText(m) + name + " : " + type);
        return name;
    }
    void item(Site::Sort sort, const std::string& text) { items_[partSite(sort)].push_back(text); }
    void diag(int number, int at, const std::string& rule, const std::string& text)
    {
        diags_.push_back({kSemanticKind, number, at, rule, text});
    }

    // ---- values -------------------------------------------------------------
    std::string typeText(const Sort& s);
    std::string literalText(Kind k);
    std::vector<TypeRef> namedTypes(const std::function<bool(const TypeRef&)>& pred = nullptr) const;
    std::optional<Sort> anyNamed(const std::function<bool(const TypeRef&)>& pred = nullptr);
    Operand literal(Kind k);
    Operand value(int b, const Sort& s, bool literals = true);
    // PLAIN: a variable by its name alone, which Getc, Getchar, Ungetchar
    // and Feof take.
    Operand variable(int b, const Sort& s, bool writable = false, bool plain = false);
    Sort anySort(bool named = true);
    // A use of EXPR in an element of B: of sort S, or of the type the checks
    // give what they refused, which fits everywhere.
    void use(int b, const std::string& expr, const std::optional<Sort>& s = std::nullopt);

    // ---- the kinds ----------------------------------------------------------
    bool binaryOperator(const std::vector<std::string>& ops, const std::function<bool(const Sort&, const Sort&)>& accepts);
    bool equality() { return binaryOperator({"=", "/="}, equalityAccepts); }
    bool comparison() { return binaryOperator({"<", "=<", ">", ">="}, comparisonAccepts); }
    bool logic() { return binaryOperator({"$C", "$V"}, logicAccepts); }
    bool addition() { return binaryOperator({"+"}, additionAccepts); }
    bool arithmetic() { return binaryOperator({"-", "*", "/"}, arithmeticAccepts); }
    bool modulo() { return binaryOperator({"Mod"}, moduloAccepts); }
    bool unaryOperator(const std::string& op, const std::function<bool(const Sort&)>& accepts);
    bool negation() { return unaryOperator("-", numeric); }
    bool negationOfLogic() { return unaryOperator("~", [](const Sort& s) { return is(s, Kind::Bool); }); }
    bool dereference() { return unaryOperator("*", [](const Sort& s) { return !s.basic() && s.kind == Kind::Pointer; }); }
    bool ifThenElse();
    bool index();
    bool field();
    bool assignment();
    bool conditionType();
    bool writeItemType();
    bool builtinOperandType();
    bool builtinTargetType();
    bool constantAddress();
    bool constantValue();

    // ---- procedures and calls -------------------------------------------------
    struct Formal {
        bool iop = false;
        std::string name;
        Sort sort;
        int at = -1;  // the mark of its name in a head the mistake writes
    };
    struct Callee {
        std::string name;
        std::vector<Formal> formals;
        int at = -1;
    };
    // A procedure the mistake declares at the start of the %Proc part, of
    // MOST formals at most, or one of the program's that body B may call.
    std::optional<Callee> ownProcedure(int most, int least = 1);
    std::optional<Callee> callee(int b, int least);
    std::string headOf(const std::vector<Formal>& formals);
    // The actual of formal F: a value or variable that fits it.
    Operand actualFor(int b, const Formal& f);
    // Writes the call of C with ACTUALS ("%INP/ " and so on before each
    // value's text) in B and gives the place and rule of its last formal.
    struct Actual {
        bool iop = false;
        std::string formal;
        Operand value;
    };
    std::pair<int, std::string> call(int b, const Callee& c, const std::vector<Actual>& actuals);
    std::vector<Actual> fittingActuals(int b, const Callee& c);
    bool callActualType();
    bool callActualCount();
    bool callNoFormal();
    bool callAttribute();
    bool callSameFormal();

    // ---- names ----------------------------------------------------------------
    bool undeclaredVariable();
    bool undeclaredProcedure();
    bool undeclaredType();
    bool undeclaredFile();
    bool undeclaredChannel();
    bool undeclaredControl();
    bool undeclaredFather();
    bool redeclaredLocal();
    bool redeclaredType();
    bool redeclaredProcedure();
    bool parameterTwice();
    bool referenceKind();
    bool ambiguous();
    std::string seeText(int at) { return "\t see Line: " + lineOf(at) + ", Col: " + columnOf(at); }
    void reference(int at, const std::string& rule, const std::string& name, int ref, int def, int declared)
    {
        diag(kReference, at, rule,
             "Symbol " + name + " 's reference type " + kRefNames[ref] + " 's doesn't match its definition type " +
                 kDefNames[def] + "!\n" + seeText(declared));
    }
    void redeclared(int at, const std::string& name, int earlier)
    {
        diag(kRedeclared, at, "defName", "Symbol " + name + " redeclared!\n \tsee Line: " + lineOf(earlier) + ", Col: " + columnOf(earlier));
    }

    // ---- types, packages and literals -------------------------------------
    bool channelRecordParameter();
    bool typeRefersToItself();
    bool typeHoldsItself();
    bool fieldTwice();
    bool unionObject();
    bool packageTypes();
    bool fatherOfItself();
    bool literalRange();

    // ---- channels and controls --------------------------------------------
    // A process the mistake declares at the start of the %Pros part, with
    // an input channel inq and an output channel out of the sorts given
    // (none where null), the marks of their names, and STATEMENTS (texts of
    // elements) before its last, which stops.
    struct OwnProcess {
        std::string name;
        int inAt = -1, outAt = -1;
    };
    std::optional<OwnProcess> ownProcess(const std::optional<Sort>& in, const std::optional<Sort>& out,
                                         const std::vector<std::string>& locals, const std::vector<std::string>& statements);
    bool send();
    bool receive();
    bool channelDirection();
    bool controlEquation();

    // ---- process starts -----------------------------------------------------
    enum class Change { ActualType, SameFormal, Alias, SameControl, ChannelTwice, NotStarted, Itself, Unmatched,
                        ChannelTypes, Unbound };
    bool start(Change change);
    bool startActualType() { return start(Change::ActualType); }
    bool startSameFormal() { return start(Change::SameFormal); }
    bool startAlias() { return start(Change::Alias); }
    bool startSameControl() { return start(Change::SameControl); }
    bool startChannelTwice() { return start(Change::ChannelTwice); }
    bool startNotStarted() { return start(Change::NotStarted); }
    bool startItself() { return start(Change::Itself); }
    bool startUnmatched() { return start(Change::Unmatched); }
    bool startChannelTypes() { return start(Change::ChannelTypes); }
    bool startUnbound() { return start(Change::Unbound); }
};

// ---- values ---------------------------------------------------------------

std::string Planter::typeText(const Sort& s)
{
    if (!s.basic())
        return s.named;
    switch (s.kind) {
    case Kind::Int: return keyword(rng_, "Int");
    case Kind::Float: return keyword(rng_, "Float");
    case Kind::String: return keyword(rng_, "String");
    case Kind::Bool: return keyword(rng_, "Bool");
    case Kind::Logic: return keyword(rng_, "Logic");
    default: break;
    }
    return "Int";
}

std::string Planter::literalText(Kind k)
{
    switch (k) {
    case Kind::Int: {
        const std::string digits = std::to_string(rng_.below(100));
        return rng_.chance(10) ? "0" + digits : digits;
    }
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
    return "0";
}

std::vector<TypeRef> Planter::namedTypes(const std::function<bool(const TypeRef&)>& pred) const
{
    std::vector<TypeRef> found;
    for (const TypeRef& t : map_.types)
        if (!t->name.empty() && t->name.find('(') == std::string::npos && (!pred || pred(t)))
            found.push_back(t);
    return found;
}

std::optional<Sort> Planter::anyNamed(const std::function<bool(const TypeRef&)>& pred)
{
    const std::vector<TypeRef> found = namedTypes(pred);
    if (found.empty())
        return std::nullopt;
    return sortOf(rng_.pick(found));
}

Sort Planter::anySort(bool named)
{
    if (named && rng_.chance(25))
        if (const auto s = anyNamed())
            return *s;
    Sort s;
    s.kind = static_cast<Kind>(rng_.below(5));
    return s;
}

// The text the checks quote for a literal: its own, but none for a truth value.
std::string quotedLiteral(const std::string& text) { return text[0] == '$' || text[0] == 'T' || text[0] == 't' || text[0] == 'F' || text[0] == 'f' ? "" : text; }

Operand Planter::literal(Kind k)
{
    Operand o;
    o.at = mark();
    const std::string text = literalText(k);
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
        if (!v.readable || (writable && (!v.writable || !v.literal.empty())))
            continue;
        const TypeRef& t = v.type;
        if (same(sortOf(t), s) && (s.basic() || t->name.find('(') == std::string::npos)) {
            Operand o;
            o.typeset = v.name;
            o.text = v.name;
            found.push_back(o);
        }
        if (!s.basic() || plain)
            continue;
        if ((t->kind == Kind::Record || t->kind == Kind::Union) && !t->name.empty())
            for (const Field& f : t->fields)
                if (same(sortOf(f.type), s)) {
                    Operand o;
                    o.typeset = v.name + "." + f.name;
                    o.text = v.name + "." + "\x01" + f.name;
                    found.push_back(o);
                }
        if (t->kind == Kind::Array && t->element && same(sortOf(t->element), s)) {
            Operand o;
            o.text = v.name;
            o.typeset = v.name;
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
    if (found.empty() || rng_.chance(25)) {
        o.typeset = local(b, typeText(s));
        o.text = o.typeset;
    } else {
        o = rng_.pick(found);
    }
    // The last leaf: the field's name, the last index, else the name.
    o.at = mark();
    o.rule = "variable";
    const std::size_t field = o.text.find('\x01');
    const std::size_t index = o.text.find('\x02');
    if (field != std::string::npos) {
        o.text.replace(field, 1, markText(o.at));
    } else if (index != std::string::npos) {
        o.text.replace(index, 1, markText(o.at));
        o.rule = "constant1";
    } else {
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
    int r = rng_.below(4);
    if (s && r == 2 && !is(*s, Kind::Bool))
        r = 0;
    if (s && (r == 1 || r == 3) && (!s->basic() || s->kind == Kind::Logic))
        r = 0;
    switch (r) {
    case 0: {
        Sort to = s ? *s : anySort();
        if (s && numeric(*s) && rng_.chance(30))
            to.kind = s->kind == Kind::Int ? Kind::Float : Kind::Int;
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

// ---- operators ------------------------------------------------------------

bool Planter::binaryOperator(const std::vector<std::string>& ops, const std::function<bool(const Sort&, const Sort&)>& accepts)
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string op = rng_.pick(ops);
    Sort l, r;
    for (int tries = 0;; ++tries) {
        l = anySort();
        r = anySort();
        // Two named types of one kind may be the same structure, which equals.
        if (!l.basic() && !r.basic() && l.kind == r.kind && l.named != r.named)
            continue;
        if (!accepts(l, r) || tries > 100)
            break;
    }
    if (accepts(l, r))
        return false;
    const Operand left = value(b, l);
    const Operand right = value(b, r);
    const std::string written = op == "Mod" ? keyword(rng_, "Mod") : op == "$C" || op == "$V" ? keyword(rng_, op.c_str()) : op;
    std::string expr = left.text + " " + written + " " + right.text;
    if (rng_.chance(30))
        expr = "(" + expr + ")";
    if (op == "Mod")
        diag(kOperator, right.at, right.rule, "illegal op: % with operand has type " + typeName(right.sort));
    else
        diag(kOperator, right.at, right.rule,
             "illegal op: " + (op == "=<" ? std::string("<=") : op) + " with left operand has type " + typeName(left.sort) +
                 " and right operand has type " + typeName(right.sort));
    use(b, expr);
    return true;
}

bool Planter::unaryOperator(const std::string& op, const std::function<bool(const Sort&)>& accepts)
{
    const int b = body();
    if (b < 0)
        return false;
    Sort s;
    for (int tries = 0; tries < 100; ++tries) {
        s = anySort();
        if (!accepts(s))
            break;
    }
    if (accepts(s))
        return false;
    // A literal after "-" is a negative literal, and only a variable is dereferenced.
    const Operand x = op == "-" || op == "*" ? variable(b, s) : value(b, s);
    diag(kOperator, x.at, x.rule, "illegal op: " + op + " with operand has type " + typeName(x.sort));
    use(b, op + x.text);
    return true;
}

bool Planter::ifThenElse()
{
    const int b = body();
    if (b < 0)
        return false;
    Sort c, t, e;
    c.kind = Kind::Bool;
    if (rng_.chance(40))
        while (is(c, Kind::Bool))
            c = anySort();
    t = anySort();
    e = anySort();
    if (is(c, Kind::Bool))
        while (same(t, e) || (!t.basic() && !e.basic() && t.kind == e.kind))
            e = anySort();
    const Operand cond = value(b, c);
    if (!is(c, Kind::Bool))
        diag(kTypeMismatch, cond.at, cond.rule, "illegal type: " + typeName(c) + "is not match the required type:Bool");
    const Operand yes = value(b, t);
    const Operand no = value(b, e);
    diag(kOperator, no.at, no.rule,
         "illegal op: if then else with 1th operand has type " + typeName(c) + " and 2th operand has type " + typeName(t) +
             " and 3th operand has type " + typeName(e));
    use(b, keyword(rng_, "If") + " " + cond.text + " " + keyword(rng_, "Then") + " " + yes.text + " " + keyword(rng_, "Else") +
               " (" + no.text + ")");
    return true;
}

// An index into what is no array, or an array indexed by a Float.
bool Planter::index()
{
    const int b = body();
    if (b < 0)
        return false;
    const auto array = anyNamed([](const TypeRef& t) { return t->kind == Kind::Array && t->dims.size() == 1; });
    if (array && rng_.chance(50)) {
        const Operand a = variable(b, *array);
        Sort f;
        f.kind = Kind::Float;
        const Operand i = value(b, f);
        diag(kTypeMismatch, i.at, i.rule, "illegal type: Floatis not match the required type:Int");
        diag(kOperator, i.at, i.rule, "illegal op: [] with left operand has type " + array->named + " and right operand has type Float");
        use(b, a.text + "[" + i.text + "]");
        return true;
    }
    Sort s = anySort();
    while (!s.basic() && s.kind == Kind::Array)
        s = anySort();
    const Operand x = variable(b, s);
    Sort n;
    const Operand i = value(b, n);
    // The name of what is indexed stays as written: its mark goes.
    diag(kOperator, i.at, i.rule, "illegal op: [] with left operand has type " + typeName(s) + " and right operand has type Integer");
    use(b, x.typeset + "[" + i.text + "]");
    return true;
}

// A field of what has no such field, through a pointer or not.
bool Planter::field()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("fq");
    const int at = mark();
    const int r = rng_.below(3);
    if (r == 0) {
        // "->" on what is no pointer.
        Sort s = anySort();
        while (!s.basic() && s.kind == Kind::Pointer)
            s = anySort();
        const Operand x = variable(b, s);
        diag(kOperator, at, x.rule, "illegal op: -> with left operand has type " + typeName(s) + " and right fieldname is " + name);
        use(b, x.typeset + "->" + markText(at) + name);
        return true;
    }
    if (r == 1)
        if (const auto p = anyNamed([](const TypeRef& t) { return t->kind == Kind::Pointer && t->element && !t->element->name.empty(); })) {
            const Operand x = variable(b, *p);
            std::string pointee;
            for (const TypeRef& t : map_.types)
                if (t->name == p->named)
                    pointee = t->element->name;
            diag(kOperator, at, x.rule, "illegal op: . with left operand has type " + pointee + " and right fieldname is " + name);
            use(b, x.typeset + "->" + markText(at) + name);
            return true;
        }
    Sort s = anySort();
    const Operand x = variable(b, s);
    diag(kOperator, at, x.rule, "illegal op: . with left operand has type " + typeName(s) + " and right fieldname is " + name);
    use(b, x.typeset + "." + markText(at) + name);
    return true;
}

bool Planter::assignment()
{
    const int b = body();
    if (b < 0)
        return false;
    Sort l, r;
    do {
        l = anySort();
        r = anySort();
    } while (equalityAccepts(l, r) || (!l.basic() && !r.basic() && l.kind == r.kind));
    const Operand target = variable(b, l, true);
    const Operand from = value(b, r);
    diag(kOperator, from.at, from.rule,
         "illegal op: = with left operand has type " + typeName(l) + " and right operand has type " + typeName(r));
    element(b, "LB = " + label() + " => $O " + target.text + " = " + from.text + " ^ $OLB = NEXT;");
    return true;
}

// ---- required types -------------------------------------------------------

bool Planter::conditionType()
{
    const int b = body();
    if (b < 0)
        return false;
    Sort s = anySort();
    while (is(s, Kind::Bool))
        s = anySort();
    const Operand c = value(b, s);
    diag(kTypeMismatch, c.at, c.rule, "illegal type: " + typeName(s) + "is not match the required type:Bool");
    guarded(b, c.text, "$OLB = NEXT");
    return true;
}

bool Planter::writeItemType()
{
    const int b = body();
    if (b < 0)
        return false;
    Sort s;
    s.kind = Kind::Logic;
    if (rng_.chance(60))
        if (const auto named = anyNamed())
            s = *named;
    std::vector<std::string> items;
    for (int i = rng_.below(3); i > 0; --i) {
        Sort shown;
        shown.kind = static_cast<Kind>(rng_.below(4));
        items.push_back(value(b, shown).text);
    }
    const Operand x = value(b, s);
    items.push_back(x.text);
    for (int i = rng_.below(2); i > 0; --i)
        items.push_back(literalText(Kind::Int));
    diag(kTypeMismatch, x.at, x.rule, "illegal type: " + typeName(s) + "is not match the required type:Int or Float or String or Bool");
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    element(b, "LB = " + label() + " => " + keyword(rng_, rng_.chance(50) ? "Writeln" : "Write") + "(" + text + ");");
    return true;
}


// ---- built-ins ------------------------------------------------------------

bool Planter::builtinOperandType()
{
    const int b = body();
    if (b < 0)
        return false;
    const int r = rng_.below(5);
    const std::string file = r == 2 || r == 3 ? "" : local(b, keyword(rng_, "Stream"));
    // The sort each takes: Fopen's name and QUVEof's text a String, Itoc's
    // value an Int, Strlen's value a String, Feof's target a Bool itself.
    const Kind wanted = r == 2 ? Kind::Int : r == 4 ? Kind::Bool : Kind::String;
    Sort s = anySort();
    while (is(s, wanted) || (wanted == Kind::Int && false))
        s = anySort();
    static const char* const names[] = {"String", "String", "Int", "String", "Bool"};
    if (r == 4) {
        const Operand v = variable(b, s, true, true);
        diag(kTypeMismatch, v.at, v.rule, "illegal type: " + typeName(s) + "is not match the required type:Bool");
        element(b, "LB = " + label() + " => " + keyword(rng_, "Feof") + "(" + file + ", " + v.text + ");");
        return true;
    }
    if (r == 3) {
        Sort n;
        const Operand target = variable(b, n, true);
        const Operand x = value(b, s);
        diag(kTypeMismatch, x.at, x.rule, "illegal type: " + typeName(s) + "is not match the required type:String");
        element(b, "LB = " + label() + " => " + keyword(rng_, "Strlen") + "(" + target.text + ", " + x.text + ");");
        return true;
    }
    const Operand x = value(b, s);
    diag(kTypeMismatch, x.at, x.rule, "illegal type: " + typeName(s) + "is not match the required type:" + names[r]);
    if (r == 2) {
        Sort text;
        text.kind = Kind::String;
        element(b, "LB = " + label() + " => " + keyword(rng_, "Itoc") + "(" + x.text + ", " + variable(b, text, true).text + ");");
    } else {
        element(b, "LB = " + label() + " => " + keyword(rng_, r == 0 ? "Fopen" : "QUVEof") + "(" + file + ", " + x.text + ");");
    }
    return true;
}

bool Planter::builtinTargetType()
{
    const int b = body();
    if (b < 0)
        return false;
    static const char* const words[] = {"Read", "Fread", "Getc", "Getchar", "Strlen", "Ungetc", "Ungetchar", "Itoc"};
    static const char* const named[] = {"Read", "Fread", "Getc", "Getchar", "Strlen", "UnGetc", "UnGetChar", "Itoc"};
    const int r = rng_.below(8);
    const bool text = r >= 5;  // these take only a String
    std::optional<Sort> s;
    if (!text)
        s = anyNamed();
    else
        for (Sort t = anySort(); !s; t = anySort())
            if (!is(t, Kind::String))
                s = t;
    if (!s)
        return false;
    const std::string file = r == 1 || r == 2 || r == 5 ? local(b, keyword(rng_, "Stream")) + ", " : "";
    std::string before;
    if (r == 0 && rng_.chance(50)) {
        Sort n;
        n.kind = static_cast<Kind>(rng_.below(4));
        before = variable(b, n, true).text + ", ";
    }
    if (r == 7)
        before = literalText(Kind::Int) + ", ";
    const Operand v = variable(b, *s, true, r == 2 || r == 3 || r == 6);
    const std::string after = r == 4 ? ", " + literalText(Kind::String) : "";
    diag(kTypeMismatch, v.at, v.rule,
         std::string(named[r]) + " cannot take the variable " + v.typeset + ", whose type is " + typeName(*s) +
             ": it takes only a variable of type " + (text ? "String" : "Int or Float or String or Bool"));
    element(b, "LB = " + label() + " => " + keyword(rng_, words[r]) + "(" + file + before + v.text + after + ");");
    return true;
}

// ---- constants ------------------------------------------------------------

bool Planter::constantAddress()
{
    const int b = body();
    if (b < 0 || partSite(Site::Sort::Constants) < 0)
        return false;
    std::vector<const Var*> constants;
    for (const Var& v : map_.bodies[b].vars)
        if (!v.literal.empty())
            constants.push_back(&v);
    std::string name;
    Sort s;
    if (!constants.empty() && rng_.chance(60)) {
        const Var& v = *rng_.pick(constants);
        name = v.name;
        s = sortOf(v.type);
    } else {
        s.kind = static_cast<Kind>(rng_.below(5));
        name = fresh("Mq");
        item(Site::Sort::Constants, name + " = " + literalText(s.kind) + " : " + typeText(s));
    }
    const std::string pointer = local(b, keyword(rng_, "Point") + "(" + typeText(s) + ")");
    const int at = mark();
    diag(kTypeMismatch, at, "variable",
         "The address of constant " + name + " cannot be taken: a pointer to it could change the constant");
    element(b, "LB = " + label() + " => $O " + pointer + " = &" + markText(at) + name + " ^ $OLB = NEXT;");
    return true;
}

bool Planter::constantValue()
{
    if (partSite(Site::Sort::Constants) < 0)
        return false;
    Sort declared, given;
    do {
        declared.kind = static_cast<Kind>(rng_.below(5));
        given.kind = static_cast<Kind>(rng_.below(5));
    } while (equalityAccepts(declared, given));
    const std::string name = fresh("Mq");
    const int at = mark();
    std::string text = literalText(given.kind);
    std::string rule = "constant1";
    std::string shown = quotedLiteral(text);
    if (numeric(given) && rng_.chance(40)) {
        shown = "-" + text;
        text = "-" + markText(at) + text;
        rule = "constant";
    } else {
        text = markText(at) + text;
    }
    diag(kTypeMismatch, at, rule,
         "Constant " + name + " is declared of type " + typeName(declared) + " but its value " + shown + " has type " + typeName(given));
    item(Site::Sort::Constants, name + " = " + text + " : " + typeText(declared));
    return true;
}

// ---- procedures and calls -------------------------------------------------

std::string Planter::headOf(const std::vector<Formal>& formals)
{
    std::string head;
    for (const Formal& f : formals)
        head += (head.empty() ? "" : "; ") + keyword(rng_, f.iop ? "%Iop/" : "%Inp/") + " " +
                (f.at >= 0 ? markText(f.at) : "") + f.name + " : " + typeText(f.sort);
    return head;
}

std::optional<Planter::Callee> Planter::ownProcedure(int most, int least)
{
    if (partSite(Site::Sort::Procedures) < 0)
        return std::nullopt;
    Callee c;
    c.name = fresh("mqp");
    c.at = mark();
    const int n = least + rng_.below(most - least + 1);
    for (int i = 0; i < n; ++i) {
        Formal f;
        f.iop = rng_.chance(40);
        f.name = fresh("aq");
        f.sort = anySort();
        f.at = mark();
        c.formals.push_back(f);
    }
    item(Site::Sort::Procedures, markText(c.at) + c.name + "(" + headOf(c.formals) + ") == [ " + keyword(rng_, "%Stm") +
                                     " [ LB = " + label() + " => $OLB = " + keyword(rng_, "Return") + " ] ]");
    return c;
}

std::optional<Planter::Callee> Planter::callee(int b, int least)
{
    std::vector<const ProcedureRef*> found;
    for (const ProcedureRef& p : map_.bodies[b].procedures)
        if (static_cast<int>(p->params.size()) >= least)
            found.push_back(&p);
    if (found.empty() || rng_.chance(50))
        return ownProcedure(4, least);
    const Procedure& p = **rng_.pick(found);
    Callee c;
    c.name = p.name;
    for (const auto& param : p.params) {
        Formal f;
        f.iop = param.first;
        f.name = param.second.name;
        f.sort = sortOf(param.second.type);
        if (!f.sort.basic() && f.sort.named.find('(') != std::string::npos)
            return ownProcedure(4, least);
        c.formals.push_back(f);
    }
    return c;
}

Operand Planter::actualFor(int b, const Formal& f)
{
    if (f.iop)
        return variable(b, f.sort, true);
    // A value of another sort that the formal takes now and then.
    if (numeric(f.sort) && rng_.chance(20)) {
        Sort other;
        other.kind = f.sort.kind == Kind::Int ? Kind::Float : Kind::Int;
        return value(b, other);
    }
    return value(b, f.sort);
}

std::vector<Planter::Actual> Planter::fittingActuals(int b, const Callee& c)
{
    std::vector<Actual> actuals;
    for (const Formal& f : c.formals)
        actuals.push_back({f.iop, f.name, actualFor(b, f)});
    return actuals;
}

std::pair<int, std::string> Planter::call(int b, const Callee& c, const std::vector<Actual>& actuals)
{
    std::string text;
    int at = -1;
    for (const Actual& a : actuals) {
        at = mark();
        text += (text.empty() ? "" : "; ") + keyword(rng_, a.iop ? "%Iop/" : "%Inp/") + " " + a.value.text + " | " +
                markText(at) + a.formal;
    }
    element(b, "LB = " + label() + " => " + c.name + "(" + text + ");");
    return {at, actuals.back().value.rule};
}

bool Planter::callActualType()
{
    const int b = body();
    if (b < 0)
        return false;
    const auto c = callee(b, 1);
    if (!c)
        return false;
    std::vector<Actual> actuals = fittingActuals(b, *c);
    Actual& wrong = actuals[static_cast<std::size_t>(rng_.below(static_cast<int>(actuals.size())))];
    const Formal& f = c->formals[static_cast<std::size_t>(&wrong - &actuals[0])];
    Sort s;
    do
        s = anySort();
    while (wrong.iop ? same(s, f.sort) || (is(s, Kind::Bool) && is(f.sort, Kind::Logic)) || (is(s, Kind::Logic) && is(f.sort, Kind::Bool))
                     : equalityAccepts(f.sort, s));
    wrong.value = wrong.iop ? variable(b, s, true) : value(b, s);
    const auto last = call(b, *c, actuals);
    diag(kTypeMismatch, last.first, last.second,
         "In the call of procedure " + c->name + ", the actual " + (wrong.iop ? "%IOP/ " : "%INP/ ") + wrong.value.typeset + " | " +
             f.name + " has type " + typeName(s) + ", which parameter " + f.name + " of type " + typeName(f.sort) + " cannot take");
    return true;
}

bool Planter::callActualCount()
{
    const int b = body();
    if (b < 0)
        return false;
    const auto c = callee(b, 2);
    if (!c)
        return false;
    std::vector<Actual> actuals = fittingActuals(b, *c);
    actuals.erase(actuals.begin() + rng_.below(static_cast<int>(actuals.size())));
    const auto last = call(b, *c, actuals);
    diag(kOther, last.first, last.second, kSemantic[kActualCount]);
    return true;
}

bool Planter::callNoFormal()
{
    const int b = body();
    if (b < 0)
        return false;
    const auto c = callee(b, 1);
    if (!c)
        return false;
    std::vector<Actual> actuals = fittingActuals(b, *c);
    actuals[static_cast<std::size_t>(rng_.below(static_cast<int>(actuals.size())))].formal = fresh("aq");
    const auto last = call(b, *c, actuals);
    diag(kOther, last.first, last.second, kSemantic[kNoFormal]);
    // The internal failure that follows ends the walk.
    diags_.push_back({5, 20, last.first, last.second, "paramorder=-1 in function createProcCall"});
    diags_.push_back({5, 21, -1, "-", "Fatal error occured in the program!"});
    return true;
}

bool Planter::callAttribute()
{
    const int b = body();
    if (b < 0)
        return false;
    const auto c = callee(b, 1);
    if (!c)
        return false;
    std::vector<Actual> actuals = fittingActuals(b, *c);
    Actual& wrong = actuals[static_cast<std::size_t>(rng_.below(static_cast<int>(actuals.size())))];
    if (!wrong.iop)
        wrong.value = variable(b, wrong.value.sort, true);
    wrong.iop = !wrong.iop;
    const auto last = call(b, *c, actuals);
    diag(kOther, last.first, last.second, kSemantic[kAttribute]);
    return true;
}

bool Planter::callSameFormal()
{
    const int b = body();
    if (b < 0)
        return false;
    const auto c = callee(b, 2);
    if (!c)
        return false;
    std::vector<Actual> actuals = fittingActuals(b, *c);
    // A later actual names an earlier formal of the same sort and attribute.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < actuals.size(); ++i)
        for (std::size_t j = i + 1; j < actuals.size(); ++j)
            if (c->formals[i].iop == c->formals[j].iop && same(c->formals[i].sort, c->formals[j].sort))
                pairs.push_back({i, j});
    if (pairs.empty()) {
        const std::size_t j = 1 + static_cast<std::size_t>(rng_.below(static_cast<int>(actuals.size()) - 1));
        actuals[j] = actuals[0];
        actuals[j].value = actualFor(b, c->formals[0]);
    } else {
        const auto p = rng_.pick(pairs);
        actuals[p.second].formal = actuals[p.first].formal;
    }
    const auto last = call(b, *c, actuals);
    diag(kOther, last.first, last.second, kSemantic[kSameFormal]);
    return true;
}

// ---- names ----------------------------------------------------------------

bool Planter::undeclaredVariable()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("mqz");
    const int at = mark();
    diag(kUndeclared, at, "variable", "Symbol " + name + " hasn't been declared before!");
    if (rng_.chance(30))
        element(b, "LB = " + label() + " => $O " + markText(at) + name + " = " + value(b, anySort(false)).text + " ^ $OLB = NEXT;");
    else
        use(b, markText(at) + name);
    return true;
}

bool Planter::undeclaredProcedure()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("mqz");
    const int at = mark();
    diag(kUndeclared, at, "procCall", "Symbol " + name + " hasn't been declared before!");
    if (rng_.chance(50))
        element(b, "LB = " + label() + " => " + markText(at) + name + "( );");
    else
        use(b, "(?" + literalText(Kind::Int) + " : " + markText(at) + name + "( ))", Sort());
    return true;
}

bool Planter::undeclaredType()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("Mqz");
    const int at = mark();
    diag(kUndeclared, at, "type", "Symbol " + name + " hasn't been declared before!");
    const std::string typed = rng_.chance(30) ? keyword(rng_, "Array") + "(" + markText(at) + name + "; 2)" : markText(at) + name;
    switch (rng_.below(3)) {
    case 0: local(b, typed); break;
    case 1:
        element(b, "LB = " + label() + " => $O " + keyword(rng_, "NewDec") + "(" + fresh() + " : " + typed + ") ^ $OLB = NEXT;");
        break;
    default:
        if (partSite(Site::Sort::Types) < 0)
            return false;
        item(Site::Sort::Types, fresh("Mq") + " = " + keyword(rng_, "Record") + "(" + fresh("fq") + " : " + typed + ")");
        break;
    }
    return true;
}

bool Planter::undeclaredFile()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("mqz");
    const int at = mark();
    diag(kUndeclared, at, "procCall", "Symbol " + name + " hasn't been declared before!");
    const std::string file = markText(at) + name;
    switch (rng_.below(3)) {
    case 0: element(b, "LB = " + label() + " => " + keyword(rng_, "Fclose") + "(" + file + ");"); break;
    case 1:
        element(b, "LB = " + label() + " => " + keyword(rng_, "Fwriteln") + "(" + file + ", " + literalText(Kind::Int) + ");");
        break;
    default: {
        Sort text;
        text.kind = Kind::String;
        element(b, "LB = " + label() + " => " + keyword(rng_, "Getc") + "(" + file + ", " + variable(b, text, true, true).text + ");");
        break;
    }
    }
    return true;
}

bool Planter::undeclaredChannel()
{
    const int b = body();
    if (b < 0)
        return false;
    const std::string name = fresh("mqz");
    const int at = mark();
    diag(kUndeclared, at, "assignmentEquation", "Symbol " + name + " hasn't been declared before!");
    const bool sending = rng_.chance(50);
    const Operand x = sending ? value(b, anySort()) : variable(b, anySort(), true);
    diag(kOperator, x.at, x.rule,
         std::string("illegal op: ") + (sending ? "!" : "?") + " with left operand has type  and right operand has type " + typeName(x.sort));
    element(b, "LB = " + label() + " => $O " + markText(at) + name + (sending ? " ! " : " ? ") + x.text + " ^ $OLB = NEXT;");
    return true;
}

bool Planter::undeclaredControl()
{
    const std::string name = fresh("mqz");
    const int at = mark();
    if (rng_.chance(50)) {
        const auto p = ownProcess(std::nullopt, std::nullopt, {}, {});
        const int b = body([](const Body& x) { return x.afterProcesses; });
        if (!p || b < 0)
            return false;
        const int process = mark();
        diag(kUndeclared, at, "assignmentEquation", "Symbol " + name + " hasn't been declared before!");
        diag(kOperator, process, "assignmentEquation", "illegal op: == with operand has type ");
        element(b, "LB = " + label() + " => $O " + markText(at) + name + " == " + markText(process) + p->name + " ^ $OLB = NEXT;");
        return true;
    }
    const int b = body();
    if (b < 0)
        return false;
    diag(kUndeclared, at, "assignmentEquation", "Symbol " + name + " hasn't been declared before!");
    diag(kOperator, at, "assignmentEquation", "illegal op: delete with operand has type ");
    element(b, "LB = " + label() + " => $O " + keyword(rng_, "Delete") + "(" + markText(at) + name + ") ^ $OLB = NEXT;");
    return true;
}

bool Planter::undeclaredFather()
{
    if (partSite(Site::Sort::Packages) < 0)
        return false;
    const std::string name = fresh("mqz");
    const int at = mark();
    diag(kUndeclared, at, "declFather", "Symbol " + name + " hasn't been declared before!");
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + fresh("mqk") + " : %Father [ " + markText(at) + name + " ] ]");
    return true;
}

bool Planter::redeclaredLocal()
{
    const int b = body();
    if (b < 0)
        return false;
    int first = -1;
    const std::string name = local(b, typeText(anySort()), &first);
    const int again = mark();
    redeclared(again, name, first);
    if (rng_.chance(50))
        items_[map_.bodies[b].locals].push_back(markText(again) + name + " : " + typeText(anySort()));
    else
        element(b, "LB = " + label() + " => $O " + keyword(rng_, "NewDec") + "(" + markText(again) + name + " : " +
                       typeText(anySort()) + ") ^ $OLB = NEXT;");
    return true;
}

bool Planter::redeclaredType()
{
    if (partSite(Site::Sort::Types) < 0)
        return false;
    const std::string name = fresh("Mq");
    const int first = mark(), again = mark();
    item(Site::Sort::Types, markText(first) + name + " = " + typeText(anySort(false)));
    if (rng_.chance(50))
        item(Site::Sort::Types, fresh("Mq") + " = " + typeText(anySort(false)));
    item(Site::Sort::Types, markText(again) + name + " = " + typeText(anySort(false)));
    redeclared(again, name, first);
    return true;
}

bool Planter::redeclaredProcedure()
{
    const auto c = ownProcedure(2, 0);
    if (!c)
        return false;
    const int again = mark();
    item(Site::Sort::Procedures, markText(again) + c->name + "( ) == [ %Stm [ LB = " + label() + " => $OLB = RETURN ] ]");
    redeclared(again, c->name, c->at);
    return true;
}

bool Planter::parameterTwice()
{
    std::vector<Formal> formals;
    for (int i = 1 + rng_.below(3); i > 0; --i)
        formals.push_back({rng_.chance(40), fresh("aq"), anySort(), mark()});
    const int original = rng_.below(static_cast<int>(formals.size()));
    Formal twice = formals[static_cast<std::size_t>(original)];
    const int first = twice.at;
    twice.at = mark();
    twice.iop = rng_.chance(40);
    twice.sort = anySort();
    formals.insert(formals.begin() + original + 1 + rng_.below(static_cast<int>(formals.size()) - original), twice);
    const bool process = rng_.chance(40);
    if (partSite(process ? Site::Sort::Processes : Site::Sort::Procedures) < 0)
        return false;
    redeclared(twice.at, twice.name, first);
    diag(kOther, twice.at, "defName", kSemantic[kParamTwice]);
    item(process ? Site::Sort::Processes : Site::Sort::Procedures,
         fresh(process ? "mqw" : "mqp") + "(" + headOf(formals) + ") == [ %Stm [ LB = " + label() + " => $OLB = " +
             (process ? "STOP" : "RETURN") + " ] ]");
    return true;
}

bool Planter::referenceKind()
{
    const int b = body();
    if (b < 0)
        return false;
    const int at = mark();
    switch (rng_.below(6)) {
    case 0: {
        // A local called as a procedure.
        int declared = -1;
        const std::string name = local(b, typeText(anySort(false)), &declared);
        reference(at, "procCall", name, kRefProcedure, kDefLocal, declared);
        element(b, "LB = " + label() + " => " + markText(at) + name + "( );");
        return true;
    }
    case 1: {
        // A procedure read as a variable.
        const auto c = ownProcedure(2, 0);
        if (!c)
            return false;
        reference(at, "variable", c->name, kRefVariable, kDefProcedure, c->at);
        use(b, markText(at) + c->name);
        return true;
    }
    case 2: {
        // A type read as a variable.
        if (partSite(Site::Sort::Types) < 0)
            return false;
        const std::string name = fresh("Mq");
        const int declared = mark();
        item(Site::Sort::Types, markText(declared) + name + " = " + typeText(anySort(false)));
        reference(at, "variable", name, kRefVariable, kDefType, declared);
        use(b, markText(at) + name);
        return true;
    }
    case 3: {
        // A local as the type of another.
        int declared = -1;
        const std::string name = local(b, typeText(anySort(false)), &declared);
        reference(at, "type", name, kRefType, kDefLocal, declared);
        items_[map_.bodies[b].locals].push_back(fresh() + " : " + markText(at) + name);
        return true;
    }
    case 4: {
        // A local, or a constant of its own, as a file.
        int declared = -1;
        std::string name;
        int def = kDefLocal;
        if (rng_.chance(50) && partSite(Site::Sort::Constants) >= 0) {
            name = fresh("Mq");
            declared = mark();
            def = kDefConstant;
            const Kind k = static_cast<Kind>(rng_.below(5));
            Sort s;
            s.kind = k;
            item(Site::Sort::Constants, markText(declared) + name + " = " + literalText(k) + " : " + typeText(s));
        } else {
            name = local(b, typeText(anySort(false)), &declared);
        }
        reference(at, "procCall", name, kRefFile, def, declared);
        element(b, "LB = " + label() + " => " + keyword(rng_, "Fclose") + "(" + markText(at) + name + ");");
        return true;
    }
    default: {
        // A procedure as a package's father.
        if (partSite(Site::Sort::Packages) < 0)
            return false;
        const auto c = ownProcedure(2, 0);
        if (!c)
            return false;
        reference(at, "declFather", c->name, kRefPackage, kDefProcedure, c->at);
        item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + fresh("mqk") + " : %Father [ " + markText(at) + c->name + " ] ]");
        return true;
    }
    }
}

bool Planter::ambiguous()
{
    if (partSite(Site::Sort::Packages) < 0)
        return false;
    const std::string a = fresh("mqk"), b = fresh("mqk"), x = fresh();
    const int first = mark(), second = mark(), at = mark();
    Sort s1, s2;
    s1.kind = static_cast<Kind>(rng_.below(2));
    s2.kind = static_cast<Kind>(rng_.below(2));
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + a + " : %Loc [ " + markText(first) + x + " : " + typeText(s1) + " ] ]");
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + b + " : %Loc [ " + markText(second) + x + " : " + typeText(s2) + " ] ]");
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + fresh("mqk") + " : %Father [ " + a + ", " + b + " ] %Proc [ " +
                                   fresh("mqp") + "( ) == [ %Stm [ LB = " + label() + " => $O " + markText(at) + x + " = " +
                                   literalText(Kind::Int) + " ^ $OLB = RETURN ] ] ] ]");
    diag(kAmbiguous, at, "variable",
         "Symbol " + x + " has too many reference! we will choose the first reference as the result!\n\tsee Line: " + lineOf(first) +
             ", Col: " + columnOf(first) + "\tsee Line: " + lineOf(second) + ", Col: " + columnOf(second));
    return true;
}

// ---- types, packages and literals -------------------------------------

bool Planter::channelRecordParameter()
{
    if (partSite(Site::Sort::Processes) < 0)
        return false;
    const bool input = rng_.chance(50);
    const int at = mark();
    const std::string name = input ? "inq" : "out";
    const bool record = rng_.chance(70);
    std::string fields;
    for (int i = 1 + rng_.below(2); i > 0; --i) {
        // A union holds no String.
        Sort f = anySort(false);
        if (!record && is(f, Kind::String))
            f.kind = Kind::Int;
        fields += (fields.empty() ? "" : "; ") + fresh("fq") + " : " + typeText(f);
    }
    const std::string type = keyword(rng_, record ? "Record" : "Union") + "(" + fields + ")";
    diag(kOther, at, "defName", kSemantic[kChannelRecord]);
    item(Site::Sort::Processes, fresh("mqw") + "(" + keyword(rng_, "%Chn/") + " " + markText(at) + name +
                                    (input ? "(k : NM, *) : " : "(*, k : NM) : ") + type + ") == [ %Stm [ LB = " + label() +
                                    " => $OLB = STOP ] ]");
    return true;
}

bool Planter::typeRefersToItself()
{
    if (partSite(Site::Sort::Types) < 0)
        return false;
    const std::string name = fresh("Mq");
    const int at = mark();
    std::string type;
    switch (rng_.below(4)) {
    case 0: type = keyword(rng_, "Point") + "(" + markText(at) + name + ")"; break;
    case 1: type = markText(at) + name; break;
    case 2: type = keyword(rng_, "Array") + "(" + name + "; " + markText(at) + std::to_string(2 + rng_.below(3)) + ")"; break;
    default:
        type = keyword(rng_, "Array") + "(" + keyword(rng_, "Point") + "(" + name + "); " + markText(at) + std::to_string(2 + rng_.below(3)) + ")";
        break;
    }
    diag(kOther, at, "type", kSemantic[kSelfReference]);
    item(Site::Sort::Types, name + " = " + type);
    return true;
}

// A record or union that holds itself, in a field, an element or a record
// of a field, not through a pointer: the diagnostic stands at the union's
// keyword, or at the record's last field, whose name follows its type.
bool Planter::typeHoldsItself()
{
    if (partSite(Site::Sort::Types) < 0)
        return false;
    const std::string name = fresh("Mq");
    const bool isUnion = rng_.chance(30);
    std::string holder;
    switch (rng_.below(4)) {
    case 0: holder = name; break;
    case 1: holder = keyword(rng_, "Array") + "(" + name + "; " + std::to_string(2 + rng_.below(3)) + ")"; break;
    case 2: holder = keyword(rng_, "Record") + "(" + fresh("fq") + " : " + keyword(rng_, "Int") + "; " + fresh("fq") + " : " + name + ")"; break;
    default: holder = keyword(rng_, "Record") + "(" + fresh("fq") + " : " + name + ")"; break;
    }
    std::vector<std::pair<std::string, std::string>> fields;
    for (int i = rng_.below(3); i > 0; --i) {
        Sort f = anySort(false);
        if (isUnion && is(f, Kind::String))
            f.kind = Kind::Float;
        fields.push_back({fresh("fq"), rng_.chance(20) ? keyword(rng_, "Point") + "(" + name + ")" : typeText(f)});
    }
    fields.insert(fields.begin() + rng_.below(static_cast<int>(fields.size()) + 1), {fresh("fq"), holder});
    const int at = mark();
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i ? "; " : "") + std::string(!isUnion && i + 1 == fields.size() ? markText(at) : "") + fields[i].first + " : " +
                fields[i].second;
    diag(kOther, at, "type", kSemantic[kInfinite]);
    item(Site::Sort::Types, name + " = " + (isUnion ? markText(at) : "") + keyword(rng_, isUnion ? "Union" : "Record") + "(" + text + ")");
    return true;
}

bool Planter::fieldTwice()
{
    const int b = body();
    if (b < 0)
        return false;
    std::vector<std::string> names;
    for (int i = 1 + rng_.below(3); i > 0; --i)
        names.push_back(fresh("fq"));
    const int at = mark();
    const std::size_t again = 1 + static_cast<std::size_t>(rng_.below(static_cast<int>(names.size())));
    std::string fields;
    for (std::size_t i = 0; i <= names.size(); ++i) {
        const std::string name = i == again ? markText(at) + names[static_cast<std::size_t>(rng_.below(static_cast<int>(i)))]
                                            : names[i < again ? i : i - 1];
        // A union holds no String.
        Sort f;
        f.kind = rng_.pick(std::vector<Kind>{Kind::Int, Kind::Float, Kind::Bool, Kind::Logic});
        fields += (fields.empty() ? "" : "; ") + name + " : " + typeText(f);
    }
    const std::string type = keyword(rng_, rng_.chance(70) ? "Record" : "Union") + "(" + fields + ")";
    diag(kOther, at, "type", kSemantic[kFieldTwice]);
    switch (rng_.below(3)) {
    case 0: local(b, type); break;
    case 1: element(b, "LB = " + label() + " => $O " + keyword(rng_, "NewDec") + "(" + fresh() + " : " + type + ") ^ $OLB = NEXT;"); break;
    default:
        if (partSite(Site::Sort::Types) < 0)
            return false;
        item(Site::Sort::Types, fresh("Mq") + " = " + type);
        break;
    }
    return true;
}

bool Planter::unionObject()
{
    const int b = body();
    if (b < 0)
        return false;
    const int at = mark();
    // One field that holds what needs construction: a String, or a record of
    // the program that holds one (no field is a Stream or a control).
    std::string held, shown;
    const auto record = anyNamed([](const TypeRef& t) {
        if (t->kind != Kind::Record)
            return false;
        for (const Field& f : t->fields)
            if (f.type->kind == Kind::String)
                return true;
        return false;
    });
    if (record && rng_.chance(40)) {
        held = shown = record->named;
    } else {
        held = keyword(rng_, "String");
        shown = "String";
    }
    std::vector<std::string> fields;
    for (int i = rng_.below(3); i > 0; --i) {
        Sort f;
        f.kind = rng_.pick(std::vector<Kind>{Kind::Int, Kind::Float, Kind::Bool});
        fields.push_back(fresh("fq") + " : " + typeText(f));
    }
    const std::string name = fresh("fq");
    fields.insert(fields.begin() + rng_.below(static_cast<int>(fields.size()) + 1), name + " : " + held);
    std::string text;
    for (const std::string& f : fields)
        text += (text.empty() ? "" : "; ") + f;
    const std::string type = markText(at) + keyword(rng_, "Union") + "(" + text + ")";
    diag(kOther, at, "type",
         "Union field " + name + " has type " + shown +
             ": a union cannot hold a String, a Stream or a control variable, nor a value that holds one; use a record");
    switch (rng_.below(3)) {
    case 0: local(b, type); break;
    case 1: element(b, "LB = " + label() + " => $O " + keyword(rng_, "NewDec") + "(" + fresh() + " : " + type + ") ^ $OLB = NEXT;"); break;
    default:
        if (partSite(Site::Sort::Types) < 0)
            return false;
        item(Site::Sort::Types, fresh("Mq") + " = " + type);
        break;
    }
    return true;
}

bool Planter::packageTypes()
{
    if (partSite(Site::Sort::Packages) < 0)
        return false;
    const std::string name = fresh("mqk");
    const int at = mark();
    diag(kOther, at, "unitTypePart",
         "The %Type part of " + name +
             " is not supported: a package or an agent cannot declare types; declare them in the %Type part of the program");
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + name + " : " + markText(at) + "%Type [ " + fresh("Mq") + " = " +
                                   typeText(anySort(false)) + " ] ]");
    return true;
}

bool Planter::fatherOfItself()
{
    if (partSite(Site::Sort::Packages) < 0)
        return false;
    const std::string name = fresh("mqk");
    const int at = mark();
    diag(kOther, at, "declFather", "package " + name + " can't be a father of itself");
    item(Site::Sort::Packages, keyword(rng_, "%Pack") + " [ " + name + " : %Father [ " + markText(at) + name + " ] ]");
    return true;
}

bool Planter::literalRange()
{
    const int b = body();
    if (b < 0)
        return false;
    static const std::vector<std::string> texts = {"2147483648", "02147483648", "4294967296", "99999999999", "2147483650"};
    const std::string text = rng_.pick(texts);
    const int at = mark();
    diag(kOther, at, "constant1", "the integer literal " + text + " is out of the range of Integer");
    use(b, markText(at) + text, Sort());
    return true;
}

// ---- channels and controls --------------------------------------------

std::optional<Planter::OwnProcess> Planter::ownProcess(const std::optional<Sort>& in, const std::optional<Sort>& out,
                                                       const std::vector<std::string>& locals,
                                                       const std::vector<std::string>& statements)
{
    if (partSite(Site::Sort::Processes) < 0)
        return std::nullopt;
    OwnProcess p;
    p.name = fresh("mqw");
    std::string head;
    if (in) {
        p.inAt = mark();
        head += keyword(rng_, "%Chn/") + " " + markText(p.inAt) + "inq(k : NM, *) : " + typeText(*in);
    }
    if (out) {
        p.outAt = mark();
        head += (head.empty() ? "" : "; ") + keyword(rng_, "%Chn/") + " " + markText(p.outAt) + "out(*, j : NM) : " + typeText(*out);
    }
    std::string text = p.name + "(" + head + ") == [ ";
    if (!locals.empty()) {
        std::string list;
        for (const std::string& l : locals)
            list += (list.empty() ? "" : "; ") + l;
        text += keyword(rng_, "%Loc") + " [ " + list + " ] ";
    }
    text += keyword(rng_, "%Stm") + " [ ";
    for (const std::string& st : statements)
        text += st + " ";
    text += "LB = " + label() + " => $OLB = " + keyword(rng_, "Stop") + " ] ]";
    item(Site::Sort::Processes, text);
    return p;
}

// A value of another sort than the channel carries, sent on it or received
// into it: in a process of the program that has the channel, or in one of
// the mistake's own.
bool Planter::send()
{
    const int b = body([](const Body& x) { return x.out != nullptr; });
    Sort carried = anySort();
    if (b >= 0 && rng_.chance(70))
        carried = sortOf(map_.bodies[b].out);
    Sort s = anySort();
    while (same(s, carried) || (!s.basic() && !carried.basic() && s.kind == carried.kind))
        s = anySort();
    if (b >= 0 && same(carried, sortOf(map_.bodies[b].out))) {
        const Operand x = value(b, s);
        diag(kOperator, x.at, x.rule, "illegal op: ! with left operand has type  and right operand has type " + typeName(s));
        element(b, "LB = " + label() + " => $O out ! " + x.text + " ^ $OLB = NEXT;");
        return true;
    }
    std::vector<std::string> locals;
    Operand x;
    if (s.basic() && rng_.chance(50)) {
        x = literal(s.kind);
    } else {
        x.at = mark();
        x.rule = "variable";
        const std::string name = fresh();
        locals.push_back(name + " : " + typeText(s));
        x.text = markText(x.at) + name;
        x.sort = s;
    }
    diag(kOperator, x.at, x.rule, "illegal op: ! with left operand has type  and right operand has type " + typeName(s));
    return ownProcess(std::nullopt, carried, locals, {"LB = " + label() + " => $O out ! " + x.text + " ^ $OLB = NEXT;"}).has_value();
}

bool Planter::receive()
{
    const int b = body([](const Body& x) { return x.in != nullptr; });
    Sort carried = anySort();
    if (b >= 0 && rng_.chance(70))
        carried = sortOf(map_.bodies[b].in);
    Sort s = anySort();
    while (same(s, carried) || (!s.basic() && !carried.basic() && s.kind == carried.kind))
        s = anySort();
    if (b >= 0 && same(carried, sortOf(map_.bodies[b].in))) {
        const Operand x = variable(b, s, true);
        diag(kOperator, x.at, x.rule, "illegal op: ? with left operand has type  and right operand has type " + typeName(s));
        element(b, "LB = " + label() + " => $O inq ? " + x.text + " ^ $OLB = NEXT;");
        return true;
    }
    Operand x;
    x.at = mark();
    x.rule = "variable";
    const std::string name = fresh();
    x.text = markText(x.at) + name;
    diag(kOperator, x.at, x.rule, "illegal op: ? with left operand has type  and right operand has type " + typeName(s));
    return ownProcess(carried, std::nullopt, {name + " : " + typeText(s)},
                      {"LB = " + label() + " => $O inq ? " + x.text + " ^ $OLB = NEXT;"})
        .has_value();
}

// A channel used the other way, or a variable used as a channel.
bool Planter::channelDirection()
{
    const int at = mark();
    const int r = rng_.below(5);
    if (r == 4) {
        const int b = body();
        if (b < 0)
            return false;
        int declared = -1;
        const Sort held = anySort();
        const std::string name = local(b, typeText(held), &declared);
        const bool sending = rng_.chance(50);
        const Operand x = sending ? value(b, anySort()) : variable(b, anySort(), true);
        reference(at, "assignmentEquation", name, sending ? kRefOutput : kRefInput, kDefLocal, declared);
        diag(kOperator, x.at, x.rule,
             std::string("illegal op: ") + (sending ? "!" : "?") + " with left operand has type " + typeName(held) +
                 " and right operand has type " + typeName(x.sort));
        element(b, "LB = " + label() + " => $O " + markText(at) + name + (sending ? " ! " : " ? ") + x.text + " ^ $OLB = NEXT;");
        return true;
    }
    const Sort carried = anySort();
    const bool onInput = r == 0 || r == 2;  // the input channel used to send, or the output one to receive
    std::vector<std::string> locals;
    std::string statement;
    Operand x;
    std::vector<Diag> found;
    const std::string channel = onInput ? "inq" : "out";
    if (r < 2) {
        // An equation: "$O inq ! value" or "$O out ? variable".
        x.at = mark();
        x.rule = "variable";
        const std::string name = fresh();
        locals.push_back(name + " : " + typeText(carried));
        x.text = markText(x.at) + name;
        statement = "LB = " + label() + " => $O " + markText(at) + channel + (onInput ? " ! " : " ? ") + x.text + " ^ $OLB = NEXT;";
    } else {
        // A test: "inq!" or "out?".
        const std::string target = fresh();
        locals.push_back(target + " : " + keyword(rng_, "Bool"));
        statement = "LB = " + label() + " => $O " + target + " = " + markText(at) + channel + (onInput ? "!" : "?") + " ^ $OLB = NEXT;";
    }
    const auto p = onInput ? ownProcess(carried, std::nullopt, locals, {statement}) : ownProcess(std::nullopt, carried, locals, {statement});
    if (!p)
        return false;
    const std::string rule = r < 2 ? "assignmentEquation" : "expression";
    reference(at, rule, channel, onInput ? kRefOutput : kRefInput, onInput ? kDefInput : kDefOutput, onInput ? p->inAt : p->outAt);
    if (r < 2)
        diag(kOperator, x.at, x.rule,
             std::string("illegal op: ") + (onInput ? "!" : "?") + " with left operand has type  and right operand has type " +
                 typeName(carried));
    else
        diag(kOperator, at, rule, std::string("illegal op: ") + (onInput ? "!" : "?") + " with operand has type ");
    return true;
}

// A variable that is no control bound to a process, or deleted.
bool Planter::controlEquation()
{
    const bool binding = rng_.chance(50);
    std::optional<OwnProcess> p;
    if (binding && !(p = ownProcess(std::nullopt, std::nullopt, {}, {})))
        return false;
    const int b = body([&](const Body& x) { return !binding || x.afterProcesses; });
    if (b < 0)
        return false;
    int declared = -1;
    const Sort s = anySort();
    const std::string name = local(b, typeText(s), &declared);
    const int at = mark(), process = mark();
    reference(at, "assignmentEquation", name, 7, kDefLocal, declared);
    if (binding) {
        diag(kOperator, process, "assignmentEquation", "illegal op: == with operand has type " + typeName(s));
        element(b, "LB = " + label() + " => $O " + markText(at) + name + " == " + markText(process) + p->name + " ^ $OLB = NEXT;");
    } else {
        diag(kOperator, at, "assignmentEquation", "illegal op: delete with operand has type " + typeName(s));
        element(b, "LB = " + label() + " => $O " + keyword(rng_, "Delete") + "(" + markText(at) + name + ") ^ $OLB = NEXT;");
    }
    return true;
}

}  // namespace

// ---- process starts -------------------------------------------------------

namespace {

// A process the mistake declares, with its channel formals.
struct Channel {
    std::string formal;
    bool input = false;
    Sort element;
};
struct ProcessDecl {
    std::string name;
    std::vector<std::pair<bool, std::pair<std::string, Sort>>> params;  // true: %Iop/
    std::vector<Channel> channels;
};

// One actual of a start: a value, a reference, or a channel whose peer
// receives from it ("h(peer, *)", an output) or sends to it ("h(*, peer)").
struct StartActual {
    enum Form { Value, Reference, Output, Input } form = Value;
    std::string formal, channel, peer;
    Operand value;
    int at = -1;  // the mark of the formal's name
    bool isChannel() const { return form == Output || form == Input; }
    std::string rule() const { return isChannel() ? "actualFormalPair" : value.rule; }
};
struct Start {
    std::string control;
    int at = -1;
    const ProcessDecl* process = nullptr;  // the process its control is bound to
    std::vector<StartActual> actuals;
};

bool fits(const Sort& to, const Sort& from, bool byReference)
{
    const bool logical = (is(to, Kind::Logic) && is(from, Kind::Bool)) || (is(to, Kind::Bool) && is(from, Kind::Logic));
    return same(to, from) || logical || (!byReference && numeric(to) && numeric(from));
}

}  // namespace

// Two processes of the mistake's own joined by one or two channels and
// started side by side, with one change that the checks refuse; what they
// report follows the checks of each pair of actuals of a start, of each
// start's actuals against its process's formals, of the whole statement's
// channels, and at the end of the source of the controls never bound.
bool Planter::start(Change change)
{
    const int b = body([](const Body& x) { return x.afterProcesses; });
    if (b < 0 || partSite(Site::Sort::Processes) < 0)
        return false;
    ProcessDecl a, c;
    a.name = fresh("mqw");
    c.name = fresh("mqw");
    auto sortFor = [&](bool channel) {
        // A channel carries a basic value or a named record, union or array.
        Sort s = anySort();
        while (channel && !s.basic() && s.kind == Kind::Pointer)
            s = anySort();
        return s;
    };
    for (ProcessDecl* p : {&a, &c})
        for (int i = rng_.below(3); i > 0; --i)
            p->params.push_back({rng_.chance(40), {fresh("aq"), sortFor(false)}});
    if (change == Change::ActualType && a.params.empty())
        a.params.push_back({rng_.chance(40), {fresh("aq"), sortFor(false)}});
    if (change == Change::SameFormal && rng_.chance(50)) {
        a.params.push_back({false, {fresh("aq"), sortFor(false)}});
    }
    Sort aliased;
    if (change == Change::Alias) {
        aliased = sortFor(false);
        a.params.push_back({false, {fresh("aq"), aliased}});
        a.params.push_back({true, {fresh("aq"), aliased}});
    }
    const Sort first = sortFor(true);
    const bool back = rng_.chance(50);
    const Sort second = sortFor(true);
    a.channels.push_back({"out", false, first});
    c.channels.push_back({"inq", true, first});
    if (back) {
        a.channels.push_back({"inq", true, second});
        c.channels.push_back({"out", false, second});
    }
    if (change == Change::ChannelTypes)
        while (same(c.channels[0].element, first) || (!first.basic() && !c.channels[0].element.basic()))
            c.channels[0].element = sortFor(true);
    // The heads.
    for (const ProcessDecl* p : {&a, &c}) {
        std::string head;
        for (const auto& param : p->params)
            head += (head.empty() ? "" : "; ") + keyword(rng_, param.first ? "%Iop/" : "%Inp/") + " " + param.second.first + " : " +
                    typeText(param.second.second);
        for (const Channel& ch : p->channels)
            head += (head.empty() ? "" : "; ") + keyword(rng_, "%Chn/") + " " + ch.formal + (ch.input ? "(k : NM, *) : " : "(*, j : NM) : ") +
                    typeText(ch.element);
        item(Site::Sort::Processes, p->name + "(" + head + ") == [ %Stm [ LB = " + label() + " => $OLB = " + keyword(rng_, "Stop") + " ] ]");
    }
    // The controls and their binding.
    Start sa, sc;
    sa.control = fresh("mqc");
    sc.control = fresh("mqc");
    sa.process = &a;
    sc.process = &c;
    items_[map_.bodies[b].locals].push_back(sa.control + " : " + keyword(rng_, "NM"));
    items_[map_.bodies[b].locals].push_back(sc.control + " : " + keyword(rng_, "NM"));
    std::string third;
    if (change == Change::NotStarted || change == Change::Unbound) {
        third = fresh("mqc");
        items_[map_.bodies[b].locals].push_back(third + " : " + keyword(rng_, "NM"));
    }
    std::string binding = "LB = " + label() + " => $O " + sa.control + " == " + a.name + " ^ $O " + sc.control + " == " + c.name;
    if (change == Change::NotStarted)
        binding += " ^ $O " + third + " == " + c.name;
    element(b, binding + " ^ $OLB = NEXT;");
    // The actuals: the values and references, then the channels.
    auto params = [&](Start& st, const ProcessDecl& p) {
        for (const auto& param : p.params) {
            StartActual x;
            x.form = param.first ? StartActual::Reference : StartActual::Value;
            x.formal = param.second.first;
            Formal f;
            f.iop = param.first;
            f.sort = param.second.second;
            x.value = actualFor(b, f);
            st.actuals.push_back(x);
        }
    };
    params(sa, a);
    params(sc, c);
    auto channel = [](const std::string& name, StartActual::Form form, const std::string& peer, const std::string& formal) {
        StartActual x;
        x.form = form;
        x.channel = name;
        x.peer = peer;
        x.formal = formal;
        return x;
    };
    sa.actuals.push_back(channel("h1", StartActual::Output, sc.control, "out"));
    sc.actuals.push_back(channel("h1", StartActual::Input, sa.control, "inq"));
    if (back) {
        sa.actuals.push_back(channel("h2", StartActual::Input, sc.control, "inq"));
        sc.actuals.push_back(channel("h2", StartActual::Output, sa.control, "out"));
    }
    std::vector<Start> starts = {sa, sc};
    if (rng_.chance(40))
        std::swap(starts[0], starts[1]);
    Start& sender = starts[starts[0].process == &a ? 0 : 1];
    Start& receiver = starts[starts[0].process == &a ? 1 : 0];
    // The change.
    switch (change) {
    case Change::ActualType: {
        std::vector<StartActual*> plain;
        for (StartActual& x : sender.actuals)
            if (!x.isChannel())
                plain.push_back(&x);
        StartActual& x = *rng_.pick(plain);
        Sort to;
        for (const auto& param : a.params)
            if (param.second.first == x.formal)
                to = param.second.second;
        Sort s;
        do
            s = anySort();
        while (fits(to, s, x.form == StartActual::Reference));
        x.value = x.form == StartActual::Reference ? variable(b, s, true) : value(b, s);
        break;
    }
    case Change::SameFormal: {
        std::vector<std::size_t> plain;
        for (std::size_t i = 0; i < sender.actuals.size(); ++i)
            if (sender.actuals[i].form == StartActual::Value)
                plain.push_back(i);
        if (plain.empty()) {
            // Two channels of one formal, to different peers.
            StartActual x = sender.actuals.back();
            x.channel = "h3";
            x.peer = x.peer == sc.control ? sa.control : sc.control;
            sender.actuals.push_back(x);
            break;
        }
        StartActual x = sender.actuals[rng_.pick(plain)];
        Sort to;
        for (const auto& param : a.params)
            if (param.second.first == x.formal)
                to = param.second.second;
        Formal f;
        f.sort = to;
        x.value = actualFor(b, f);
        sender.actuals.insert(sender.actuals.begin() + rng_.below(static_cast<int>(sender.actuals.size()) + 1), x);
        break;
    }
    case Change::Alias: {
        const Operand v = variable(b, aliased, true);
        const std::size_t n = a.params.size();
        // The value actual of the one formal, then the reference of the other, of one variable.
        for (StartActual& x : sender.actuals)
            if (x.formal == a.params[n - 2].second.first || x.formal == a.params[n - 1].second.first) {
                x.value = v;
                if (x.form == StartActual::Value)
                    x.value.typeset = v.typeset;
            }
        break;
    }
    case Change::SameControl: {
        Start again = rng_.chance(50) ? sender : receiver;
        starts.insert(starts.begin() + rng_.below(3), again);
        break;
    }
    case Change::ChannelTwice: {
        Start& st = rng_.chance(50) ? sender : receiver;
        StartActual x = st.actuals[static_cast<std::size_t>(rng_.below(static_cast<int>(st.actuals.size())))];
        while (!x.isChannel())
            x = st.actuals.back();
        x.channel = "h3";
        st.actuals.push_back(x);
        break;
    }
    case Change::NotStarted: {
        for (StartActual& x : sender.actuals)
            if (x.isChannel() && rng_.chance(70))
                x.peer = third;
        sender.actuals.back().peer = third;
        break;
    }
    case Change::Itself: {
        Start& st = rng_.chance(50) ? sender : receiver;
        st.actuals.back().peer = st.control;
        break;
    }
    case Change::Unmatched: {
        Start& st = rng_.chance(50) ? sender : receiver;
        st.actuals.erase(st.actuals.end() - 1 - (back && rng_.chance(50) ? 1 : 0));
        break;
    }
    case Change::ChannelTypes: break;
    case Change::Unbound: {
        Start st;
        st.control = third;
        starts.insert(starts.begin() + rng_.below(3), st);
        break;
    }
    }
    // The text: each formal's name and each control of a start marked.
    std::string text;
    for (Start& st : starts) {
        st.at = mark();
        std::string actuals;
        for (StartActual& x : st.actuals) {
            x.at = mark();
            std::string one;
            switch (x.form) {
            case StartActual::Value: one = keyword(rng_, "%Inp/") + " " + x.value.text + " | " + markText(x.at) + x.formal; break;
            case StartActual::Reference: one = keyword(rng_, "%Iop/") + " " + x.value.text + " | " + markText(x.at) + x.formal; break;
            case StartActual::Output:
                one = keyword(rng_, "%Chn/") + " " + x.channel + "(" + x.peer + ", *) | " + markText(x.at) + x.formal + "(" + x.peer + ", *)";
                break;
            case StartActual::Input:
                one = keyword(rng_, "%Chn/") + " " + x.channel + "(*, " + x.peer + ") | " + markText(x.at) + x.formal + "(*, " + x.peer + ")";
                break;
            }
            actuals += (actuals.empty() ? "" : "; ") + one;
        }
        text += (text.empty() ? "" : "; ") + markText(st.at) + st.control + "(" + actuals + ")";
    }
    element(b, "LB = " + label() + " => || [ " + text + " ];");

    // What the checks find, in the order they report it.
    std::vector<Diag> found;
    auto report = [&](int number, int at, const std::string& rule, const std::string& text) {
        found.push_back({kSemanticKind, number, at, rule, text});
    };
    for (const Start& st : starts) {
        // Each actual against those before it in the start.
        for (std::size_t i = 0; i < st.actuals.size(); ++i)
            for (std::size_t k = 0; k < i; ++k) {
                const StartActual& x = st.actuals[i];
                const StartActual& e = st.actuals[k];
                if (x.isChannel() && e.isChannel() && x.peer == e.peer && x.form == e.form)
                    report(kOther, x.at, x.rule(), kSemantic[kSamePeer]);
                else if (x.formal == e.formal)
                    report(kOther, x.at, x.rule(), kSemantic[kSameFormal]);
                else if (x.form == StartActual::Reference && e.form == StartActual::Value && x.value.typeset == e.value.typeset)
                    report(kOther, x.at, x.rule(), kSemantic[kIopAlias]);
            }
        // The values and references against the formals of the process bound.
        if (!st.process || st.actuals.empty())
            continue;
        for (const StartActual& x : st.actuals) {
            if (x.isChannel())
                continue;
            for (const auto& param : st.process->params) {
                if (param.second.first != x.formal || param.first != (x.form == StartActual::Reference))
                    continue;
                if (!fits(param.second.second, x.value.sort, param.first))
                    report(kTypeMismatch, st.actuals.back().at, st.actuals.back().rule(),
                           "In the start of process " + st.process->name + ", the actual " + (param.first ? "%IOP/ " : "%INP/ ") +
                               x.value.typeset + " | " + x.formal + " has type " + typeName(x.value.sort) + ", which parameter " +
                               x.formal + " of type " + typeName(param.second.second) + " cannot take");
                break;
            }
        }
    }
    {
        // The statement's checks stand where its walk ended: at the last
        // start's last formal, or at its control when it has no actuals.
        const Start& last = starts.back();
        const int at = last.actuals.empty() ? last.at : last.actuals.back().at;
        const std::string rule = last.actuals.empty() ? "prosCall" : last.actuals.back().rule();
        // The starts of one control.
        std::map<std::string, int> firstStart, earlier;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            firstStart.emplace(starts[i].control, static_cast<int>(i));
            for (int k = earlier[starts[i].control]++; k > 0; --k)
                report(kOther, at, rule, kSemantic[kSameControls]);
        }
        // Who sends to and receives from whom.
        struct Cell {
            bool sends = false, receives = false;
            std::optional<Sort> sendType, receiveType;
        };
        std::map<std::pair<int, int>, Cell> cells;
        auto elementOf = [](const ProcessDecl* p, const std::string& formal) -> std::optional<Sort> {
            if (p)
                for (const Channel& ch : p->channels)
                    if (ch.formal == formal)
                        return ch.element;
            return std::nullopt;
        };
        for (std::size_t i = 0; i < starts.size(); ++i)
            for (const StartActual& x : starts[i].actuals) {
                if (!x.isChannel())
                    continue;
                const auto peer = firstStart.find(x.peer);
                if (peer == firstStart.end()) {
                    report(kOther, at, rule, kSemantic[kNotStarted]);
                    continue;
                }
                Cell& cell = cells[{static_cast<int>(i), peer->second}];
                if (x.form == StartActual::Input) {
                    if (cell.receives)
                        report(kOther, at, rule, kSemantic[kInputTwice]);
                    cell.receives = true;
                    cell.receiveType = elementOf(starts[i].process, x.formal);
                } else {
                    if (cell.sends)
                        report(kOther, at, rule, kSemantic[kOutputTwice]);
                    cell.sends = true;
                    cell.sendType = elementOf(starts[i].process, x.formal);
                }
            }
        std::set<std::pair<int, int>> pairs;
        for (const auto& cell : cells) {
            if (cell.second.sends)
                pairs.insert(cell.first);
            if (cell.second.receives)
                pairs.insert({cell.first.second, cell.first.first});
        }
        for (int i = 0; i < static_cast<int>(starts.size()); ++i) {
            const auto own = cells.find({i, i});
            if (own != cells.end() && (own->second.sends || own->second.receives))
                report(kOther, at, rule, kSemantic[kItself]);
            for (const auto& pr : pairs) {
                if (pr.first != i)
                    continue;
                const auto out = cells.find(pr);
                const auto in = cells.find({pr.second, pr.first});
                const bool sends = out != cells.end() && out->second.sends;
                const bool received = in != cells.end() && in->second.receives;
                if (sends && !received)
                    report(kOther, at, rule, kSemantic[kNoRecv]);
                if (received && !sends)
                    report(kOther, at, rule, kSemantic[kNoSend]);
                if (sends && received && out->second.sendType && in->second.receiveType &&
                    !same(*out->second.sendType, *in->second.receiveType))
                    report(kOther, at, rule, kSemantic[kChannelTypes]);
            }
        }
    }
    // At the end of the source: a control started, bound nowhere and named nowhere else.
    if (change == Change::Unbound)
        for (const Start& st : starts)
            if (st.control == third)
                report(kOther, st.at, "prosCall",
                       "Control variable " + third + " is started but never bound to a process: bind it with $O " + third +
                           " == a process before the parallel statement starts it");
    if (found.empty())
        return false;
    diags_.insert(diags_.end(), found.begin(), found.end());
    return true;
}

// ---- the list and the programs ----------------------------------------------

const std::vector<std::pair<std::string, Planter::Writer>>& Planter::writers()
{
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
            text = s.before ? text + "; " : s.indent + "%Loc [ " + text + " ]\n";
            break;
        case Site::Sort::Statements:
            for (const std::string& item : items)
                text += s.indent + item + "\n";
            break;
        case Site::Sort::Packages:
            for (std::size_t k = 0; k < items.size(); ++k)
                text += s.indent + items[k] + (s.before || k + 1 < items.size() ? ";" : "") + "\n";
            break;
        default: {
            const std::string outer = s.indent.substr(1);
            for (std::size_t k = 0; k < items.size(); ++k)
                text += s.indent + items[k] + (s.before || k + 1 < items.size() ? ";" : "") + "\n";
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
    for (std::size_t i = 0; i < filled.size(); ++i) {
        const char c = filled[i];
        if (c == '\x10') {
            const std::size_t end = filled.find('\x11', i);
            places[std::stoi(filled.substr(i + 1, end - i - 1))] = {line, column};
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
        const std::pair<int, int> at = d.at < 0 ? std::make_pair(0, 0) : places.at(d.at);
        p.expected += "diag " + file + " " + std::to_string(at.first) + ":" + std::to_string(at.second) + " " +
                      std::to_string(d.kind) + " " + std::to_string(d.number) + " " + (d.rule.empty() ? "-" : d.rule) + "\n";
        const std::string text = placed(d.text);
        std::size_t start = 0;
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

const std::vector<std::string>& mistakeKinds()
{
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> names;
        for (const auto& w : Planter::writers())
            names.push_back(w.first);
        return names;
    }();
    return kinds;
}

std::vector<MistakeProgram> mistakePrograms(std::uint64_t seed, const std::vector<std::string>& files)
{
    const auto program = randomProgram(seed, {});
    std::vector<MistakeProgram> programs;
    const std::size_t kinds = mistakeKinds().size();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Seed by seed, program by program, the kinds in turn.
        const std::size_t first = static_cast<std::size_t>(((seed ? seed - 1 : 0) * files.size() + i) % kinds);
        for (std::size_t k = 0; k < kinds; ++k) {
            const std::size_t kind = (first + k) % kinds;
            Planter planter(*program, seed * 0x9E3779B97F4A7C15ULL + i * 0xC2B2AE3D27D4EB4FULL + kind);
            if (planter.plant(static_cast<int>(kind))) {
                programs.push_back(planter.render(mistakeKinds()[kind], files[i]));
                break;
            }
        }
    }
    return programs;
}

}  // namespace quvgen
