// The diagnostic builders that describe types and symbols: operator and type
// mismatches, redeclared, ambiguous and mismatched references. They are apart
// from the records and the list, which the types and symbols use.
#include <string>
#include <vector>

#include "compiler/core/base.hpp"
#include "compiler/core/code_fragment.hpp"
#include "compiler/core/diagnostics.hpp"
#include "compiler/core/symbols.hpp"
#include "compiler/core/types.hpp"

namespace {

// A null type gives an empty string, so the message just ends after "has type" or runs straight on
// into the next words.
std::string typeText(const Type* t) {
    return t ? t->getTypeset() : std::string();
}

std::string seeText(int line, int column) {
    return "\tsee Line: " + std::to_string(line) + ", Col: " + std::to_string(column);
}

}  // namespace

// ---- semantic builders ----------------------------------------------------

QUVException& QUVException::makeIllegalOp(const std::string& op, const Type* t) {
    // Each builder calls startAtWalker before finish and returns what finish returns, so a caller
    // can build and use the exception in one expression.
    startAtWalker();
    return finish(OperatorTypeError, "illegal op: " + op + " with operand has type " + typeText(t));
}

QUVException& QUVException::makeIllegalBinaryOp(const std::string& op, const Type* left, const Type* right) {
    startAtWalker();
    return finish(OperatorTypeError, "illegal op: " + op + " with left operand has type " + typeText(left) +
                         " and right operand has type " + typeText(right));
}

// The three operand types are named in order as the 1th, 2th and 3th operand, and a null one shows
// as an empty type.
QUVException& QUVException::makeIllegalTernaryOp(const std::string& op, const Type* a, const Type* b,
                                                 const Type* c) {
    startAtWalker();
    return finish(OperatorTypeError, "illegal op: " + op + " with 1th operand has type " + typeText(a) +
                                         " and 2th operand has type " + typeText(b) + " and 3th operand has type " +
                                         typeText(c));
}

// The right side is a field name, not a type, so it is written as given.
QUVException& QUVException::makeIllegalFieldOp(const std::string& op, const Type* left, const std::string& field) {
    startAtWalker();
    return finish(OperatorTypeError, "illegal op: " + op + " with left operand has type " + typeText(left) +
                         " and right fieldname is " + field);
}

// Bits 0 to 3 of allowedMask name Int, Float, String and Bool, joined by " or ". Higher bits are
// ignored, and a mask of 0 lists nothing. A mask of 5 (bits 0 and 2) gives "Int or String".
QUVException& QUVException::makeIllegalType(const Type* t, int allowedMask) {
    static const char* const names[] = {"Int", "Float", "String", "Bool"};
    std::string allowed;
    for (int bit = 0; bit < 4; ++bit) {
        if (!(allowedMask & (1 << bit)))
            continue;
        if (!allowed.empty())
            allowed += " or ";
        allowed += names[bit];
    }
    startAtWalker();
    return finish(TypeMismatchError, "illegal type: " + typeText(t) + "is not match the required type:" + allowed);
}

// earlier must not be null: its line and column point to the first declaration.
QUVException& QUVException::makeRedeclared(const std::string& name, const Node* earlier) {
    startAtWalker();
    return finish(RedeclaredError,
                  "Symbol " + name + " redeclared!\n " + seeText(earlier->getLine(), earlier->getColumn()));
}

// The text is built before startAtWalker. Each candidate adds its place in the given order, so an
// empty list leaves only the header and its line break.
QUVException& QUVException::makeAmbiguous(const std::string& name, const std::vector<Node*>& candidates) {
    std::string text = "Symbol " + name + " has too many reference! we will choose the first reference as the result!" +
                       base::newline();
    for (const Node* n : candidates)
        text += seeText(n->getLine(), n->getColumn());
    startAtWalker();
    return finish(AmbiguousReferenceError, text);
}

// refKind and defKind become words through CodeNames, and definition must not be null, as its
// place is read.
QUVException& QUVException::makeRefTypeMismatch(const std::string& name, int refKind, int defKind,
                                                const Node* definition) {
    startAtWalker();
    return finish(ReferenceMismatchError, "Symbol " + name + " 's reference type " + CodeNames::refKindName(refKind) +
                          " 's doesn't match its definition type " + CodeNames::defKindName(defKind) +
                          "!\n\t see Line: " + std::to_string(definition->getLine()) +
                          ", Col: " + std::to_string(definition->getColumn()));
}

// The constant's own node gives the name and the place, and writer says what tried to write it.
QUVException& QUVException::makeConstantWritten(const Node* constant, const std::string& writer) {
    startAtWalker();
    return finish(ConstantWrittenError, "Constant " + constant->getName() + " can't be written: " + writer + "!\n" +
                                            seeText(constant->getLine(), constant->getColumn()));
}
