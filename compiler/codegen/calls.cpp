// Procedure calls and their actual parameters, and the input/output built-ins.
//
// No call text ends in ";": a call is either a statement, whose call action
// adds the ";", or a value, which the call expression puts before a comma.
#include "compiler/core/base.hpp"
#include "compiler/core/diagnostics.hpp"
#include "compiler/core/symbols.hpp"
#include "compiler/core/types.hpp"
#include "compiler/codegen/codegen.hpp"
#include "compiler/codegen/emit_support.hpp"

namespace {
using emit::codeOf;
using emit::typesetOf;

// Messages of QUVException::makeSemantic (ORDER: the semantic message table).
enum CallMessage {
    SAME_FORMAL = 4,
    ACTUAL_COUNT = 6,
    NO_SUCH_FORMAL = 7,
    ATTRIB_MISMATCH = 18
};

using emit::report;

std::string fileTypeset(const VarNode* f) {
    return f && f->getExpression() ? f->getExpression()->getTypeset() : std::string();
}

// The stream, ready for its members (also when it is reached through a frame).
std::string fileCode(const VarNode* f) {
    return f && f->getExpression() ? emit::selectable(f->getExpression()->getCode()) : std::string();
}

template <typename T>
std::string joinedTypesets(const std::vector<T*>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : ",") + typesetOf(items[i]);
    return text;
}

// The items of a write: a String item is parenthesised.
std::string written(const std::vector<OperatorExpression*>& items) {
    std::string text;
    for (const OperatorExpression* item : items) {
        bool isString = item && Type::equalsBasic(item->getType(), Type::STRING);
        text += " << " + (isString ? "(" + codeOf(item) + ")" : codeOf(item));
    }
    return text;
}

std::string read(const std::vector<Expression*>& items) {
    std::string text;
    for (const Expression* item : items)
        text += " >> " + codeOf(item);
    return text;
}

// What a built-in's call reads of an operand, and what it stores into.
void readsOf(JobState& job, ProcCall& call, const Expression* operand) {
    if (operand)
        emit::addEffects(call.effects, emit::effectsOf(job, *operand));
}

void storesInto(JobState& job, ProcCall& call, const Expression* target) {
    if (!target)
        return;
    emit::addEffects(call.effects, emit::placeOf(job, *target));
    emit::addWrittenPlace(call.effects, *target);
}

std::string peerName(const VarNode* peer) {
    return peer && peer->getExpression() ? peer->getExpression()->getTypeset() : std::string();
}

Type* peerType(const VarNode* peer) {
    return peer && peer->getExpression() ? peer->getExpression()->getType() : nullptr;
}
}  // namespace

// ---- actual parameters --------------------------------------------------------------------------

std::unique_ptr<ActualParam> codegen::createInActual(JobState& job, const Expression* expression, std::string formal) {
    auto a = std::make_unique<ActualParam>();
    a->attribute = DEF_VALUE_PARAM;
    a->typeset = "%INP/ " + typesetOf(expression) + " | " + formal;
    a->actualCode = codeOf(expression);
    a->formalName = formal;
    a->type = expression ? expression->getType() : nullptr;
    if (expression) {
        a->runsCall = expression->runsCall;
        a->computed = emit::effectsOf(job, *expression);
    }
    return a;
}

std::unique_ptr<ActualParam> codegen::createIoActual(JobState& job, const Expression* variable, std::string formal) {
    auto a = std::make_unique<ActualParam>();
    a->attribute = DEF_REF_PARAM;
    a->typeset = "%IOP/ " + typesetOf(variable) + " | " + formal;
    a->actualCode = codeOf(variable);
    // An array value parameter is a pointer in C++; the formal wants the array.
    if (variable && variable->getAttribute() == DEF_VALUE_PARAM && emit::isArray(variable->getType()))
        a->actualCode = "quv_runtime::array_ref< " + CodeNames::declaration("", variable->getType()) + " >(" +
                        a->actualCode + ")";
    a->formalName = formal;
    a->type = variable ? variable->getType() : nullptr;
    // A whole variable is the same variable whatever a call does; an element's
    // index or a pointer may change. The procedure reads and may write it.
    if (variable) {
        a->runsCall = variable->runsCall;
        a->computed = emit::placeOf(job, *variable);
        a->handed = emit::effectsOf(job, *variable);
        emit::addWrittenPlace(a->handed, *variable);
    }
    return a;
}

std::unique_ptr<ActualParam> codegen::createChanInActual(JobState&, std::string channel, VarNode* peer, std::string formal) {
    auto a = std::make_unique<ActualParam>();
    a->attribute = DEF_INPUT_CHANNEL;
    a->typeset = "%CHN/ " + channel + " (*," + peerName(peer) + ")" + " | " + formal + " (*, nouse)";
    a->actualCode = CodeNames::varName(channel);
    a->formalName = formal;
    a->peerControl = peerName(peer);
    a->type = peerType(peer);
    return a;
}

std::unique_ptr<ActualParam> codegen::createChanOutActual(JobState&, std::string channel, VarNode* peer, std::string formal) {
    auto a = std::make_unique<ActualParam>();
    a->attribute = DEF_OUTPUT_CHANNEL;
    a->typeset = "%CHN/ " + channel + " (" + peerName(peer) + ",*)" + " | " + formal + " (nouse,*)";
    a->actualCode = CodeNames::varName(channel);
    a->formalName = formal;
    a->peerControl = peerName(peer);
    a->type = peerType(peer);
    return a;
}

// ---- procedure calls ---------------------------------------------------------------------------

namespace {
// The C++ argument of an actual as the formal at position j takes it: an
// array value parameter gets a copy that lives as long as the call, as C++
// would pass the caller's own array as a pointer.
std::string argumentOf(const ProNode* procedure, int j, const std::string& actual) {
    const Type* formal = procedure->getParamType(j);
    if (procedure->getParamAttrib(j) == DEF_VALUE_PARAM && emit::isArray(formal))
        return "quv_runtime::value_copy< " + CodeNames::declaration("", formal) + " >(" + actual + ")";
    return actual;
}

// Which actuals are computed before the others, in written order: C++
// computes a call's arguments in any order, so an actual is taken first where
// a call in it or in an actual after it may change what the other reads, or
// both run calls. The others are computed as C++ will, after those.
std::vector<bool> actualsFirst(JobState& job, const std::vector<std::unique_ptr<ActualParam>>& actuals) {
    std::vector<bool> first(actuals.size(), false);
    OperandEffects after;
    bool afterRunsCall = false;
    for (size_t i = actuals.size(); i-- > 0;) {
        const ActualParam& a = *actuals[i];
        first[i] = emit::mustComeFirst(job, a.computed, a.runsCall, after, afterRunsCall);
        emit::addEffects(after, a.computed);
        afterRunsCall = afterRunsCall || a.runsCall;
    }
    return first;
}

// The call of procedure with actuals[i] at formal position position[i]. An
// actual taken first is kept in a temporary of the body ("t = value, " before
// the call); a reference's place is kept as a pointer.
std::string callCode(JobState& job, const ProNode* procedure, const std::string& frame,
                     const std::vector<std::unique_ptr<ActualParam>>& actuals, const std::vector<int>& position) {
    const std::vector<bool> first = actualsFirst(job, actuals);
    std::vector<std::string> arguments(actuals.size());
    std::string steps;
    for (size_t i = 0; i < actuals.size(); ++i) {
        const ActualParam& a = *actuals[i];
        const int j = position[i];
        if (!first[i]) {
            arguments[j] = argumentOf(procedure, j, a.actualCode);
        } else if (a.attribute == DEF_REF_PARAM) {
            const std::string t = emit::placeTemporary(job, a.type);
            steps += emit::joined({t, " = &(", a.actualCode, "), "});
            arguments[j] = "(*" + t + ")";
        } else {
            // A private copy already, which the procedure may change as its own.
            const Type* formal = procedure->getParamType(j);
            const std::string t = emit::valueTemporary(job, formal);
            steps += emit::kept(t, a.actualCode, formal) + ", ";
            arguments[j] = t;
        }
    }
    std::string code = steps.empty() ? std::string() : "(" + steps;
    code += procedure->getCppName() + "(" + frame;
    for (const std::string& argument : arguments)
        code += "," + argument;
    code += ")";
    if (!steps.empty())
        code += ")";
    return code;
}

// A procedure reads and writes what it is handed, may write whatever others
// reach, and one of the body's own %Proc part the body's variables too.
OperandEffects procedureEffects(JobState& job, const ProNode* procedure,
                                const std::vector<std::unique_ptr<ActualParam>>& actuals) {
    OperandEffects effects;
    for (const auto& a : actuals) {
        emit::addEffects(effects, a->computed);
        emit::addEffects(effects, a->handed);
    }
    effects.writesReached = true;
    if (!job.callReach || job.callReach->seesBody(procedure)) {
        effects.writesAny = true;
        effects.writes.clear();
    }
    return effects;
}
}  // namespace

std::unique_ptr<ProcCall> codegen::createProcCall(JobState& job, ProNode* procedure, std::string frame,
                                                  const std::vector<std::unique_ptr<ActualParam>>& actuals) {
    auto call = std::make_unique<ProcCall>();
    std::string& typeset = call->typeset;
    std::string& code = call->code;
    std::string name = procedure ? procedure->getName() : std::string();
    typeset = name + "(";
    for (size_t i = 0; i < actuals.size(); ++i)
        typeset += (i == 0 ? "" : ";") + actuals[i]->getTypeset();
    typeset += ")";
    if (!procedure)
        return call;

    const int n = static_cast<int>(actuals.size());
    if (n != procedure->getParamCount()) {
        report(job, ACTUAL_COUNT);
        return call;
    }
    // The actual of each formal position, matched by the formal's name, and
    // the position of each actual.
    std::vector<const ActualParam*> byFormal(n, nullptr);
    std::vector<int> position;
    bool unmatched = false;
    bool twice = false;
    for (const auto& a : actuals) {
        int j = 0;
        while (j < n && procedure->getFormalParamName(j) != a->formalName)
            ++j;
        if (j == n) {
            report(job, NO_SUCH_FORMAL);
            unmatched = true;
            continue;
        }
        if (procedure->getParamAttrib(j) != a->attribute)
            report(job, ATTRIB_MISMATCH);
        if (byFormal[j]) {
            // Another formal is then left without an actual: no call can be made.
            report(job, SAME_FORMAL);
            twice = true;
            continue;
        }
        byFormal[j] = a.get();
        position.push_back(j);
    }
    if (unmatched)
        throwInternalFailure("paramorder=-1", "createProcCall");
    if (twice) {
        code.clear();
        return call;
    }
    code = callCode(job, procedure, frame, actuals, position);
    call->effects = procedureEffects(job, procedure, actuals);
    return call;
}

// ---- the built-ins -----------------------------------------------------------------------------

namespace {
// target = value for a built-in whose target is written before its value
// (Strlen, Feof): C++ computes the value first, so the target's place is
// taken first where a call in the value may move it, or a call in the place
// may change what the value reads (or read the file it asks of).
std::string storedFirst(JobState& job, const Expression* target, const Expression* operand,
                        const std::string& value) {
    const bool operandRunsCall = operand && operand->runsCall;
    const OperandEffects none;
    if (!target || !emit::mustComeFirst(job, emit::placeOf(job, *target), target->runsCall,
                                        operand ? emit::effectsOf(job, *operand) : none,
                                        operandRunsCall || !operand))
        return codeOf(target) + " = " + value;
    const std::string t = emit::placeTemporary(job, target->getType());
    return emit::joined({"(", t, " = &(", codeOf(target), "), *", t, " = ", value, ")"});
}
}  // namespace

std::unique_ptr<ProcCall> codegen::createFopen(JobState& job, VarNode* file, const Expression* name) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fopen(" + fileTypeset(file) + "," + typesetOf(name) + ")";
    call->code = fileCode(file) + ".open(" + codeOf(name) + ".c_str())";
    readsOf(job, *call, name);
    return call;
}

std::unique_ptr<ProcCall> codegen::createFclose(JobState&, VarNode* file) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fclose(" + fileTypeset(file) + ")";
    call->code = fileCode(file) + ".close()";
    return call;
}

std::unique_ptr<ProcCall> codegen::createFeof(JobState& job, VarNode* file, const Expression* target) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Feof(" + typesetOf(target) + "," + fileTypeset(file) + ")";
    call->code = storedFirst(job, target, nullptr, fileCode(file) + ".eof()");
    storesInto(job, *call, target);
    return call;
}

std::unique_ptr<ProcCall> codegen::createQuvEof(JobState& job, VarNode* file, const Expression* marker) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "QuvEof(" + fileTypeset(file) + "," + typesetOf(marker) + ")";
    call->code = "quveof(" + fileCode(file) + "," + codeOf(marker) + ")";
    readsOf(job, *call, marker);
    return call;
}

std::unique_ptr<ProcCall> codegen::createFread(JobState& job, VarNode* file, const std::vector<Expression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fread(" + fileTypeset(file);
    for (const Expression* item : items)
        call->typeset += "," + typesetOf(item);
    call->typeset += ")";
    call->code = fileCode(file) + read(items);
    for (const Expression* item : items)
        storesInto(job, *call, item);
    return call;
}

std::unique_ptr<ProcCall> codegen::createRead(JobState& job, const std::vector<Expression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Read(" + joinedTypesets(items) + ")";
    call->code = "std::cin" + read(items);
    for (const Expression* item : items)
        storesInto(job, *call, item);
    return call;
}

std::unique_ptr<ProcCall> codegen::createFwrite(JobState& job, VarNode* file, const std::vector<OperatorExpression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fwrite(" + fileTypeset(file);
    for (const OperatorExpression* item : items)
        call->typeset += "," + typesetOf(item);
    call->typeset += ")";
    call->code = fileCode(file) + written(items) + " << std::flush";
    for (const OperatorExpression* item : items)
        readsOf(job, *call, item);
    return call;
}

std::unique_ptr<ProcCall> codegen::createWrite(JobState& job, const std::vector<OperatorExpression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Write(" + joinedTypesets(items) + ")";
    call->code = "std::cout" + written(items) + " << std::flush";
    for (const OperatorExpression* item : items)
        readsOf(job, *call, item);
    return call;
}

std::unique_ptr<ProcCall> codegen::createFwriteln(JobState& job, VarNode* file, const std::vector<OperatorExpression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fwriteln(" + fileTypeset(file);
    for (const OperatorExpression* item : items)
        call->typeset += "," + typesetOf(item);
    call->typeset += ")";
    call->code = fileCode(file) + written(items) + " << std::endl << std::flush";
    for (const OperatorExpression* item : items)
        readsOf(job, *call, item);
    return call;
}

std::unique_ptr<ProcCall> codegen::createWriteln(JobState& job, const std::vector<OperatorExpression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Writeln(" + joinedTypesets(items) + ")";
    call->code = "std::cout" + written(items) + " << std::endl << std::flush";
    for (const OperatorExpression* item : items)
        readsOf(job, *call, item);
    return call;
}

// The character built-ins are statement blocks, which keep their local "c"
// apart from the function's names; used as a value they are a lambda called in place.
namespace {
std::string characterBlock(const std::string& body) {
    return base::openBrace() + body + base::closeBrace();
}

std::string characterValue(const std::string& body) {
    return "[&]()" + characterBlock(body) + "()";
}

// Reads one character, white space included; at the end of the input the target keeps its value.
std::string getBody(const std::string& stream, const std::string& target) {
    const std::string NL = base::newline();
    return "char c;" + NL + "if (" + stream + ".get(c))" + NL + target + " = c" + ";" + NL;
}

// pushBack puts the character c back.
std::string putBackBody(const std::string& source, const std::string& pushBack) {
    const std::string NL = base::newline();
    return "char c = " + emit::selectable(source) + "[0]" + ";" + NL + pushBack + ";" + NL;
}
}  // namespace

std::unique_ptr<ProcCall> codegen::createGetc(JobState& job, VarNode* file, const Expression* target) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Getc(" + fileTypeset(file) + "," + typesetOf(target) + ")";
    std::string body = getBody(fileCode(file), codeOf(target));
    call->code = characterBlock(body);
    call->valueCode = characterValue(body);
    storesInto(job, *call, target);
    return call;
}

std::unique_ptr<ProcCall> codegen::createGetchar(JobState& job, const Expression* target) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Getchar(" + typesetOf(target) + ")";
    std::string body = getBody("std::cin", codeOf(target));
    call->code = characterBlock(body);
    call->valueCode = characterValue(body);
    storesInto(job, *call, target);
    return call;
}

std::unique_ptr<ProcCall> codegen::createUnGetc(JobState& job, VarNode* file, const Expression* source) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "UnGetc(" + fileTypeset(file) + "," + typesetOf(source) + ")";
    std::string body = putBackBody(codeOf(source), fileCode(file) + ".pushback(c)");
    call->code = characterBlock(body);
    call->valueCode = characterValue(body);
    readsOf(job, *call, source);
    return call;
}

std::unique_ptr<ProcCall> codegen::createUnGetChar(JobState& job, const Expression* source) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "UnGetChar(" + typesetOf(source) + ")";
    // As a file's: also after a read met the end of the input.
    std::string body = putBackBody(codeOf(source), "quv_runtime::pushback(std::cin, c)");
    call->code = characterBlock(body);
    call->valueCode = characterValue(body);
    readsOf(job, *call, source);
    return call;
}

std::unique_ptr<ProcCall> codegen::createItoc(JobState& job, const Expression* value, const Expression* target) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Itoc(" + typesetOf(value) + "," + typesetOf(target) + ")";
    // C++ computes the value before the target's place, as written.
    call->code = codeOf(target) + " = itoc(" + codeOf(value) + ")";
    readsOf(job, *call, value);
    storesInto(job, *call, target);
    return call;
}

std::unique_ptr<ProcCall> codegen::createStrlen(JobState& job, const Expression* target, const Expression* value) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Strlen(" + typesetOf(target) + "," + typesetOf(value) + ")";
    // A String target holds the length as its decimal text, not as the
    // character whose code the length is.
    const bool text = target && target->getType() && Type::equalsBasic(target->getType(), Type::STRING);
    const std::string length = text ? "std::to_string(strlen(" + codeOf(value) + "))" : "strlen(" + codeOf(value) + ")";
    call->code = storedFirst(job, target, value, length);
    readsOf(job, *call, value);
    storesInto(job, *call, target);
    return call;
}
