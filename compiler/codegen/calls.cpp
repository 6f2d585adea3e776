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

std::string peerName(const VarNode* peer) {
    return peer && peer->getExpression() ? peer->getExpression()->getTypeset() : std::string();
}

Type* peerType(const VarNode* peer) {
    return peer && peer->getExpression() ? peer->getExpression()->getType() : nullptr;
}
}  // namespace

// ---- actual parameters --------------------------------------------------------------------------

std::unique_ptr<ActualParam> codegen::createInActual(JobState&, const Expression* expression, std::string formal) {
    auto a = std::make_unique<ActualParam>();
    a->attribute = DEF_VALUE_PARAM;
    a->typeset = "%INP/ " + typesetOf(expression) + " | " + formal;
    a->actualCode = codeOf(expression);
    a->formalName = formal;
    a->type = expression ? expression->getType() : nullptr;
    a->runsCall = expression && expression->runsCall;
    a->fixedActual = expression && expression->fixedValue;
    return a;
}

std::unique_ptr<ActualParam> codegen::createIoActual(JobState&, const Expression* variable, std::string formal) {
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
    // index or a pointer may change.
    a->runsCall = variable && variable->runsCall;
    a->fixedActual = variable && variable->wholeOf;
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

// How many actuals, from the first written, are computed before the others:
// those up to the last that runs a call, which itself only when an actual
// after it may be changed by its call.
size_t actualsFirst(const std::vector<std::unique_ptr<ActualParam>>& actuals) {
    size_t calls = 0;  // one past the last actual that runs a call
    for (size_t i = 0; i < actuals.size(); ++i)
        if (actuals[i]->runsCall)
            calls = i + 1;
    for (size_t i = calls; i < actuals.size(); ++i)
        if (!actuals[i]->fixedActual)
            return calls;
    return calls == 0 ? 0 : calls - 1;
}

// The call of procedure with actuals[i] at formal position position[i]. C++
// computes a call's arguments in any order: where an actual runs a call, the
// actuals written before it are computed first, in written order, unless no
// call can change them.
std::string callCode(JobState& job, const ProNode* procedure, const std::string& frame,
                     const std::vector<std::unique_ptr<ActualParam>>& actuals, const std::vector<int>& position) {
    const size_t ordered = actualsFirst(actuals);
    std::vector<std::string> arguments(actuals.size()), taken(ordered);
    for (size_t i = 0; i < actuals.size(); ++i) {
        const ActualParam& a = *actuals[i];
        const int j = position[i];
        if (i < ordered && !a.fixedActual) {
            taken[i] = CodeNames::nextTemp(job);
            arguments[j] = emit::takenName(taken[i], procedure->getParamType(j), a.attribute == DEF_REF_PARAM);
        } else {
            arguments[j] = argumentOf(procedure, j, a.actualCode);
        }
    }
    std::string code = procedure->getCppName() + "(" + frame;
    for (const std::string& argument : arguments)
        code += "," + argument;
    code += ")";
    for (size_t i = ordered; i-- > 0;)
        if (!taken[i].empty())
            code = emit::takeFirst(job, taken[i], actuals[i]->actualCode, procedure->getParamType(position[i]),
                                   actuals[i]->attribute == DEF_REF_PARAM, code);
    return code;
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
    return call;
}

// ---- the built-ins -----------------------------------------------------------------------------

std::unique_ptr<ProcCall> codegen::createFopen(JobState&, VarNode* file, const Expression* name) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fopen(" + fileTypeset(file) + "," + typesetOf(name) + ")";
    call->code = fileCode(file) + ".open(" + codeOf(name) + ".c_str())";
    return call;
}

std::unique_ptr<ProcCall> codegen::createFclose(JobState&, VarNode* file) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fclose(" + fileTypeset(file) + ")";
    call->code = fileCode(file) + ".close()";
    return call;
}

std::unique_ptr<ProcCall> codegen::createFeof(JobState&, VarNode* file, const Expression* target) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Feof(" + typesetOf(target) + "," + fileTypeset(file) + ")";
    call->code = codeOf(target) + " = " + fileCode(file) + ".eof()";
    return call;
}

std::unique_ptr<ProcCall> codegen::createQuvEof(JobState&, VarNode* file, const Expression* marker) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "QuvEof(" + fileTypeset(file) + "," + typesetOf(marker) + ")";
    call->code = "quveof(" + fileCode(file) + "," + codeOf(marker) + ")";
    return call;
}

std::unique_ptr<ProcCall> codegen::createFread(JobState&, VarNode* file, const std::vector<Expression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fread(" + fileTypeset(file);
    for (const Expression* item : items)
        call->typeset += "," + typesetOf(item);
    call->typeset += ")";
    call->code = fileCode(file) + read(items);
    return call;
}

std::unique_ptr<ProcCall> codegen::createRead(JobState&, const std::vector<Expression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Read(" + joinedTypesets(items) + ")";
    call->code = "std::cin" + read(items);
    return call;
}

std::unique_ptr<ProcCall> codegen::createFwrite(JobState&, VarNode* file, const std::vector<OperatorExpression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fwrite(" + fileTypeset(file);
    for (const OperatorExpression* item : items)
        call->typeset += "," + typesetOf(item);
    call->typeset += ")";
    call->code = fileCode(file) + written(items) + " << std::flush";
    return call;
}

std::unique_ptr<ProcCall> codegen::createWrite(JobState&, const std::vector<OperatorExpression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Write(" + joinedTypesets(items) + ")";
    call->code = "std::cout" + written(items) + " << std::flush";
    return call;
}

std::unique_ptr<ProcCall> codegen::createFwriteln(JobState&, VarNode* file, const std::vector<OperatorExpression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Fwriteln(" + fileTypeset(file);
    for (const OperatorExpression* item : items)
        call->typeset += "," + typesetOf(item);
    call->typeset += ")";
    call->code = fileCode(file) + written(items) + " << std::endl << std::flush";
    return call;
}

std::unique_ptr<ProcCall> codegen::createWriteln(JobState&, const std::vector<OperatorExpression*>& items) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Writeln(" + joinedTypesets(items) + ")";
    call->code = "std::cout" + written(items) + " << std::endl << std::flush";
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

std::unique_ptr<ProcCall> codegen::createGetc(JobState&, VarNode* file, const Expression* target) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Getc(" + fileTypeset(file) + "," + typesetOf(target) + ")";
    std::string body = getBody(fileCode(file), codeOf(target));
    call->code = characterBlock(body);
    call->valueCode = characterValue(body);
    return call;
}

std::unique_ptr<ProcCall> codegen::createGetchar(JobState&, const Expression* target) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Getchar(" + typesetOf(target) + ")";
    std::string body = getBody("std::cin", codeOf(target));
    call->code = characterBlock(body);
    call->valueCode = characterValue(body);
    return call;
}

std::unique_ptr<ProcCall> codegen::createUnGetc(JobState&, VarNode* file, const Expression* source) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "UnGetc(" + fileTypeset(file) + "," + typesetOf(source) + ")";
    std::string body = putBackBody(codeOf(source), fileCode(file) + ".pushback(c)");
    call->code = characterBlock(body);
    call->valueCode = characterValue(body);
    return call;
}

std::unique_ptr<ProcCall> codegen::createUnGetChar(JobState&, const Expression* source) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "UnGetChar(" + typesetOf(source) + ")";
    // As a file's: also after a read met the end of the input.
    std::string body = putBackBody(codeOf(source), "quv_runtime::pushback(std::cin, c)");
    call->code = characterBlock(body);
    call->valueCode = characterValue(body);
    return call;
}

std::unique_ptr<ProcCall> codegen::createItoc(JobState&, const Expression* value, const Expression* target) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Itoc(" + typesetOf(value) + "," + typesetOf(target) + ")";
    call->code = codeOf(target) + " = itoc(" + codeOf(value) + ")";
    return call;
}

std::unique_ptr<ProcCall> codegen::createStrlen(JobState& job, const Expression* target, const Expression* value) {
    auto call = std::make_unique<ProcCall>();
    call->typeset = "Strlen(" + typesetOf(target) + "," + typesetOf(value) + ")";
    // A String target holds the length as its decimal text, not as the
    // character whose code the length is.
    const bool text = target && target->getType() && Type::equalsBasic(target->getType(), Type::STRING);
    const std::string length = text ? "std::to_string(strlen(" + codeOf(value) + "))" : "strlen(" + codeOf(value) + ")";
    // C++ computes the length before the target, written first: a call in the
    // value must not move the element or pointer the target names, nor one
    // in the target's index change what the value reads.
    if (target && value && ((value->runsCall && !target->wholeOf) || (target->runsCall && !value->fixedValue))) {
        const std::string name = CodeNames::nextTemp(job);
        call->code = emit::takeFirst(job, name, codeOf(target), target->getType(), true, name + " = " + length);
    } else {
        call->code = codeOf(target) + " = " + length;
    }
    return call;
}
