// Assignment equations: each evaluates its next-state value into a fresh
// temporary, and its commit text copies the temporary into the variable once
// every equation of the action has been evaluated.
#include "compiler/core/base.hpp"
#include "compiler/core/diagnostics.hpp"
#include "compiler/core/symbols.hpp"
#include "compiler/core/types.hpp"
#include "compiler/codegen/codegen.hpp"
#include "compiler/codegen/emit_support.hpp"

namespace {
// The location named in every internal failure raised by these constructors.
const char* const constructorName = "AssignmentEquation::AssignmentEquation()";

using emit::isArray;
using emit::isString;

// C++ cannot assign arrays: those are copied element by element by the run-time header.
std::string copy(const std::string& to, const std::string& from, bool array) {
    // The caller passes array as true when either side is an array, so an array value is never
    // handed to the plain = form.
    if (array)
        return "quv_assign(" + to + ", " + from + ")" + base::semicolon() + base::newline();
    return to + " = " + from + base::semicolon() + base::newline();
}

// A String, record or union owns what it holds: the commit hands the
// temporary's value over to the variable, as nothing reads the temporary
// again; an array's elements are handed over one by one.
bool ownsItsValue(const Type* t) {
    // A name for a String, record or union counts through underlying. A null type owns nothing, so
    // its commit falls back to a copy.
    t = emit::underlying(t);
    if (!t)
        return false;
    const int number = t->getNumber();
    return number == Type::STRING || number == Type::RECORD || number == Type::UNION;
}

// An array commit is always quv_move, whatever its elements are. Owning types are moved, because
// the temporary is not read after the commit. Every other type is copied, so for a variable x and
// temporary t the commit reads x = t, then the semicolon and newline.
std::string commitOf(const std::string& to, const std::string& temp, const Type* t, bool array) {
    if (array)
        return "quv_move(" + to + ", " + temp + ")" + base::semicolon() + base::newline();
    if (!ownsItsValue(t))
        return copy(to, temp, array);
    return to + " = std::move(" + temp + ")" + base::semicolon() + base::newline();
}

// v = v + a + b ...: the temporary gets the joined texts alone, and the
// commit appends it to v (used where the action lets it: createActionItem).
AssignmentEquation::Join joinOf(const Expression* v, const OperatorExpression* e, const std::string& t) {
    // With joined texts a and b, the evaluation declares t with v's type, then writes t = a and t
    // += b. The commit then writes v += t, so v's own text is never copied into the temporary.
    const std::string NL = base::newline();
    AssignmentEquation::Join join;
    join.evaluation = CodeNames::declaration(t, v->getType()) + base::semicolon() + NL;
    for (size_t i = 0; i < e->joined.size(); ++i)
        join.evaluation += t + (i == 0 ? " = " : " += ") + e->joined[i] + base::semicolon() + NL;
    join.commit = v->getCode() + " += " + t + base::semicolon() + NL;
    return join;
}

// An absent node gives an empty name, so the typeset and the texts built on the name are still
// made.
std::string nameOf(const VarNode* n) {
    return n ? n->getName() : std::string();
}

// This falls back to the unknown type, so the check calls below always have a type to run on.
Type* typeOf(JobState& job, const VarNode* n) {
    Type* t = n && n->getExpression() ? n->getExpression()->getType() : nullptr;
    return t ? t : job.types().unknownType();
}

// A channel equation's channel must have its access record and type.
const Expression* channelRecord(const VarNode* c) {
    // This throws unless the node has an expression with a type, so callers call methods on
    // channel->getType() without testing it.
    const Expression* record = c ? c->getExpression() : nullptr;
    if (!record || !record->getType())
        throwInternalFailure("illegal varnode or variable", constructorName);
    return record;
}
}  // namespace

// code holds the evaluation into the temporary, and label holds the commit that runs after all of
// the action's evaluations.
std::unique_ptr<AssignmentEquation> codegen::createAssignEquation(JobState& job, const Expression* v,
                                                                  const OperatorExpression* e) {
    auto q = std::make_unique<AssignmentEquation>();
    if (!v || !e || !v->getType() || !e->getType())
        throwInternalFailure("illegal variable or expression", constructorName);
    // Each equation gets a fresh temporary, so two equations in one action never overwrite each
    // other's next-state value.
    std::string t = CodeNames::nextTemp(job);
    v->getType()->checkAssign(job, e->getType());
    // One array side is enough to pick the element-wise copy and move.
    bool array = isArray(v->getType()) || isArray(e->getType());
    q->typeset = "$O" + v->getTypeset() + " = " + e->getTypeset();
    q->code = CodeNames::declaration(t, v->getType()) + base::semicolon() + base::newline() +
              copy(t, e->getCode(), array);
    q->label = commitOf(v->getCode(), t, v->getType(), array);
    q->writes = true;
    q->writesWhole = v->wholeOf;
    q->writtenKind = v->getAttribute();
    // A join applies only when v is a whole variable, the expression joins onto that same
    // variable, and the type is a String that is not an array.
    if (v->wholeOf && e->joinedOnto == v->wholeOf && !array && isString(job, v->getType()))
        q->join = joinOf(v, e, t);
    return q;
}

std::unique_ptr<AssignmentEquation> codegen::createNewDecEquation(JobState&, VarNode* n, Type* T) {
    auto q = std::make_unique<AssignmentEquation>();
    if (!n || !T || !n->getExpression())
        throwInternalFailure("illegal varnode or type", constructorName);
    // The new name renders and type-checks with its declared type from here on.
    if (n->getExpression()->getType() != T)
        n->setType(T);
    // Unlike the other equations, NewDec sets no label, so it has nothing to commit.
    q->typeset = "$O NewDec (" + n->getName() + " : " + T->getTypeset() + ")";
    // A new declaration counts as possibly writing anything, whatever other equations read.
    q->mayWriteAnything = true;
    q->code = CodeNames::declaration(CodeNames::varName(n->getName()), T) + base::semicolon() + base::newline();
    return q;
}

std::unique_ptr<AssignmentEquation> codegen::createReceiveEquation(JobState& job, VarNode* c, const Expression* v) {
    auto q = std::make_unique<AssignmentEquation>();
    const Expression* channel = channelRecord(c);
    if (!v)
        throwInternalFailure("illegal varnode or variable", constructorName);
    // A variable with no type is received into the unknown type.
    Type* target = v->getType() ? v->getType() : job.types().unknownType();
    channel->getType()->checkReceive(job, target);
    q->typeset = "$O" + c->getName() + "?" + v->getTypeset();
    std::string t = CodeNames::nextTemp(job);
    bool array = isArray(target);
    // The temporary starts with the current value, so a receive that delivers nothing changes nothing.
    q->code = CodeNames::declaration(t, target) + base::semicolon() + base::newline() + copy(t, v->getCode(), array) +
              CodeNames::channelRecv(job, channel->getCode(), t) + base::semicolon() + base::newline();
    // The commit copies or moves the temporary, which starts as v's current value, back into v.
    q->label = commitOf(v->getCode(), t, target, array);
    q->writes = true;
    q->writesWhole = v->wholeOf;
    q->writtenKind = v->getAttribute();
    // Receive and send both set mayWait, because a channel operation may block.
    q->mayWait = true;
    return q;
}

std::unique_ptr<AssignmentEquation> codegen::createSendEquation(JobState& job, VarNode* c,
                                                                const OperatorExpression* e) {
    auto q = std::make_unique<AssignmentEquation>();
    const Expression* channel = channelRecord(c);
    if (!e)
        throwInternalFailure("illegal varnode or variable", constructorName);
    // A send keeps no temporary and no commit. It sends during evaluation, and the unknown type
    // stands in when the expression has no type.
    channel->getType()->checkSend(job, e->getType() ? e->getType() : job.types().unknownType());
    q->typeset = "$O" + c->getName() + "!" + e->getTypeset();
    q->code = CodeNames::channelSend(job, channel->getCode(), e->getCode()) + base::semicolon() + base::newline();
    q->mayWait = true;
    return q;
}

std::unique_ptr<AssignmentEquation> codegen::createStartEquation(JobState& job, VarNode* k, std::string process) {
    auto q = std::make_unique<AssignmentEquation>();
    // The binding is built on the variable's name and then moved onto its access expression.
    // Without that move, a variable reached through frames would be written by its bare name.
    typeOf(job, k)->checkEquation(job);
    q->typeset = "$O" + nameOf(k) + " == " + process;
    std::string binding = CodeNames::assignment(nameOf(k), process);
    if (k && k->getExpression())
        binding = emit::onAccess(binding, nameOf(k), k->getExpression()->getCode());
    q->code = binding + base::semicolon() + base::newline();
    return q;
}

std::unique_ptr<AssignmentEquation> codegen::createDeleteEquation(JobState& job, VarNode* k) {
    auto q = std::make_unique<AssignmentEquation>();
    typeOf(job, k)->checkDelete(job);
    q->typeset = "$ODelete " + nameOf(k);
    // A delete writes only the text from deleteProsComment, with no commit.
    q->code = CodeNames::deleteProsComment(nameOf(k)) + base::semicolon() + base::newline();
    return q;
}

std::unique_ptr<AssignmentEquation> codegen::createSeqEquation(JobState&,
                                                               const std::vector<AssignmentEquation*>& equations) {
    auto q = std::make_unique<AssignmentEquation>();
    // A sequence needs at least two parts.
    if (equations.size() < 2)
        throwInternalFailure("illegal seq assignment equation num", "AssignmentEquation::AssignmentEquation");
    q->typeset = ">>" + base::openBracket();
    q->mayWriteAnything = true;
    // Codes and labels are concatenated in order, so the sequence's commits run in the order of
    // its parts. Typesets are separated by a semicolon and a newline.
    for (size_t i = 0; i < equations.size(); ++i) {
        q->typeset += (i == 0 ? "" : ";" + base::newline()) + equations[i]->getTypeset();
        q->code += equations[i]->getCode();
        q->label += equations[i]->getLabel();
        // callsProcedure and mayWait are set if any part sets them. callWrites gathers every
        // part's entries, duplicates kept.
        q->callsProcedure = q->callsProcedure || equations[i]->callsProcedure;
        q->mayWait = q->mayWait || equations[i]->mayWait;
        q->callWrites.insert(q->callWrites.end(), equations[i]->callWrites.begin(), equations[i]->callWrites.end());
    }
    q->typeset += base::closeBracket();
    return q;
}
