// The actions of the tree grammar that are more than one call: the program's
// frame, declaring and resolving names, and handing the declarations of
// procedures, processes, variables and parameters to the code generator.
#include <algorithm>

#include "compiler/core/quv_ast.hpp"
#include "compiler/treewalk/treewalk.hpp"

namespace {

int lineOf(const antlr::RefAST& node)
{
    const QUV_AST* quv = asQuvAst(node.get());
    return quv ? quv->getLine() : -1;
}

int columnOf(const antlr::RefAST& node)
{
    const QUV_AST* quv = asQuvAst(node.get());
    return quv ? quv->getColumn() : -1;
}

// A type expression that could not be read still declares its name, with the unknown type.
Type* orUnknown(const TypeRegistry& types, Type* t)
{
    return t ? t : types.unknownType();
}

}  // namespace

void QUVTreeWalk::enterRule(const char* name)
{
    ruleName = name;
    job->setWalkRule(name);
}

void QUVTreeWalk::startProgram(JobState& compileJob, antlr::RefAST tree)
{
    job = &compileJob;
    // The tree outlives the walk, which looks at it only while it runs.
    fileTree = asQuvAst(tree.get());
    handedOut.reset();
    bodyReach.walker = this;
    bodyReach.job = job;
    job->callReach = &bodyReach;
    // The groups of type copies are numbered per tree.
    job->forgetTypeCopies();
    fileName = job->getFileName();
    parseReported = std::any_of(job->records().begin(), job->records().end(),
                                [](const QUVException& r) { return r.getKind() == QUVException::SyntaxError; });
    failedOperand = std::make_unique<OperatorExpression>("", "", job->types().unknownType());
    symbols = std::make_unique<SymbolTable>(*job);
    CodeNames::beginProgram(*job);
}

void QUVTreeWalk::finishProgram(TopFragment* top, const std::string& name, int kind, Node* program,
                                CodeFragment& mainFragment)
{
    checkControlStarts();
    // From here on the program's files are due: the driver writes them after
    // the walk even when closing the block below fails.
    top->setProgram(name, kind, std::move(mainFragment));
    // A program name that could not be read opened no block.
    if (program)
        symbols->exitBlock(DEF_PROGRAM);
    // The table itself goes with the walker (or the next program's walk): a
    // console tool about to end leaves it, as it leaves the tree, to the
    // system, which takes it back at once where releasing its nodes one by
    // one takes a good part of a large walk's time.
}

void QUVTreeWalk::setChannelStyle(bool synchronous)
{
    job->setSynchronous(synchronous);
}

Node* QUVTreeWalk::declareName(antlr::RefAST id, const std::string& name, int defKind)
{
    Node* node = symbols->declare(name, defKind, lineOf(id), columnOf(id));
    // A process declared here needs no forward declaration of its thread function.
    if (defKind == DEF_PROCESS)
        CodeNames::threadDeclarations(*job, name, 1);
    return node;
}

Node* QUVTreeWalk::resolveName(antlr::RefAST id, const std::string& name, int refKind)
{
    Node* node = symbols->resolve(name, refKind, lineOf(id), columnOf(id));
    if (node && node->getDefType() == DEF_CONTROL)
        ++controlUses[node];
    return node;
}

ProNode* QUVTreeWalk::enterProcedure(Node* node, int kind)
{
    // A process declared in another file of the project resolves to nothing here.
    if (!node)
        return nullptr;
    symbols->enterBlock(node, kind);
    return dynamic_cast<ProNode*>(node);
}

// Before the body is walked: the names its NewDecs declare, those of the
// procedures nested in it left to them. A NewDec is an equation of its own:
// the other equations (x = e, c ? x, c ! e, c = n) hold only designators and
// expressions below them, and no expression holds an equation, so their
// nodes, most of a body's, need no look.
void QUVTreeWalk::noteNewDecs(ProNode* node, antlr::RefAST declaration)
{
    if (!node)
        return;
    visitBelow(asQuvAst(declaration.get()), [node](const QUV_AST* at) {
        const int type = at->nodeType();
        if (type == PROC_DECL || type == PROS_DECL || type == PROC_DECL_HEADER || type == PROS_DECL_HEADER ||
            type == ASSIGN || type == QUESTION || type == EXCLAMATION || type == EQUAL)
            return TreeVisit::Skip;
        if (type == NEWDEC && at->firstChildNode())
            node->noteNewDec(at->firstChildNode()->nodeText());
        return TreeVisit::Descend;
    });
}

// A value call (x : p(...)) anywhere in the equation, the target's indexes
// among it, runs while the action's values are computed: a procedure may
// write anything, a built-in writes its variables, and a call, like a channel
// test, may wait for what another process does.
void QUVTreeWalk::noteCalls(AssignmentEquation* q, antlr::RefAST equation,
                            const std::vector<const Expression*>& written)
{
    if (!q)
        return;
    for (const Expression* v : written) {
        // A reference may stand for any variable; a field, an element or the
        // target of a pointer is no whole variable.
        if (v->wholeOf && v->getAttribute() != DEF_REF_PARAM)
            q->callWrites.push_back(v->wholeOf);
        else
            q->mayWriteAnything = true;
    }
    visitBelow(asQuvAst(equation.get()), [q](const QUV_AST* at) {
        switch (at->nodeType()) {
        case ProCall:
            q->callsProcedure = true;
            q->mayWait = true;
            return TreeVisit::Stop;
        case COLON:
        case EXCLAMATION:
        case QUESTION:
            q->mayWait = true;
            return TreeVisit::Descend;
        default:
            return TreeVisit::Descend;
        }
    });
}

void QUVTreeWalk::noteBuiltinWrite(const Expression* v)
{
    if (builtinWrites && v)
        builtinWrites->push_back(v);
}

void QUVTreeWalk::noteBuiltinWrites(const std::vector<Expression*>& targets)
{
    for (const Expression* v : targets)
        noteBuiltinWrite(v);
}

namespace {

// The variable a designator's address is taken of: the name its fields,
// elements, dereferences and parentheses are taken from.
const QUV_AST* designatedName(const QUV_AST* designator)
{
    while (designator && designator->nodeType() != QUVTreeWalkTokenTypes::IDENT)
        designator = designator->firstChildNode();
    return designator;
}

}  // namespace

// Another process may reach every variable but a local or value parameter of
// the procedure or process whose body is walked, while the file takes no
// address and hands the variable to no procedure or process by reference:
// the program's and a package's variables are everyone's, an enclosing
// procedure's are reached through the frames its processes share, a pointer
// may lead to any variable, and a procedure or process, also one of another
// file, may take the address of its reference parameter. (The walked body's
// own processes run only while it waits for them to end.)
bool QUVTreeWalk::reachableElsewhere(const Expression* target)
{
    const auto* node = static_cast<const VarNode*>(target->wholeOf);
    return !node || variableReachedElsewhere(node);
}

bool QUVTreeWalk::variableReachedElsewhere(const VarNode* node)
{
    if (node->getDefType() != DEF_LOCAL && node->getDefType() != DEF_VALUE_PARAM)
        return true;
    const BlockNode* holder = node->getParent();
    if (holder != symbols->getCurrent() ||
        (holder->getDefType() != DEF_PROCEDURE && holder->getDefType() != DEF_PROCESS))
        return true;
    if (!handedOut) {
        handedOut.emplace();
        visitBelow(fileTree, [this](const QUV_AST* at) {
            if (at->nodeType() == BAND) {
                handedOut->takesAddresses = true;
                return TreeVisit::Stop;
            }
            if (at->nodeType() == PERCENT_IOP)
                if (const QUV_AST* name = designatedName(at->firstChildNode()))
                    handedOut->byReference.insert(name->nodeText());
            return TreeVisit::Descend;
        });
    }
    return handedOut->takesAddresses || handedOut->byReference.count(node->getName()) > 0;
}

void QUVTreeWalk::noteValueCalls(antlr::RefAST algorithmicPart)
{
    bool holds = false;
    if (const QUV_AST* part = asQuvAst(algorithmicPart.get()))
        visitBelow(part, [&holds](const QUV_AST* at) {
            holds = at->nodeType() == COLON;
            return holds ? TreeVisit::Stop : TreeVisit::Descend;
        });
    job->orderOperands = holds;
}

// Of the body's own variables, a procedure of another body reaches those the
// file hands out, as another process does; one of the body's %Proc part
// (or nested in one) reaches them all through the frames.
bool QUVTreeWalk::BodyReach::reachedByCalls(const void* variable)
{
    return walker->variableReachedElsewhere(static_cast<const VarNode*>(variable));
}

bool QUVTreeWalk::BodyReach::seesBody(const void* procedure)
{
    const BlockNode* body = walker->symbols->getCurrent();
    for (const BlockNode* holder = static_cast<const ProNode*>(procedure)->getParent(); holder;
         holder = holder->getParent())
        if (holder == body)
            return true;
    return false;
}

void QUVTreeWalk::leaveProcedure(ProNode* node, int kind)
{
    if (node)
        symbols->exitBlock(kind);
}

void QUVTreeWalk::emitFrame(CodeFragment* f, ProNode* node, const std::string& name, bool isMain, int kind,
                            SectionFragment* locals, SectionFragment* procs, AlgorithmicPart* body)
{
    std::string declarations;
    declarations.swap(bodyDeclarations);
    declarations += codegen::takeTemporaries(*job);
    if (!node)
        return;
    body->prependDeclarations(declarations);
    std::string headTypeset, headCode;
    if (!isMain)
        node->getResult(headTypeset, headCode);
    if (kind == DEF_PROCESS)
        codegen::createFrameDecl(*job, *f, node, name, headTypeset, headCode, locals, procs, body);
    else
        codegen::createFrameStruct(*job, *f, node, isMain ? std::string("$Main") : name, headTypeset, headCode, locals,
                                   procs, body);
}

// The project's link check compares the channel formals of processes that
// a parallel statement of another file joins.
void QUVTreeWalk::noteChannels(ProNode* process)
{
    std::vector<ChannelFormal> formals;
    for (int i = 0; i < process->getParamCount(); ++i) {
        const int kind = process->getParamAttrib(i);
        auto channel = dynamic_cast<const ChannelType*>(process->getParamType(i));
        if ((kind == DEF_INPUT_CHANNEL || kind == DEF_OUTPUT_CHANNEL) && channel)
            formals.push_back({process->getFormalParamName(i), kind == DEF_INPUT_CHANNEL, channel->elementType});
    }
    job->noteProcessChannels(process->getName(), process->getLine(), process->getColumn(), formals);
}

void QUVTreeWalk::emitHead(CodeFragment* f, ProNode* node, const std::string& name, SectionFragment* params,
                           int kind)
{
    // No name was declared, so no block was entered either.
    if (!node)
        return;
    std::string package = node->getPackName();
    if (kind == DEF_PROCEDURE) {
        codegen::createProcHead(*job, *f, node, name, params, package);
        node->setResult(f->getTypeset(), f->getCode());
    } else {
        codegen::createProsHead(*job, *f, node, name, params, package);
        node->setResult(f->getTypeset(), f->getCode());
        codegen::createProsBody(*job, *f, node, package);
        noteChannels(node);
    }
    // The body's declaration enters the block again.
    symbols->exitBlock(kind);
}

Type* QUVTreeWalk::namedType(Node* definition)
{
    if (!definition)
        return nullptr;
    // A name of another kind has been reported by the resolution; it types nothing.
    if (TypeNode* t = dynamic_cast<TypeNode*>(definition))
        return t->getType();
    return job->types().unknownType();
}

int QUVTreeWalk::localKind(const Type* t)
{
    if (t == job->types().nmType())
        return DEF_CONTROL;
    if (t == job->types().streamType())
        return DEF_FILE;
    return DEF_LOCAL;
}

void QUVTreeWalk::declareVariable(CodeFragment* f, int declaration, Node* node, const std::string& name, Type* t,
                                  const Expression* value)
{
    Type* type = orUnknown(job->types(), t);
    if (VarNode* variable = dynamic_cast<VarNode*>(node))
        variable->setType(type);
    if (declaration == CONST_DECL && value && !fitsType(type, value->getType(), false)) {
        // A negative literal's text is its digits alone: the sign is said here.
        const bool negative = value->getAttribute() == 7 || value->getAttribute() == 8;
        QUVException diagnostic(*job);
        diagnostic.makeMismatch("Constant " + name + " is declared of type " + type->getTypeset() + " but its value " +
                                (negative ? "-" : "") + value->getTypeset() + " has type " + value->getType()->getTypeset());
    }
    switch (declaration) {
    case CONST_DECL: codegen::createConstDecl(*job, *f, name, type, value); break;
    case SHARE_DECL: codegen::createSharedVarDecl(*job, *f, name, type); break;
    default: codegen::createVarDecl(*job, *f, name, type); break;
    }
}

void QUVTreeWalk::declareParameter(CodeFragment* f, int defKind, Node* node, const std::string& name, Type* t,
                                   ProNode* procedure)
{
    Type* element = orUnknown(job->types(), t);
    Type* type = element;
    bool channel = defKind == DEF_INPUT_CHANNEL || defKind == DEF_OUTPUT_CHANNEL;
    if (channel) {
        type = job->types().makeChannel(element, defKind == DEF_INPUT_CHANNEL);
        if (element->getNumber() == Type::RECORD || element->getNumber() == Type::UNION) {
            QUVException e(*job);
            e.makeSemantic(0);
        }
    }
    if (defKind == DEF_VALUE_PARAM)
        codegen::createInParam(*job, *f, name, type);
    else if (defKind == DEF_REF_PARAM)
        codegen::createRefParam(*job, *f, name, type);
    else
        codegen::createChanParam(*job, *f, name, type);
    VarNode* parameter = dynamic_cast<VarNode*>(node);
    if (!parameter)
        return;
    parameter->setType(type);
    if (procedure)
        procedure->addParam(*job, parameter->getExpression());
}
