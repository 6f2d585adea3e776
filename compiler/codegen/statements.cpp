// Conditional elements, statements, action records, select statements and
// algorithmic parts.
//
// A %stm part is structured C++ (if, while, do-while); a %alg part is a flat
// run of C++ labels and guarded blocks joined by gotos. A QUV/E label becomes a
// C++ label only in a %alg part; a statement carries it as a comment line.
#include <algorithm>

#include "compiler/core/base.hpp"
#include "compiler/core/diagnostics.hpp"
#include "compiler/core/symbols.hpp"
#include "compiler/codegen/codegen.hpp"
#include "compiler/codegen/emit_support.hpp"

namespace {
using emit::codeOf;
using emit::typesetOf;

// Every statement builder below starts its code with this line, so each QUV/E label stays visible
// in the C++ text of a %stm part.
std::string labelComment(const std::string& label) {
    return "//" + CodeNames::labelName(label) + " :" + base::newline();
}

// The separator goes only between items, never before the first or after the last; an empty vector
// gives an empty string.
template <typename T>
std::string joinedTypesets(const std::vector<T*>& items, const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : separator) + items[i]->getTypeset();
    return text;
}

template <typename T>
std::string codes(const std::vector<T*>& items) {
    std::string text;
    for (const T* item : items)
        text += item->getCode();
    return text;
}

template <typename T>
std::string innerTypesOf(const std::vector<T*>& items) {
    std::string text;
    for (const T* item : items)
        text += item->getInnerTypes();
    return text;
}

// v = v + a + ... appends to v at its commit instead of making the whole
// String anew, where that cannot be told apart from the copy: v at its commit
// must still be v as the action began, as every value read it. So nothing
// else of the action may write v: each other equation writes another
// variable whole (not through a reference parameter) or nothing, none
// declares or is a sequence, no built-in value call of any equation (the
// join's own among them) writes v or what may be v, and none calls a
// procedure. And where another process can reach v, the action must not wait
// on or let run another process before its commits (no channel send, receive
// or test, no value call): that process could write v in between, and the
// commit's copy would undo that write where the append keeps it.
bool canJoin(const AssignmentEquation* q, const std::vector<AssignmentEquation*>& equations, bool waits) {
    // Only an equation that has join texts and writes a shared, local or value-parameter variable
    // may append in place; any other written kind keeps the full copy.
    if (!q->join || (q->writtenKind != DEF_SHARED && q->writtenKind != DEF_LOCAL &&
                     q->writtenKind != DEF_VALUE_PARAM))
        return false;
    // joinInPlace computes waits over the whole action, so one equation that may wait anywhere
    // rules out joining every target marked targetShared.
    if (waits && q->targetShared)
        return false;
    for (const AssignmentEquation* other : equations) {
        // Refuses when another equation writes something other than a whole variable, writes q's
        // own variable, or writes through a reference parameter; an equation that writes nothing
        // passes.
        if (other != q && other->writes &&
            (!other->writesWhole || other->writesWhole == q->writesWhole || other->writtenKind == DEF_REF_PARAM))
            return false;
        // This check also runs for q itself, so q's own built-in calls that write its target rule
        // the join out.
        if (std::find(other->callWrites.begin(), other->callWrites.end(), q->writesWhole) != other->callWrites.end())
            return false;
    }
    return true;
}

void joinInPlace(const std::vector<AssignmentEquation*>& equations) {
    // First pass over all equations: a single procedure call or possible write to anything cancels
    // every join of the action, and waits records whether any equation may wait.
    bool waits = false;
    for (const AssignmentEquation* q : equations) {
        if (q->callsProcedure || q->mayWriteAnything)
            return;
        waits = waits || q->mayWait;
    }
    for (AssignmentEquation* q : equations) {
        if (!canJoin(q, equations, waits))
            continue;
        // The equation's code becomes the join's evaluation, and its label field becomes the
        // join's commit text, which commits() later emits after all evaluations.
        q->code = q->join->evaluation;
        q->label = q->join->commit;
    }
}

// Concatenates each equation's label, which holds its commit code; callers place this text after
// every evaluation.
std::string commits(const std::vector<AssignmentEquation*>& equations) {
    std::string text;
    for (const AssignmentEquation* q : equations)
        text += q->getLabel();
    return text;
}
}  // namespace

// ---- conditional elements ------------------------------------------------------------------------

std::unique_ptr<ConditionalElement> codegen::createCE(JobState&, std::string L, const CodeFragment* c,
                                                      const Statement* a) {
    // The action part is required; a null condition c is allowed and gives an unguarded element.
    if (!a)
        throwInternalFailure("Null ActionPart Pointer", "ConditionalElement::createCE");
    auto e = std::make_unique<ConditionalElement>();
    e->innerTypes = a->getInnerTypes();
    e->label = L;
    // The action's label becomes the forward label that createAlg uses to choose the jump after
    // this element.
    e->forwardLabel = a->getLabel();
    if (c) {
        e->typeset = L + " ^ " + c->getTypeset() + " => " + "$olb = " + a->getTypeset();
        // The brace opened here stays open: createAlg closes it after appending the element's goto
        // or return, so the jump stays inside the guard.
        e->code = "if (" + c->getCode() + ")" + base::openBrace() + a->getCode();
    } else {
        e->typeset = L + " => " + "$olb = " + a->getTypeset();
        // Without a condition the element still opens a brace, so that createAlg can close it the
        // same way.
        e->code = base::openBrace() + a->getCode();
    }
    return e;
}

std::unique_ptr<Statement> codegen::createAtomicStat(JobState&, std::string L, const Statement* a) {
    if (!a)
        throwInternalFailure("Null ActionPart Pointer", "ConditionalElement::createCE");
    auto s = std::make_unique<Statement>();
    s->innerTypes = a->getInnerTypes();
    s->label = L;
    s->typeset = "LB = " + L + " => " + a->getTypeset();
    s->code = labelComment(L) + a->getCode() + base::newline() + base::newline();
    return s;
}

std::unique_ptr<GotoCondition> codegen::createGotoCondition(JobState&, std::unique_ptr<CodeFragment> c,
                                                            std::string target) {
    auto g = std::make_unique<GotoCondition>();
    // Takes ownership of the condition fragment and keeps the target in label.
    g->typeset = typesetOf(c.get()) + " => " + "$olb = " + target;
    g->condition = std::move(c);
    g->label = target;
    return g;
}

std::unique_ptr<CaseCondition> codegen::createCaseCondition(JobState&,
                                                            std::vector<std::unique_ptr<GotoCondition>> alternatives,
                                                            std::string defaultLabel) {
    auto cc = std::make_unique<CaseCondition>();
    cc->forwardLabel = defaultLabel;
    // The first alternative gets a '| ' prefix and the others two spaces; the default label ends
    // the text after ' |~ => '.
    for (size_t i = 0; i < alternatives.size(); ++i)
        cc->typeset += (i == 0 ? "| " : "  ") + alternatives[i]->getTypeset();
    cc->typeset += " |~ => " + defaultLabel;
    cc->alternatives = std::move(alternatives);
    return cc;
}

// ---- statements ----------------------------------------------------------------------------------

std::unique_ptr<Statement> codegen::createIfStat(JobState&, std::string L, const CodeFragment* c, const Statement* t,
                                                 const Statement* e) {
    if (!t)
        throwInternalFailure("Null If ActionPart Pointer", "Statement::createIfStat");
    auto s = std::make_unique<Statement>();
    s->innerTypes = t->getInnerTypes() + (e ? e->getInnerTypes() : std::string());
    s->label = L;
    s->typeset = "LB = " + L + (c ? " ^ " + c->getTypeset() : std::string()) + " => (" + t->getTypeset() +
                 (e ? " | " + e->getTypeset() : std::string()) + ")";
    std::string& code = s->code;
    code = labelComment(L);
    // With a condition, the then part is wrapped in an if block; without one, its code is emitted
    // unguarded.
    if (c)
        code += "if (" + c->getCode() + ")" + base::openBrace() + t->getCode() + base::closeBrace();
    else
        code += t->getCode();
    // The else branch is appended whenever e is given, after the then part.
    if (e)
        code += base::newline() + "else" + base::openBrace() + e->getCode() + base::closeBrace() + base::newline();
    code += base::newline();
    return s;
}

std::unique_ptr<Statement> codegen::createStat(JobState&, std::string L, const CaseCondition* cc,
                                               const std::vector<Statement*>& statements) {
    const std::string NL = base::newline();
    auto s = std::make_unique<Statement>();
    s->label = L;
    // n counts the alternatives. target(j) for j below n is alternative j's label, and target(n)
    // is the default label, or an empty string when there is no case condition.
    int n = cc ? cc->getAlternativeCount() : 0;
    auto target = [&](int j) { return j < n ? cc->getAlternativeLabel(j) : cc ? cc->getForwardLabel() : ""; };

    // The alternative of each statement: the first whose target is its label, else the one before it.
    std::vector<int> group(statements.size());
    // k is not reset between statements, so a statement whose label matches no target joins the
    // previous statement's group, and only a first statement with no match throws. With targets A,
    // B and default D, statements labelled A, X, B get groups 0, 0, 1.
    int k = -1;
    for (size_t i = 0; i < statements.size(); ++i) {
        std::string own = statements[i]->getLabel();
        // The search stops at the first matching target, so where two alternatives share a label
        // the earlier one takes the statement.
        for (int j = 0; j <= n; ++j) {
            if (target(j) == own) {
                k = j;
                break;
            }
        }
        if (k == -1)
            throwInternalFailure("can't find in the case condition with ref label =" + own, "Statement::createStat");
        group[i] = k;
    }

    // One code block per alternative, plus a last one at index n for the default.
    std::vector<std::string> blocks(n + 1);
    std::string& typeset = s->typeset;
    typeset = "LB = " + L + " => " + typesetOf(cc) + base::openBracket();
    for (size_t i = 0; i < statements.size(); ++i) {
        blocks[group[i]] += statements[i]->getCode();
        s->innerTypes += statements[i]->getInnerTypes();
        typeset += statements[i]->getTypeset();
        // A statement is followed by NEXT when the next statement falls in the same group, and by
        // EXIT when the group changes or at the last statement.
        if (i + 1 == statements.size())
            typeset += " ^ $OLB=EXIT";
        else if (group[i + 1] == group[i])
            typeset += " ^ $OLB=NEXT;" + NL;
        else
            typeset += " ^ $OLB=EXIT;" + NL;
    }
    typeset += base::closeBracket();

    std::string& code = s->code;
    code = labelComment(L);
    // The alternatives become an if / else-if chain in their order, and the default block is
    // always the final else.
    for (int j = 0; j < n; ++j)
        code += std::string(j == 0 ? "if (" : "else if(") + codeOf(cc->getAlternative(j)->getCondition()) + ")" +
                base::openBrace() + blocks[j] + base::closeBrace();
    code += "else" + base::openBrace() + blocks[n] + base::closeBrace();
    return s;
}

std::unique_ptr<Statement> codegen::createLoopStat(JobState&, std::string L, const CodeFragment* c,
                                                   const std::vector<Statement*>& statements) {
    auto s = std::make_unique<Statement>();
    s->label = L;
    s->innerTypes = innerTypesOf(statements);
    s->typeset = "*[ LB = " + L + (c ? " ^ " + c->getTypeset() : std::string()) +
                 joinedTypesets(statements, ";" + base::newline()) + base::closeBracket();
    // A missing condition gives while (true), so only code inside the statements can leave the
    // loop.
    s->code = labelComment(L) + "while (" + (c ? c->getCode() : "true") + ")" + base::openBrace() +
              codes(statements) + "continue" + base::semicolon() + base::closeBrace();
    return s;
}

std::unique_ptr<Statement> codegen::createWaitStat(JobState&, std::string L,
                                                   const std::vector<AssignmentEquation*>& equations,
                                                   const CodeFragment* exitCondition, const CodeFragment* guard) {
    auto s = std::make_unique<Statement>();
    s->label = L;
    s->innerTypes = innerTypesOf(equations);
    s->typeset = "LB = " + L + (guard ? " ^ " + guard->getTypeset() : std::string()) + " => $O(" +
                 joinedTypesets(equations, " ^ ") + ") $U (" +
                 (exitCondition ? exitCondition->getTypeset() : "true") + " ^ $OLB = EXIT" + base::closeBracket();
    // The exit condition says when the wait ends: the equations repeat while it does not hold.
    joinInPlace(equations);
    // Each round evaluates all equations, then commits them all, then tests the exit condition;
    // with no exit condition the test is !(true), so the body runs once.
    std::string wait = "do" + base::openBrace() + codes(equations) + commits(equations) + base::closeBrace() +
                       "while (!(" + (exitCondition ? exitCondition->getCode() : "true") + "))" + base::semicolon() +
                       base::newline();
    s->code = labelComment(L);
    // The guard is tested once before the loop, not on each round.
    if (guard)
        s->code += "if (" + guard->getCode() + ")" + base::openBrace() + wait + base::closeBrace();
    else
        s->code += wait;
    return s;
}

std::unique_ptr<Statement> codegen::createSeqStat(JobState&, const std::vector<Statement*>& statements) {
    auto s = std::make_unique<Statement>();
    // The items are joined with no separator, and the sequence gets no label.
    s->typeset = " >> " + base::openBracket() + joinedTypesets(statements, "") + base::closeBracket();
    s->code = codes(statements);
    s->innerTypes = innerTypesOf(statements);
    return s;
}

// ---- action records ----------------------------------------------------------------------------

std::unique_ptr<Statement> codegen::createActionItem(JobState&, const std::vector<AssignmentEquation*>& equations,
                                                     std::string forward) {
    auto s = std::make_unique<Statement>();
    s->label = forward;
    // Joins first, so that the code read in the loop below is already the join's evaluation
    // wherever a join applies.
    joinInPlace(equations);
    for (const AssignmentEquation* q : equations) {
        s->typeset += " ^ " + q->getTypeset();
        s->code += q->getCode();
    }
    // forward follows the last equation's typeset directly, with no separator.
    s->typeset += "$OLB =" + forward;
    // Every equation sees the values from before the action: all commits follow all evaluations.
    s->code += commits(equations);
    return s;
}

std::unique_ptr<Statement> codegen::createCallAction(JobState&, const CodeFragment* call) {
    auto s = std::make_unique<Statement>();
    s->label = "next";
    s->typeset = typesetOf(call);
    // A call whose text is empty (it was reported) makes no statement.
    std::string text = codeOf(call);
    // An empty call text stays empty instead of becoming a lone semicolon.
    s->code = text.empty() ? text : text + base::semicolon();
    return s;
}

std::unique_ptr<Statement> codegen::createGuardedAlternative(JobState&, const CodeFragment* c, const Statement* a) {
    auto s = std::make_unique<Statement>();
    // The break leaves the while loop that createSelect wraps around its alternatives, so one
    // taken alternative ends the select.
    s->code = "if (" + codeOf(c) + ")" + base::openBrace() + codeOf(a) + "break" + base::semicolon() +
              base::closeBrace();
    // a may be null, and then the inner types are empty.
    s->innerTypes = a ? a->getInnerTypes() : std::string();
    s->typeset = typesetOf(c) + " |> " + typesetOf(a);
    return s;
}

std::unique_ptr<Statement> codegen::createSelect(JobState&, const std::vector<Statement*>& alternatives) {
    auto s = std::make_unique<Statement>();
    s->label = "next";
    s->typeset = "!!" + base::openBracket() + joinedTypesets(alternatives, ",") + base::closeBracket();
    // The alternatives form an if / else-if chain inside an endless loop: when no guard holds,
    // continue tests them all again, so the select ends only through an alternative's break.
    s->code = "while (true) " + base::openBrace();
    for (size_t i = 0; i < alternatives.size(); ++i)
        s->code += (i == 0 ? "" : "else ") + alternatives[i]->getCode();
    s->code += "continue" + base::semicolon() + base::closeBrace();
    s->innerTypes = innerTypesOf(alternatives);
    return s;
}

// ---- algorithmic parts -------------------------------------------------------------------------

void codegen::createAlg(JobState&, AlgorithmicPart& part, const std::vector<ConditionalElement*>& elements) {
    const std::string NL = base::newline();
    part.typeset = "%alg" + base::openBracket() + joinedTypesets(elements, ";" + NL);
    part.innerTypes = innerTypesOf(elements);
    std::string& code = part.code;
    code.clear();
    std::vector<std::string> labels;
    // Each label is collected once, in order of first appearance, so elements that share a label
    // are emitted together under one C++ label, in their own order.
    for (const ConditionalElement* e : elements)
        if (std::find(labels.begin(), labels.end(), e->getLabel()) == labels.end())
            labels.push_back(e->getLabel());
    // With no elements the part's code stays empty.
    if (labels.empty())
        return;

    // The opening jump goes to the first element's label, which fixes where execution begins.
    code = "goto " + CodeNames::labelName(labels[0]) + base::semicolon() + NL;
    for (size_t m = 0; m < labels.size(); ++m) {
        code += CodeNames::labelName(labels[m]) + " :" + NL;
        for (const ConditionalElement* e : elements) {
            if (e->getLabel() != labels[m])
                continue;
            code += e->getCode() + NL;
            std::string forward = e->getForwardLabel();
            // The forward label's kind picks the jump: kind 0 jumps to that label; kind 1 jumps to
            // the next collected label, or returns after the last one; kind 2 is an internal
            // failure; any other kind returns.
            switch (CodeNames::controlWordKind(forward)) {
            case 0:
                code += "goto " + CodeNames::labelName(forward) + base::semicolon() + NL;
                break;
            case 1:
                if (m + 1 < labels.size())
                    code += "goto " + CodeNames::labelName(labels[m + 1]) + base::semicolon() + NL;
                else
                    code += "return " + base::semicolon();
                break;
            case 2:
                throwInternalFailure("exit forward label emerged in conditional element",
                                     "AlgorithmicPart::createAlg");
            default:
                code += "return " + base::semicolon() + NL;
                break;
            }
            // Closes the brace that createCE opened, after the jump, so each element's goto or
            // return runs only when its condition held.
            code += base::closeBrace();
        }
    }
}

void codegen::createStm(JobState&, AlgorithmicPart& part, const std::vector<Statement*>& statements) {
    part.innerTypes = innerTypesOf(statements);
    part.typeset =
        "%stm" + base::openBracket() + joinedTypesets(statements, ";" + base::newline()) + base::closeBracket();
    // The statements' code runs in order, and the return ends the function after the last one.
    part.code = codes(statements) + "return " + base::semicolon();
}
