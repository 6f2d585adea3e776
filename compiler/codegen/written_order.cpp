// The order of operands beside a value call. C++ computes the operands of most
// operators and the arguments of a call in any order, QUV/E in the order they
// are written: an operand is taken first, into a temporary of the body, only
// where a call beside it may change what it reads (or where both run calls,
// which may read input or print). Every other operand stays as written.
//
// What a call may change: a built-in writes only its target; a procedure its
// reference actuals and what others reach (a pointer, a reference parameter,
// the program's and the packages' variables, an enclosing procedure's, a
// local the file hands out by reference or address), and a procedure of the
// body's own %Proc part the body's variables too, through its frame.
#include <algorithm>

#include "compiler/core/base.hpp"
#include "compiler/core/symbols.hpp"
#include "compiler/codegen/codegen.hpp"
#include "compiler/codegen/emit_support.hpp"

namespace {
// More variables than this in one list count as any: the lists of a long
// operator chain stay short, and a chain costs linear time in its length.
const std::size_t kListedVariables = 16;

bool holds(const std::vector<const void*>& list, const void* v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

bool reached(JobState& job, const void* variable) {
    return !job.callReach || job.callReach->reachedByCalls(variable);
}

bool readsSomething(const OperandEffects& e) {
    return !e.reads.empty() || e.readsAny || e.readsReached;
}
}  // namespace

namespace emit {

void addRead(OperandEffects& to, const void* variable) {
    if (to.readsAny || holds(to.reads, variable))
        return;
    if (to.reads.size() == kListedVariables) {
        to.reads.clear();
        to.readsAny = true;
        return;
    }
    to.reads.push_back(variable);
}

void addWrite(OperandEffects& to, const void* variable) {
    if (to.writesAny || holds(to.writes, variable))
        return;
    if (to.writes.size() == kListedVariables) {
        to.writes.clear();
        to.writesAny = to.writesReached = true;
        return;
    }
    to.writes.push_back(variable);
}

void addEffects(OperandEffects& to, const OperandEffects& from) {
    for (const void* v : from.reads)
        addRead(to, v);
    for (const void* v : from.writes)
        addWrite(to, v);
    to.readsAny = to.readsAny || from.readsAny;
    to.readsReached = to.readsReached || from.readsReached;
    to.writesReached = to.writesReached || from.writesReached;
    to.writesAny = to.writesAny || from.writesAny;
    if (to.readsAny)
        to.reads.clear();
    if (to.writesAny)
        to.writes.clear();
}

bool isEmpty(const OperandEffects& e) {
    return e.reads.empty() && e.writes.empty() && !e.readsAny && !e.readsReached && !e.writesReached && !e.writesAny;
}

OperandEffects effectsOf(JobState& job, const Expression& e) {
    if (!job.orderOperands)
        return OperandEffects();
    OperandEffects effects = e.order.get() ? e.order.get()->effects : OperandEffects();
    // A constant is never written; a reference parameter stands for a
    // variable of the caller's, which others may reach.
    if (const auto* variable = static_cast<const VarNode*>(e.wholeOf)) {
        if (variable->getDefType() != DEF_CONSTANT)
            addRead(effects, variable);
        if (variable->getDefType() == DEF_REF_PARAM)
            effects.readsReached = true;
    }
    return effects;
}

const void* partOf(const Expression& e) {
    if (e.wholeOf)
        return e.wholeOf;
    return e.order.get() ? e.order.get()->partOf : nullptr;
}

// The place of a part is found by reading what its indexes and pointers
// read; all that the part's value reads is taken for it, more than it needs
// at times, never less.
OperandEffects placeOf(JobState& job, const Expression& e) {
    return e.wholeOf ? OperandEffects() : effectsOf(job, e);
}

void setOrder(JobState& job, Expression& e, OperandEffects effects, const void* part) {
    if (!job.orderOperands || (isEmpty(effects) && !part)) {
        e.order.reset();
        return;
    }
    Expression::Order& order = e.order.made();
    order.effects = std::move(effects);
    order.partOf = part;
}

void addWrittenPlace(OperandEffects& to, const Expression& target) {
    // A designator keeps its variable's definition kind: a reference
    // parameter's variable is the caller's, which others may reach.
    const void* variable = partOf(target);
    if (variable)
        addWrite(to, variable);
    if (!variable || target.attribute == DEF_REF_PARAM)
        to.writesReached = true;
}

bool mayChange(JobState& job, const OperandEffects& writer, const OperandEffects& reader) {
    if (writer.writesAny)
        return readsSomething(reader);
    if (reader.readsAny)
        return !writer.writes.empty() || writer.writesReached;
    if (writer.writesReached && reader.readsReached)
        return true;
    for (const void* w : writer.writes)
        if (holds(reader.reads, w) || (reader.readsReached && reached(job, w)))
            return true;
    if (writer.writesReached)
        for (const void* r : reader.reads)
            if (reached(job, r))
                return true;
    return false;
}

bool mustComeFirst(JobState& job, const OperandEffects& first, bool firstRunsCall, const OperandEffects& second,
                   bool secondRunsCall) {
    if (firstRunsCall && secondRunsCall)
        return true;
    return (secondRunsCall && mayChange(job, second, first)) || (firstRunsCall && mayChange(job, first, second));
}

namespace {
// The next temporary of the statement that a declaration of type t declares
// (declarator makes the declaration of a name).
template <typename Declarator>
std::string temporary(JobState& job, const std::string& kind, Declarator declarator) {
    JobState::Temporaries::Names& names = job.temporaries.byType[kind];
    if (names.used == names.names.size()) {
        names.names.push_back(CodeNames::nextTemp(job));
        job.temporaries.declarations += declarator(names.names.back()) + base::semicolon() + base::newline();
    }
    return names.names[names.used++];
}
}  // namespace

std::string valueTemporary(JobState& job, const Type* t) {
    t = orUnknown(job, t);
    return temporary(job, typeId(job, t), [t](const std::string& name) { return CodeNames::declaration(name, t); });
}

std::string placeTemporary(JobState& job, const Type* t) {
    t = orUnknown(job, t);
    return temporary(job, "*" + typeId(job, t),
                     [t](const std::string& name) { return CodeNames::declaration("(*" + name + ")", t); });
}

std::string kept(const std::string& temporary, const std::string& value, const Type* t) {
    if (isArray(t))
        return joined({"quv_assign(", temporary, ", ", value, ")"});
    return joined({temporary, " = ", value});
}

}  // namespace emit

void codegen::releaseTemporaries(JobState& job) {
    for (auto& kind : job.temporaries.byType)
        kind.second.used = 0;
}

std::string codegen::takeTemporaries(JobState& job) {
    std::string declarations;
    declarations.swap(job.temporaries.declarations);
    job.temporaries.byType.clear();
    return declarations;
}
