// Small helpers shared by the emitter files of the code generator.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "compiler/core/code_fragment.hpp"
#include "compiler/core/job_state.hpp"
#include "compiler/core/types.hpp"

namespace emit {
// The texts of a fragment that may be absent (after a recognition error):
// empty then. They are read in place, never copied on the way.
inline const std::string& noText() {
    static const std::string empty;
    return empty;
}
inline const std::string& typesetOf(const CodeFragment* f) {
    return f ? f->typeset : noText();
}
inline const std::string& codeOf(const CodeFragment* f) {
    return f ? f->code : noText();
}
inline const std::string& innerOf(const CodeFragment* f) {
    return f ? f->innerTypes : noText();
}
inline const std::string& protoOf(const CodeFragment* f) {
    return f ? f->prototypes : noText();
}

// The texts one after another, made in one allocation: the program's
// texts run to megabytes, and a chain of + would copy them again at each step.
inline std::string joined(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts)
        text.append(part.data(), part.size());
    return text;
}

// The texts before, then middle, then the texts after, built in middle's own
// block: a text of megabytes is not copied when its block has room for the
// others, as the block of a text that grew by appending mostly has.
inline std::string around(std::initializer_list<std::string_view> before, std::string middle,
                          std::initializer_list<std::string_view> after) {
    std::size_t size = middle.size();
    for (std::string_view part : before)
        size += part.size();
    for (std::string_view part : after)
        size += part.size();
    middle.reserve(size);
    middle.insert(0, joined(before));
    for (std::string_view part : after)
        middle.append(part.data(), part.size());
    return middle;
}

// The type a named type stands for, through any chain of names.
inline const Type* underlying(const Type* t) {
    while (auto named = dynamic_cast<const NamedType*>(t))
        t = named->target;
    return t;
}

inline bool isArray(const Type* t) {
    t = underlying(t);
    return t && t->getNumber() == Type::ARRAY;
}

// Whether t is the String type (a known type; a name for it counts).
inline bool isString(JobState& job, const Type* t) {
    return t && t->getNumber() != Type::UNKNOWN && Type::equal(t, job.types().stringType());
}

// An emitter handed no type (after a recognition error in the type) writes the unknown type.
inline const Type* orUnknown(JobState& job, const Type* t) {
    return t ? t : job.types().unknownType();
}

// Definitions of the records and unions the program made since the last call,
// each under its one C++ name, in the order they were made.
std::string recordDefinitions(JobState& job);

// The == and != of the record or union named cppName: field by field.
std::string recordEquality(const std::string& cppName, const RecordType* r);

// The C++ text of a variable, ready for a member, an index or a field: a
// variable of another frame is reached as "*(path_p_name)", which is grouped,
// or they would apply to the frame's pointer.
inline std::string selectable(const std::string& code) {
    return code.compare(0, 2, "*(") == 0 ? "(" + code + ")" : code;
}

// A C++ string literal of text (names of formals, which may hold any byte).
std::string quoted(const std::string& text);
// The C++ type-id of t, as a template argument.
std::string typeId(JobState& job, const Type* t);
// A text made on a variable's name (a CodeNames form beginning with its C++
// name), moved onto the variable's access: the two differ where the variable
// is reached through frames or written in its scope.
inline std::string onAccess(std::string text, const std::string& name, const std::string& access) {
    return text.replace(0, CodeNames::varName(name).size(), access);
}
// ---- the order of operands beside a value call (written_order.cpp) ----
void addRead(OperandEffects& to, const void* variable);
void addWrite(OperandEffects& to, const void* variable);
void addEffects(OperandEffects& to, const OperandEffects& from);
bool isEmpty(const OperandEffects& e);
// What computing e reads, its own variable among it, and what its calls
// write; nothing outside a body that holds a value call.
OperandEffects effectsOf(JobState& job, const Expression& e);
// The variable a designator names (a part of); null through a pointer.
const void* partOf(const Expression& e);
// What finding the place a designator names reads: nothing for a whole
// variable.
OperandEffects placeOf(JobState& job, const Expression& e);
void setOrder(JobState& job, Expression& e, OperandEffects effects, const void* part);
// What a store into target writes: its variable, or what others reach
// through a pointer or a reference parameter.
void addWrittenPlace(OperandEffects& to, const Expression& target);
// Whether the calls of writer may change what reader reads.
bool mayChange(JobState& job, const OperandEffects& writer, const OperandEffects& reader);
// Whether an operand written before another must be computed before it:
// where a call in either may change what the other reads, or both run calls.
bool mustComeFirst(JobState& job, const OperandEffects& first, bool firstRunsCall, const OperandEffects& second,
                   bool secondRunsCall);
// A temporary of the body being walked, declared before its statements: for
// a value of type t, or (placeTemporary) for the place of a designator of
// type t, a pointer. kept is the C++ expression that puts a value into a
// value temporary.
std::string valueTemporary(JobState& job, const Type* t);
std::string placeTemporary(JobState& job, const Type* t);
std::string kept(const std::string& temporary, const std::string& value, const Type* t);
// Files the semantic message `message` at the running walker's place.
void report(JobState& job, int message);
}  // namespace emit
