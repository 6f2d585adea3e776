// The writer of the mistakes planted in a random program (mistakes.hpp):
// the places of its text it takes, the values it writes, and the kinds of
// mistake with the diagnostics each must give, kept by concern in
// mistakes.cpp (the places, the values, the list and the copies written),
// mistake_kinds.cpp (operators, required types, constants, names, types and
// packages) and mistake_calls.cpp (calls, channels and process starts).
#pragma once

#include "mistakes.hpp"
#include "program_text.hpp"
#include "random_program.hpp"
#include "rng.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quvgen::planting {
// Marks in the planted text: "\x10" ID "\x11" before a place a diagnostic
// names. In an expected text "\x12" ID "\x13" stands for that place's line,
// "\x14" ID "\x15" for its column.
inline std::string markText(int id) { return "\x10" + std::to_string(id) + "\x11"; }
inline std::string lineOf(int id) { return "\x12" + std::to_string(id) + "\x13"; }
inline std::string columnOf(int id) { return "\x14" + std::to_string(id) + "\x15"; }

// The names of the definition and reference kinds that the symbol table's
// diagnostics give, as quvc shows them.
enum DefKind { kDefProcedure = 4, kDefProcess = 5, kDefType = 6, kDefConstant = 8, kDefLocal = 9, kDefFile = 11,
               kDefInput = 14, kDefOutput = 15 };
inline const char* const kDefNames[] = {"工程", "程序", "代理", "包块", "过程", "进程", "数据类型", "共享变量",
                                 "常数变量", "局部变量", "控制变量", "文件变量", "值引用参数", "地址引用参数",
                                 "输入通道", "输出通道"};
enum RefKind { kRefPackage, kRefProcedure, kRefProcess, kRefType, kRefVariable, kRefInput, kRefOutput, kRefControl,
               kRefFile };
inline const char* const kRefNames[] = {"包块/代理", "过程", "进程", "类型", "变量", "输入通道", "输出通道", "控制变量", "文件变量"};

// The number-table texts of the other semantic checks.
inline const char* const kSemantic[] = {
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

inline const int kSemanticKind = 3;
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

inline bool same(const Sort& a, const Sort& b) { return a.named == b.named && (!a.basic() || a.kind == b.kind); }
inline bool numeric(const Sort& s) { return s.basic() && (s.kind == Kind::Int || s.kind == Kind::Float); }
inline bool is(const Sort& s, Kind k) { return s.basic() && s.kind == k; }

inline std::string typeName(const Sort& s)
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

inline Sort sortOf(const TypeRef& t)
{
    Sort s;
    s.kind = t->kind;
    if (!t->basic())
        s.named = t->name;
    return s;
}

// What the typing rules accept: "=", "/=" and the assignment; the order
// comparisons; "$C" and "$V"; "+"; "-", "*" and "/"; "Mod".
inline bool equalityAccepts(const Sort& l, const Sort& r)
{
    return same(l, r) || (numeric(l) && numeric(r)) || ((is(l, Kind::Logic) || is(l, Kind::Bool)) && (is(r, Kind::Logic) || is(r, Kind::Bool)));
}
inline bool comparisonAccepts(const Sort& l, const Sort& r)
{
    if (same(l, r))
        return is(l, Kind::Int) || is(l, Kind::Float) || is(l, Kind::String);
    return numeric(l) && numeric(r);
}
inline bool logicAccepts(const Sort& l, const Sort& r) { return is(l, Kind::Bool) && is(r, Kind::Bool); }
inline bool additionAccepts(const Sort& l, const Sort& r) { return (numeric(l) && numeric(r)) || (is(l, Kind::String) && r.basic()); }
inline bool arithmeticAccepts(const Sort& l, const Sort& r) { return numeric(l) && numeric(r); }
inline bool moduloAccepts(const Sort& l, const Sort& r) { return is(l, Kind::Int) && is(r, Kind::Int); }

// An operand as written: its text with the mark of its last leaf, the type
// it has and the rule that walks that leaf.
struct Operand {
    std::string text;
    Sort sort;
    int at = -1;
    std::string rule;
    std::string typeset;  // the text the checks quote for it (a variable's designator)
};

// The text the checks quote for a literal: its own, but none for a truth value.
inline std::string quotedLiteral(const std::string& text)
{
    return text[0] == '$' || text[0] == 'T' || text[0] == 't' || text[0] == 'F' || text[0] == 'f' ? "" : text;
}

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
    // A constant of sort S (any sort where S is none) that body B sees, or one
    // of its own, and the mark of its declared name.
    std::optional<std::pair<std::string, int>> constant(int b, std::optional<Sort>& s);
    bool constantWrite();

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

}  // namespace quvgen::planting
