// Constants, variable accesses and operator expressions.
//
// QUV/E's operator precedence is not C++'s, so every operator result is
// parenthesised in its C++ text and the C++ compiler groups it as the tree
// did; the typeset text keeps the source's own parentheses only.
#include <charconv>
#include <system_error>

#include "compiler/core/diagnostics.hpp"
#include "compiler/core/symbols.hpp"
#include "compiler/core/types.hpp"
#include "compiler/codegen/codegen.hpp"
#include "compiler/codegen/emit_support.hpp"

namespace {
using emit::codeOf;
using emit::isArray;
using emit::isString;
using emit::typesetOf;

Type* typeOf(JobState& job, const Expression* e) {
    Type* t = e ? e->getType() : nullptr;
    return t ? t : job.types().unknownType();
}

// The C++ text of an operator's result, grouped whatever surrounds it.
std::string grouped(const std::string& text) {
    return "(" + text + ")";
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

std::string octal(unsigned char byte) {
    const char digits[] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)), char('0' + (byte & 7)), 0};
    return digits;
}

// A string literal as the lexer took it, written as a C++ literal with the
// same bytes. Most of it is C++ already and is kept as written; what is not:
// line ends inside the literal, "\u" escapes with more than one "u", "\u"
// escapes of a surrogate (C++ refuses those; they get the bytes the UTF-8
// form gives every other "\u" escape), a two-digit escape from "\4" to "\7"
// that an octal digit follows (C++ would read three digits), and a NUL byte
// written as it is. `bytes` counts the bytes the literal stands for and
// `holdsNul` tells whether one of them is a NUL.
struct CppLiteral {
    std::string text;
    size_t bytes = 0;
    bool holdsNul = false;
};

CppLiteral cppStringLiteral(const std::string& written) {
    CppLiteral out;
    std::string& text = out.text;
    text.reserve(written.size());
    // The quotes are no bytes of the string.
    const size_t last = written.size() - 1;
    for (size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        const bool quote = i == 0 || i == last;
        if (!quote)
            ++out.bytes;
        if (c == '\n' || c == '\r') {
            text += c == '\n' ? "\\n" : "\\r";
            continue;
        }
        if (c == '\0') {
            text += "\\000";
            out.holdsNul = true;
            continue;
        }
        if (c != '\\' || i + 1 >= last) {
            text += c;
            continue;
        }
        const char e = written[i + 1];
        if (e == 'u') {
            size_t j = i + 1;
            while (j < written.size() && written[j] == 'u')
                ++j;
            const std::string hex = written.substr(j, 4);
            if (hex.size() == 4 && isHex(hex[0]) && isHex(hex[1]) && isHex(hex[2]) && isHex(hex[3])) {
                const unsigned code = std::stoul(hex, nullptr, 16);
                if (code >= 0xD800 && code <= 0xDFFF)
                    text += octal(0xE0 | (code >> 12)) + octal(0x80 | ((code >> 6) & 0x3F)) + octal(0x80 | (code & 0x3F));
                else
                    text += "\\u" + hex;
                out.bytes += code < 0x80 ? 0 : code < 0x800 ? 1 : 2;
                out.holdsNul = out.holdsNul || code == 0;
                i = j + 3;
                continue;
            }
        } else if (e >= '0' && e <= '7') {
            // As the lexer takes it: after "0" to "3" up to two more octal
            // digits, after "4" to "7" at most one.
            size_t digits = 1;
            unsigned value = e - '0';
            while (digits < (e <= '3' ? 3u : 2u) && i + 1 + digits < last && isOctal(written[i + 1 + digits])) {
                value = value * 8 + (written[i + 1 + digits] - '0');
                ++digits;
            }
            const bool runsOn = i + 1 + digits < last && isOctal(written[i + 1 + digits]);
            text += runsOn && digits < 3 ? octal(static_cast<unsigned char>(value)) : written.substr(i, 1 + digits);
            out.holdsNul = out.holdsNul || value == 0;
            i += digits;
            continue;
        }
        // Any other escape stands as written.
        text += c;
        text += e;
        ++i;
    }
    return out;
}

// The magnitude of the least Integer, the one literal that fits only negated.
const std::string kLeastIntegerMagnitude = "2147483648";

// An integer literal's digits are decimal, and C++ reads a leading 0 as
// octal: the C++ text is the value's decimal digits, "0" for zero.
std::string decimalDigits(const std::string& written) {
    const size_t first = written.find_first_not_of('0');
    return first == std::string::npos ? "0" : written.substr(first);
}

// A Float literal is a C++ float: unsuffixed, C++ would compute it and what
// it meets in double. One past the range of float is written as the
// infinity it becomes when stored, and one too small for any float as its
// zero, so that g++ has nothing to warn of.
std::string floatLiteral(const std::string& written) {
    float value = 0;
    const std::from_chars_result read = std::from_chars(written.data(), written.data() + written.size(), value);
    if (read.ec != std::errc::result_out_of_range)
        return written + "f";
    const bool large = written.find_first_not_of('0') < written.find('.');
    return large ? "std::numeric_limits<float>::infinity()" : "0.0f";
}
}  // namespace

bool codegen::integerLiteralFits(const std::string& written, bool negated) {
    const std::string digits = decimalDigits(written);
    const std::string limit = negated ? kLeastIntegerMagnitude : "2147483647";
    return digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
}

OperatorExpression::OperatorExpression(const std::string& typesetText, const std::string& cppText, Type* t) {
    typeset = typesetText;
    code = cppText;
    type = t;
}

// ---- constants ----------------------------------------------------------------------------------

void codegen::createConstant(JobState& job, Expression& target, int kind, const std::string& text) {
    target.attribute = kind;
    target.runsCall = false;
    target.order.reset();
    target.typeset = text;
    switch (kind) {
    case 0:
        target.code = decimalDigits(text);
        target.type = job.types().integerType();
        break;
    case 1:
        target.code = floatLiteral(text);
        target.type = job.types().floatType();
        break;
    case 2: {
        // A NUL would end the string that a plain C++ literal makes.
        const CppLiteral literal = cppStringLiteral(text);
        target.code = literal.holdsNul
                           ? "std::string(" + literal.text + ", " + std::to_string(literal.bytes) + ")"
                           : "static_cast<std::string>(" + literal.text + ")";
        target.type = job.types().stringType();
        break;
    }
    case 3:
    case 4:
        target.code = kind == 3 ? "true" : "false";
        target.type = job.types().logicType();
        break;
    case 5:
    case 6:
        target.code = kind == 5 ? "true" : "false";
        target.type = job.types().boolType();
        break;
    case 7:
        target.code = "-" + decimalDigits(text);
        target.type = job.types().integerType();
        break;
    case 8:
        target.code = "-" + floatLiteral(text);
        target.type = job.types().floatType();
        break;
    default:
        throwInternalFailure("illegal constant type", "Constant::newConstant()");
    }
}

// ---- access forms -------------------------------------------------------------------------------

namespace {
Type* typeOrUnknown(JobState& job, const Expression& e) {
    return e.type ? e.type : job.types().unknownType();
}

// A new access record of the kind of e with the given texts, which reads and
// names a place as e does.
std::unique_ptr<Expression> derive(JobState& job, const Expression& e, const std::string& typesetText,
                                   const std::string& cppText, Type* t) {
    auto d = std::make_unique<Expression>(std::string(), t, e.attribute);
    d->typeset = typesetText;
    d->code = cppText;
    d->runsCall = e.runsCall;
    emit::setOrder(job, *d, emit::effectsOf(job, e), emit::partOf(e));
    return d;
}

// Through a pointer: the place is wherever the pointer's value leads.
std::unique_ptr<Expression> throughPointer(JobState& job, const Expression& e, const std::string& typesetText,
                                           const std::string& cppText, Type* t) {
    std::unique_ptr<Expression> d = derive(job, e, typesetText, cppText, t);
    OperandEffects effects = emit::effectsOf(job, e);
    effects.readsReached = true;
    emit::setOrder(job, *d, std::move(effects), nullptr);
    return d;
}

std::string selectable(const Expression& e) {
    return emit::selectable(e.code);
}
}  // namespace

std::unique_ptr<Expression> codegen::createIndex(JobState& job, const Expression& e, const OperatorExpression* i) {
    Type* t = typeOrUnknown(job, e)->checkIndex(job, typeOf(job, i));
    std::unique_ptr<Expression> element =
        derive(job, e, e.typeset + "[" + typesetOf(i) + "]", selectable(e) + "[" + codeOf(i) + "]", t);
    if (i) {
        element->runsCall = e.runsCall || i->runsCall;
        OperandEffects effects = emit::effectsOf(job, *element);
        emit::addEffects(effects, emit::effectsOf(job, *i));
        emit::setOrder(job, *element, std::move(effects), emit::partOf(e));
    }
    return element;
}

std::unique_ptr<Expression> codegen::createPtrField(JobState& job, const Expression& e, const std::string& m) {
    Type* t = typeOrUnknown(job, e)->checkArrow(job, m);
    return throughPointer(job, e, e.typeset + "->" + m, selectable(e) + "->" + CodeNames::fieldName(m), t);
}

std::unique_ptr<Expression> codegen::createField(JobState& job, const Expression& e, const std::string& m) {
    Type* t = typeOrUnknown(job, e)->checkField(job, m);
    return derive(job, e, e.typeset + "." + m, selectable(e) + "." + CodeNames::fieldName(m), t);
}

std::unique_ptr<Expression> codegen::createParen(JobState& job, const Expression& e) {
    return derive(job, e, "(" + e.typeset + ")", "(" + e.code + ")", typeOrUnknown(job, e)->self());
}

std::unique_ptr<Expression> codegen::createDereference(JobState& job, const Expression& e) {
    // Grouped so that a field of the pointed-to record selects from the record, not from the pointer.
    Type* t = typeOrUnknown(job, e)->checkDeref(job);
    return throughPointer(job, e, "*" + e.typeset, grouped("*" + e.code), t);
}

void codegen::setVariableAccess(JobState&, Expression& e, const std::string& path, const std::string& scope) {
    // Made in place: this runs at every use of a variable's name.
    const std::string name = CodeNames::varName(e.typeset);
    if (path.empty()) {
        e.code.assign(scope).append(name);
        return;
    }
    // A channel reached through a frame is used with "->": grouped, the
    // dereference comes first.
    const bool group = e.attribute == DEF_INPUT_CHANNEL || e.attribute == DEF_OUTPUT_CHANNEL;
    e.code.assign(group ? "(" : "").append(scope).append(CodeNames::pointerDeref(name, path));
    if (group)
        e.code += ')';
}

namespace {
// What a value made from operands keeps of them: it runs the calls of any of
// them and reads what they read.
void takeEffects(JobState& job, Expression& result, std::initializer_list<const Expression*> operands) {
    result.runsCall = false;
    OperandEffects effects;
    for (const Expression* e : operands) {
        if (!e)
            continue;
        result.runsCall = result.runsCall || e->runsCall;
        emit::addEffects(effects, emit::effectsOf(job, *e));
    }
    emit::setOrder(job, result, std::move(effects), nullptr);
}
}  // namespace

// ---- operators on a variable ----------------------------------------------------------------

namespace {
// A channel's state is what other processes change.
void readsChannel(JobState& job, Expression& test) {
    OperandEffects effects;
    effects.readsReached = true;
    emit::setOrder(job, test, std::move(effects), nullptr);
}
}  // namespace

std::unique_ptr<OperatorExpression> codegen::createAddressOf(JobState& job, const Expression& e) {
    Type* t = typeOrUnknown(job, e)->checkAddressOf(job);
    auto address = std::make_unique<OperatorExpression>("&" + e.typeset, grouped("&" + e.code), t);
    takeEffects(job, *address, {&e});
    return address;
}

std::unique_ptr<OperatorExpression> codegen::createCanSend(JobState& job, const Expression& e) {
    Type* t = typeOrUnknown(job, e)->checkCanSend(job);
    auto test = std::make_unique<OperatorExpression>(
        e.typeset + "!", emit::onAccess(CodeNames::channelCanSend(job, e.typeset), e.typeset, e.code), t);
    readsChannel(job, *test);
    return test;
}

std::unique_ptr<OperatorExpression> codegen::createCanRecv(JobState& job, const Expression& e) {
    Type* t = typeOrUnknown(job, e)->checkCanRecv(job);
    auto test = std::make_unique<OperatorExpression>(
        e.typeset + "?", emit::onAccess(CodeNames::channelCanRecv(job, e.typeset), e.typeset, e.code), t);
    readsChannel(job, *test);
    return test;
}

std::unique_ptr<OperatorExpression> codegen::fromVariable(JobState& job, const Expression* record) {
    auto e = std::make_unique<OperatorExpression>(typesetOf(record), codeOf(record), typeOf(job, record));
    e->wholeOf = record ? record->wholeOf : nullptr;
    takeEffects(job, *e, {record});
    return e;
}

std::unique_ptr<OperatorExpression> codegen::fromConstant(JobState& job, const Expression* record) {
    return fromVariable(job, record);
}

// ---- operators on expressions ---------------------------------------------------------------

namespace {
typedef Type* (Type::*BinaryRule)(JobState&, Type*);

// A binary operator's result in pieces around its operands' texts: the
// typeset text is left + typesetOp + right, the C++ text opening + left +
// infix + right + closing. Its emitter puts the pieces around the operands;
// a chain of operators puts each around the result so far (OperatorChain).
struct BinaryText {
    std::string typesetOp, opening, infix, closing;
    Type* type;
};

Type* known(JobState& job, Type* t) {
    return t ? t : job.types().unknownType();
}

BinaryText plainText(JobState& job, Type* l, const OperatorExpression* r, const std::string& typesetOp,
                   const std::string& cppOp, BinaryRule rule) {
    return {typesetOp, "(", cppOp, ")", (known(job, l)->*rule)(job, typeOf(job, r))};
}

// Arrays compare element by element (records and unions through the == written with their definitions).
BinaryText equality(JobState& job, Type* l, const OperatorExpression* r, const std::string& op, BinaryRule rule) {
    BinaryText text = plainText(job, l, r, " " + op + " ", " " + op + " ", rule);
    if (!isArray(l) && !isArray(r ? r->getType() : nullptr))
        return text;
    return {text.typesetOp, op == "==" ? "(quv_runtime::equal(" : "(!quv_runtime::equal(", ",", "))", text.type};
}

BinaryText addition(JobState& job, Type* l, const OperatorExpression* r) {
    BinaryText text = plainText(job, l, r, " + ", " + ", &Type::checkAdd);
    Type* left = known(job, l);
    if (left->getNumber() == Type::UNKNOWN || !Type::equal(left, job.types().stringType()) ||
        Type::equal(typeOf(job, r), job.types().stringType()))
        return text;
    // A String plus a number or truth value appends its written text.
    return {text.typesetOp, "(", " + quv_runtime::text(", "))", text.type};
}

// C++ computes the two operands of most operators in either order: where a
// call in one may change what the other reads, or both run calls, the left
// operand is taken first, as written. && and || compute their left operand
// first already, and the right only when it decides.
bool takesLeftFirst(JobState& job, codegen::BinaryOperator op, const OperandEffects& left, bool leftRunsCall,
                    const OperatorExpression* r) {
    if (!r || op == codegen::BinaryOperator::And || op == codegen::BinaryOperator::Or)
        return false;
    return emit::mustComeFirst(job, left, leftRunsCall, emit::effectsOf(job, *r), r->runsCall);
}

BinaryText binaryText(JobState& job, codegen::BinaryOperator op, Type* l, const OperatorExpression* r) {
    using Op = codegen::BinaryOperator;
    switch (op) {
    case Op::Eq: return equality(job, l, r, "==", &Type::checkEq);
    case Op::Ne: return equality(job, l, r, "!=", &Type::checkNe);
    case Op::Lt: return plainText(job, l, r, " < ", " < ", &Type::checkLt);
    case Op::Le: return plainText(job, l, r, " <= ", " <= ", &Type::checkLe);
    case Op::Gt: return plainText(job, l, r, " > ", " > ", &Type::checkGt);
    case Op::Ge: return plainText(job, l, r, " >= ", " >= ", &Type::checkGe);
    case Op::And: return plainText(job, l, r, " && ", " && ", &Type::checkAnd);
    case Op::Or: return plainText(job, l, r, " || ", " || ", &Type::checkOr);
    case Op::Add: return addition(job, l, r);
    case Op::Sub: return plainText(job, l, r, " - ", " - ", &Type::checkSub);
    case Op::Mul: return plainText(job, l, r, " * ", " * ", &Type::checkMul);
    case Op::Div: return plainText(job, l, r, " / ", " / ", &Type::checkDiv);
    case Op::Mod: return plainText(job, l, r, " Mod ", " % ", &Type::checkMod);
    }
    throwInternalFailure("illegal binary operator", "codegen::createBinary()");
}
}  // namespace

std::unique_ptr<OperatorExpression> codegen::createBinary(JobState& job, BinaryOperator op, const Expression& l,
                                                          const OperatorExpression* r) {
    const BinaryText text = binaryText(job, op, l.type, r);
    std::string code;
    if (takesLeftFirst(job, op, emit::effectsOf(job, l), l.runsCall, r)) {
        // A comma computes its left side first: (t = l, t op r).
        const std::string t = emit::valueTemporary(job, l.type);
        code = emit::joined({"(", emit::kept(t, l.code, l.type), ", ", text.opening, t, text.infix, codeOf(r),
                             text.closing, ")"});
    } else {
        code = text.opening + l.code + text.infix + codeOf(r) + text.closing;
    }
    auto e = std::make_unique<OperatorExpression>(l.typeset + text.typesetOp + typesetOf(r), code, text.type);
    takeEffects(job, *e, {&l, r});
    return e;
}

namespace {
// Whether the chain still joins texts onto its first operand's variable after
// the step op r, noting the text r joins; the texts are those addition writes.
void noteJoin(JobState& job, OperatorChain& chain, codegen::BinaryOperator op, const OperatorExpression* r) {
    if (!chain.joinedOnto)
        return;
    const Type* right = r ? r->getType() : nullptr;
    if (op != codegen::BinaryOperator::Add || !isString(job, chain.type) || !right ||
        right->getNumber() == Type::UNKNOWN) {
        chain.joinedOnto = nullptr;
        chain.joined.clear();
        return;
    }
    chain.joined.push_back(isString(job, right) ? codeOf(r) : "quv_runtime::text(" + codeOf(r) + ")");
}
}  // namespace

void codegen::startChain(JobState& job, OperatorChain& chain, std::unique_ptr<OperatorExpression> first) {
    chain = OperatorChain();
    chain.type = job.types().unknownType();
    if (!first)
        return;
    chain.typeset = std::move(first->typeset);
    chain.code = std::move(first->code);
    chain.type = first->type;
    chain.runsCall = first->runsCall;
    chain.effects = emit::effectsOf(job, *first);
    if (isString(job, chain.type))
        chain.joinedOnto = first->wholeOf;
}

namespace {
// The chain so far is computed into a temporary before what follows: a step
// "t = value, " of the steps taken first, and the chain goes on from t. No
// step nests in another, and each operand's text moves once. A value made
// from the last step's temporary goes back into it, as C++ computes the
// right side of = before it stores.
void takeChainFirst(JobState& job, OperatorChain& chain) {
    const bool again = !chain.temporary.empty() && chain.temporaryType == chain.type;
    const std::string t = again ? chain.temporary : emit::valueTemporary(job, chain.type);
    chain.temporary = t;
    chain.temporaryType = chain.type;
    std::string value(chain.openings.rbegin(), chain.openings.rend());
    value += chain.code;
    chain.openings.clear();
    chain.taken += emit::kept(t, value, chain.type);
    chain.taken += ", ";
    emit::addEffects(chain.takenEffects, chain.effects);
    chain.takenRunsCall = chain.takenRunsCall || chain.runsCall;
    chain.effects = OperandEffects();
    chain.runsCall = false;
    chain.code = t;
}
}  // namespace

void codegen::extendChain(JobState& job, OperatorChain& chain, BinaryOperator op, const OperatorExpression* r) {
    noteJoin(job, chain, op, r);
    const BinaryText text = binaryText(job, op, chain.type, r);
    chain.typeset += text.typesetOp;
    chain.typeset += typesetOf(r);
    if (takesLeftFirst(job, op, chain.effects, chain.runsCall, r))
        takeChainFirst(job, chain);
    chain.openings.append(text.opening.rbegin(), text.opening.rend());
    chain.code += text.infix;
    chain.code += codeOf(r);
    chain.code += text.closing;
    if (r) {
        chain.runsCall = chain.runsCall || r->runsCall;
        emit::addEffects(chain.effects, emit::effectsOf(job, *r));
    }
    chain.type = text.type;
    if (!isString(job, chain.type)) {
        chain.joinedOnto = nullptr;
        chain.joined.clear();
    }
}

std::unique_ptr<OperatorExpression> codegen::finishChain(JobState& job, OperatorChain& chain) {
    auto e = std::make_unique<OperatorExpression>(std::string(), std::string(), chain.type);
    e->typeset = std::move(chain.typeset);
    // The steps taken first, then the last step's opening.
    const bool taken = !chain.taken.empty();
    e->code.reserve(chain.taken.size() + chain.openings.size() + chain.code.size() + 2);
    if (taken) {
        e->code += '(';
        e->code += chain.taken;
    }
    e->code.append(chain.openings.rbegin(), chain.openings.rend());
    e->code += chain.code;
    if (taken)
        e->code += ')';
    e->runsCall = chain.runsCall || chain.takenRunsCall;
    emit::addEffects(chain.effects, chain.takenEffects);
    emit::setOrder(job, *e, std::move(chain.effects), nullptr);
    if (chain.joinedOnto && !chain.joined.empty()) {
        e->joinedOnto = chain.joinedOnto;
        e->joined = std::move(chain.joined);
    }
    chain = OperatorChain();
    return e;
}

std::unique_ptr<OperatorExpression> codegen::createEq(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Eq, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createNe(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Ne, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createLt(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Lt, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createLe(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Le, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createGt(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Gt, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createGe(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Ge, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createAnd(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::And, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createOr(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Or, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createAdd(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Add, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createSub(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Sub, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createMul(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Mul, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createDiv(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Div, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createMod(JobState& job, const Expression& l, const OperatorExpression* r) {
    return createBinary(job, BinaryOperator::Mod, l, r);
}

std::unique_ptr<OperatorExpression> codegen::createNeg(JobState& job, const Expression& e) {
    Type* t = typeOrUnknown(job, e)->checkNeg(job);
    // The least Integer negates a literal no int holds; C++ would read its
    // magnitude as a long and compute in long with it.
    auto negated = std::make_unique<OperatorExpression>(
        "-" + e.typeset, grouped(e.code == kLeastIntegerMagnitude ? "-2147483647 - 1" : "-" + e.code), t);
    takeEffects(job, *negated, {&e});
    return negated;
}

std::unique_ptr<OperatorExpression> codegen::createLogicalNot(JobState& job, const Expression& e) {
    Type* t = typeOrUnknown(job, e)->checkNot(job);
    auto negated = std::make_unique<OperatorExpression>("~" + e.typeset, grouped("!" + e.code), t);
    takeEffects(job, *negated, {&e});
    return negated;
}

std::unique_ptr<OperatorExpression> codegen::createParenExpr(JobState& job, const Expression& e) {
    auto inner = std::make_unique<OperatorExpression>("(" + e.typeset + ")", "(" + e.code + ")",
                                                      typeOrUnknown(job, e)->self());
    takeEffects(job, *inner, {&e});
    return inner;
}

namespace {
// ":" and a name written as "::_n" would be read as "::" and ":_n".
std::string elseSide(const std::string& code) {
    return !code.empty() && code[0] == ':' ? " " + code : code;
}
}  // namespace

std::unique_ptr<OperatorExpression> codegen::createIfThenElse(JobState& job, const Expression& c, const OperatorExpression* t,
                                              const OperatorExpression* e) {
    Type* result = typeOrUnknown(job, c)->checkIfThenElse(job, typeOf(job, t), typeOf(job, e));
    auto choice = std::make_unique<OperatorExpression>(
        "If " + c.typeset + " Then " + typesetOf(t) + " Else " + typesetOf(e),
        grouped("(" + c.code + ")?" + codeOf(t) + ":" + elseSide(codeOf(e))), result);
    takeEffects(job, *choice, {&c, t, e});
    return choice;
}

std::unique_ptr<OperatorExpression> codegen::createCall(JobState& job, const Expression& e, const CodeFragment* p) {
    auto call = dynamic_cast<const ProcCall*>(p);
    std::string callCode = call ? call->getValueCode() : codeOf(p);
    // A call that made no C++ text (it was reported) leaves the value alone.
    std::string text = callCode.empty() ? e.code : "(" + callCode + "," + e.code + ")";
    auto value = std::make_unique<OperatorExpression>(e.typeset + ":" + typesetOf(p), text,
                                                      typeOrUnknown(job, e)->self());
    takeEffects(job, *value, {&e});
    if (!callCode.empty()) {
        value->runsCall = true;
        OperandEffects effects = emit::effectsOf(job, *value);
        if (call)
            emit::addEffects(effects, call->effects);
        else
            effects.writesAny = true;
        emit::setOrder(job, *value, std::move(effects), nullptr);
    }
    return value;
}
