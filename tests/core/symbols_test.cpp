/*
 * Tests the symbol tree of a program: BlockNode, ProNode, PackNode, VarNode and TypeNode nodes
 * built under a project root that each test shares through the fixture, with the JobState of a
 * DriverScope supplying numbering, types and the record of reported errors. The tests cover the
 * names derived for C++ output (frame type names, their suffixes when two collide, running numbers
 * of procedures and processes, package names), parameter lists and their error paths, result
 * texts, named types and the expression records handed out by variables, name lookup through
 * enclosing blocks and package fathers, and removal of children. internalFailureText turns an
 * internal failure into its detail text so a test can compare it directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "test_support.hpp"

namespace {

// The trailing running number of a C++ procedure or process name.
int runningNumber(const std::string& cppName) {
    // Reads the digits after the last underscore, so a name such as "_proc_A_7" gives 7; stoi
    // throws if nothing numeric follows.
    return std::stoi(cppName.substr(cppName.rfind('_') + 1));
}

// Only QUVRunTimeException is caught; its kind and number must be the ones internal failures carry
// here (5 and 20). If the call returns normally, "no failure" is returned so the comparison fails
// with a readable value; other exceptions pass through.
std::string internalFailureText(const std::function<void()>& call) {
    try {
        call();
    } catch (const QUVRunTimeException& e) {
        EXPECT_EQ(e.getKind(), 5);
        EXPECT_EQ(e.getNumber(), 20);
        return e.getDetails();
    }
    return "no failure";
}

class SymbolsTest : public ::testing::Test {
protected:
    // Members are set up in declaration order: job binds to the driver of scope, and prog is added
    // under root, so scope must come before job and root before prog.
    DriverScope scope{"nodes.e"};
    JobState& job = scope.driver;
    BlockNode root{"", DEF_PROJECT, 0, 0, nullptr};
    ProgNode* prog = root.add<ProgNode>("Prog", DEF_PROGRAM, 1, 1);
};

TEST_F(SymbolsTest, FrameTypeNamesFollowTheEnclosingProcedures) {
    ProNode* p = prog->add<ProNode>(job.numbering, "P", DEF_PROCEDURE, 2, 1);
    ProNode* q = p->add<ProNode>(job.numbering, "Q", DEF_PROCEDURE, 3, 1);
    ProNode* r = q->add<ProNode>(job.numbering, "R", DEF_PROCEDURE, 4, 1);
    ProNode* s = prog->add<ProNode>(job.numbering, "S", DEF_PROCESS, 5, 1);
    ProNode* t = s->add<ProNode>(job.numbering, "T", DEF_PROCEDURE, 6, 1);
    ProNode* mainBody = prog->add<ProNode>(job.numbering, "$Main", DEF_PROCEDURE, 7, 1);
    PackNode* pack = prog->add<PackNode>("K", DEF_PACKAGE, 8, 1);
    ProNode* inPack = pack->add<ProNode>(job.numbering, "U", DEF_PROCEDURE, 9, 1);
    // A frame type name joins the block's name with those of its enclosing procedures; the father
    // name is the enclosing procedure's own local type name, or "void" for a block directly in the
    // program or a package, and "$Main" is spelt main.
    struct Case {
        ProNode* node;
        std::string local;
        std::string father;
    } cases[] = {
        {p, "P_local_type", "void"},
        {q, "Q_P_local_type", "P_local_type"},
        {r, "R_Q_P_local_type", "Q_P_local_type"},
        {s, "S_local_type", "void"},
        {t, "T_S_local_type", "void"},  // a process frame has no father member to point at
        {mainBody, "main_local_type", "void"},
        {inPack, "U_local_type", "void"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->getName());
        EXPECT_EQ(c.node->getLocalTypeName(), c.local);
        EXPECT_EQ(c.node->getFatherTypeName(), c.father);
    }
}

// Frame type names that two blocks of one tree would share: the block asking
// later gets a suffix, and each block keeps the name it got.
TEST_F(SymbolsTest, EqualFrameTypeNamesGetASuffix) {
    // nested ("p" inside "q") and flat ("p_q") would both be p_q_local_type; the suffix goes by
    // the order of asking, not of making. nested asks first and keeps the plain name, flat gets _2
    // and third _3, and asking again returns the same names. entry was made before named but asks
    // later, so entry gets the _2.
    ProNode* q = prog->add<ProNode>(job.numbering, "q", DEF_PROCEDURE, 2, 1);
    ProNode* nested = q->add<ProNode>(job.numbering, "p", DEF_PROCEDURE, 3, 1);
    ProNode* flat = prog->add<ProNode>(job.numbering, "p_q", DEF_PROCEDURE, 4, 1);
    ProNode* entry = prog->add<ProNode>(job.numbering, "$Main", DEF_PROCEDURE, 5, 1);
    ProNode* named = prog->add<ProNode>(job.numbering, "main", DEF_PROCEDURE, 6, 1);
    ProNode* third = q->add<ProNode>(job.numbering, "p", DEF_PROCEDURE, 7, 1);
    EXPECT_EQ(nested->getLocalTypeName(), "p_q_local_type");
    EXPECT_EQ(flat->getLocalTypeName(), "p_q_local_type_2");
    EXPECT_EQ(third->getLocalTypeName(), "p_q_local_type_3");
    EXPECT_EQ(nested->getLocalTypeName(), "p_q_local_type");
    EXPECT_EQ(flat->getLocalTypeName(), "p_q_local_type_2");
    EXPECT_EQ(named->getLocalTypeName(), "main_local_type");
    EXPECT_EQ(entry->getLocalTypeName(), "main_local_type_2");
    // Another tree has names of its own.
    BlockNode other{"", DEF_PROJECT, 0, 0, nullptr};
    ProNode* again = other.add<ProNode>(job.numbering, "p_q", DEF_PROCEDURE, 1, 1);
    EXPECT_EQ(again->getLocalTypeName(), "p_q_local_type");
}

// Procedures and processes are numbered in separate counts: p2 follows p1 by one although s1 was
// made between them, and the prefixes _proc_ and _pros_ tell the two apart.
TEST_F(SymbolsTest, CppNamesCountProceduresAndProcessesSeparately) {
    ProNode* p1 = prog->add<ProNode>(job.numbering, "A", DEF_PROCEDURE, 2, 1);
    ProNode* s1 = prog->add<ProNode>(job.numbering, "B", DEF_PROCESS, 3, 1);
    ProNode* p2 = prog->add<ProNode>(job.numbering, "A", DEF_PROCEDURE, 4, 1);
    ProNode* s2 = prog->add<ProNode>(job.numbering, "C", DEF_PROCESS, 5, 1);
    EXPECT_EQ(p1->getCppName().substr(0, 8), "_proc_A_");
    EXPECT_EQ(s1->getCppName().substr(0, 8), "_pros_B_");
    EXPECT_EQ(runningNumber(p2->getCppName()), runningNumber(p1->getCppName()) + 1);
    EXPECT_EQ(runningNumber(s2->getCppName()), runningNumber(s1->getCppName()) + 1);
    EXPECT_EQ(s2->getCppName().substr(0, 8), "_pros_C_");
}

TEST_F(SymbolsTest, PackageNamesComeFromTheNearestPackage) {
    PackNode* pack = prog->add<PackNode>("K", DEF_PACKAGE, 2, 1);
    PackNode* agent = prog->add<PackNode>("G", DEF_AGENT, 3, 1);
    ProNode* p = pack->add<ProNode>(job.numbering, "P", DEF_PROCEDURE, 4, 1);
    ProNode* q = p->add<ProNode>(job.numbering, "Q", DEF_PROCEDURE, 5, 1);
    ProNode* s = agent->add<ProNode>(job.numbering, "S", DEF_PROCESS, 6, 1);
    ProNode* top = prog->add<ProNode>(job.numbering, "T", DEF_PROCEDURE, 7, 1);
    VarNode* v = pack->add<VarNode>(job, "v", DEF_LOCAL, 8, 1);
    TypeNode* t = pack->add<TypeNode>(job, "t", DEF_TYPE, 9, 1);
    // A procedure or process takes the name of its nearest enclosing package or agent, however
    // deep; a procedure directly in the program and the program itself give "", and so do the
    // variable and type declared directly in the package.
    const std::pair<const Node*, std::string> cases[] = {
        {pack, "K"}, {agent, "G"}, {p, "K"}, {q, "K"}, {s, "G"}, {top, ""}, {prog, ""}, {v, ""}, {t, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.first->getPackName(), c.second) << c.first->getName();
}

TEST_F(SymbolsTest, ParametersRejectDuplicatesAndBadIndexes) {
    ProNode* p = prog->add<ProNode>(job.numbering, "P", DEF_PROCEDURE, 2, 1);
    VarNode* a = p->add<VarNode>(job, "a", DEF_VALUE_PARAM, 2, 5);
    VarNode* b = p->add<VarNode>(job, "b", DEF_REF_PARAM, 2, 8);
    // again has the same name as a, so adding it as a parameter is refused: the count stays 2 and
    // exactly one record, number 15, is added to job.records.
    VarNode* again = p->add<VarNode>(job, "a", DEF_REF_PARAM, 2, 11);
    a->setType(job.types().integerType());
    b->setType(job.types().stringType());
    p->addParam(job, a->getExpression());
    p->addParam(job, b->getExpression());
    size_t before = job.records().size();
    p->addParam(job, again->getExpression());
    ASSERT_EQ(p->getParamCount(), 2);
    ASSERT_EQ(job.records().size(), before + 1);
    EXPECT_EQ(job.records().back().getNumber(), 15);
    EXPECT_EQ(job.records().back().getDetails(),
              "param with the same name has been declared in current procedure/process!");

    EXPECT_EQ(p->getFormalParamName(1), "b");
    EXPECT_EQ(p->getParamType(0), job.types().integerType());
    EXPECT_EQ(p->getParamAttrib(1), DEF_REF_PARAM);

    // A type given after the parameter was listed leaves the listed record readable.
    a->setType(job.types().floatType());
    EXPECT_EQ(p->getParamType(0), job.types().integerType());
    EXPECT_EQ(a->getExpression()->getType(), job.types().floatType());

    const std::pair<const char*, std::function<void(int)>> getters[] = {
        {"ProNode::getParamType()", [p](int i) { p->getParamType(i); }},
        {"ProNode::getParamAttrib()", [p](int i) { p->getParamAttrib(i); }},
        {"ProNode::getFormalParamName()", [p](int i) { p->getFormalParamName(i); }},
    };
    for (const auto& g : getters)
        for (int i : {2, 3, -1, -100}) {
            SCOPED_TRACE(std::string(g.first) + " " + std::to_string(i));
            EXPECT_EQ(internalFailureText([&] { g.second(i); }), std::string("index in too large in function ") + g.first);
        }
    // A procedure with no parameters fails already at index 0.
    ProNode empty(job.numbering, "E", DEF_PROCEDURE, 3, 1, nullptr);
    EXPECT_EQ(empty.getParamCount(), 0);
    EXPECT_EQ(internalFailureText([&] { empty.getParamType(0); }), "index in too large in function ProNode::getParamType()");
}

TEST_F(SymbolsTest, ResultTextsAndTypesAreKept) {
    ProNode* p = prog->add<ProNode>(job.numbering, "P", DEF_PROCEDURE, 2, 1);
    std::string first = "x", second = "y";
    // Before setResult both outputs are overwritten with empty strings, not left as passed in.
    p->getResult(first, second);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "");
    p->setResult("Integer", "int");
    p->getResult(first, second);
    EXPECT_EQ(first, "Integer");
    EXPECT_EQ(second, "int");

    // A new TypeNode already holds a NamedType with its own name and the unknown type as target;
    // setType changes only the target, the name stays.
    TypeNode* t = prog->add<TypeNode>(job, "Len", DEF_TYPE, 3, 1);
    const NamedType* named = dynamic_cast<const NamedType*>(t->getType());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getName(), "Len");
    EXPECT_EQ(named->target, job.types().unknownType());
    EXPECT_FALSE(t->isReferenced());
    t->setType(job, job.types().integerType());
    named = dynamic_cast<const NamedType*>(t->getType());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getName(), "Len");
    EXPECT_EQ(named->target, job.types().integerType());

    VarNode* v = prog->add<VarNode>(job, "count", DEF_SHARED, 4, 1);
    ASSERT_NE(v->getExpression(), nullptr);
    // A new variable's record has the unknown type, its own name as typeset and its declaration
    // kind as attribute.
    EXPECT_EQ(v->getExpression()->getType(), job.types().unknownType());
    EXPECT_EQ(v->getExpression()->getTypeset(), "count");
    EXPECT_EQ(v->getExpression()->getAttribute(), DEF_SHARED);
}

// Every record handed out keeps its type whatever the node is given later;
// the node's own record always has the last type, and leads back to it.
TEST_F(SymbolsTest, RecordsHandedOutKeepTheirTypeThroughLaterTypes) {
    TypeRegistry& types = job.types();
    VarNode* v = prog->add<VarNode>(job, "v", DEF_LOCAL, 2, 1);
    // Three records are taken: before any type, after string and after the last type, integer;
    // each must keep the type it had when taken, and all lead back to v through wholeOf.
    const Expression* unknown = v->getExpression();
    v->setType(types.integerType());
    v->setType(types.stringType());
    const Expression* text = v->getExpression();
    v->setType(types.floatType());
    v->setType(types.integerType());
    const struct {
        const Expression* record;
        Type* type;
    } cases[] = {{unknown, types.unknownType()}, {text, types.stringType()}, {v->getExpression(), types.integerType()}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.record->getType(), c.type);
        EXPECT_EQ(c.record->wholeOf, v);
        EXPECT_EQ(c.record->getTypeset(), "v");
        EXPECT_EQ(c.record->getAttribute(), DEF_LOCAL);
    }
    // The node's current record is a new object, not the one handed out while it held string.
    EXPECT_NE(v->getExpression(), text);
}

TEST_F(SymbolsTest, FindAndLookupTakeTheNearestDeclaration) {
    Node* first = prog->add<VarNode>(job, "x", DEF_LOCAL, 2, 1);
    prog->add<VarNode>(job, "x", DEF_CONSTANT, 3, 1);
    ProNode* p = prog->add<ProNode>(job.numbering, "P", DEF_PROCEDURE, 4, 1);
    Node* inner = p->add<VarNode>(job, "x", DEF_VALUE_PARAM, 4, 5);
    ProNode* q = p->add<ProNode>(job.numbering, "Q", DEF_PROCEDURE, 5, 1);
    Node* outerOnly = prog->add<VarNode>(job, "y", DEF_LOCAL, 6, 1);
    // lookup walks outward from the block: from q, x is found as P's parameter and y in the
    // program, the name of an enclosing block such as Prog is found too, and an unknown name
    // leaves out empty.
    struct Case {
        const BlockNode* from;
        std::string name;
        std::vector<Node*> expected;
    } cases[] = {
        {prog, "x", {first}},  // of two children with one name, the first
        {p, "x", {inner}},
        {q, "x", {inner}},
        {q, "y", {outerOnly}},
        {q, "Prog", {prog}},
        {q, "none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->getName() + " " + c.name);
        std::vector<Node*> out;
        c.from->lookup(c.name, out);
        EXPECT_EQ(out, c.expected);
    }
    // find searches only the block's own children, so from q, which declares nothing, x is not
    // found, while from prog it gives the first x.
    EXPECT_EQ(q->find("x"), nullptr);
    EXPECT_EQ(prog->find("x"), first);
}

TEST_F(SymbolsTest, PackagesAlsoSeeTheirFathers) {
    PackNode* base1 = prog->add<PackNode>("B1", DEF_PACKAGE, 2, 1);
    Node* fromB1 = base1->add<VarNode>(job, "a", DEF_SHARED, 3, 1);
    Node* onlyB1 = base1->add<VarNode>(job, "b", DEF_SHARED, 4, 1);
    PackNode* base2 = prog->add<PackNode>("B2", DEF_AGENT, 5, 1);
    Node* fromB2 = base2->add<VarNode>(job, "a", DEF_SHARED, 6, 1);
    PackNode* child = prog->add<PackNode>("C", DEF_PACKAGE, 7, 1);
    ProNode* inChild = child->add<ProNode>(job.numbering, "P", DEF_PROCEDURE, 8, 1);
    Node* own = child->add<VarNode>(job, "b", DEF_LOCAL, 9, 1);
    // A package that has no declaration of a name searches its fathers in the given order, and so
    // does a procedure inside it; a declaration of its own (own, for b) hides those of the
    // fathers.
    child->setFathers({base1, base2});
    // A package named among its own fathers, directly or through another.
    PackNode* selfish = prog->add<PackNode>("S", DEF_PACKAGE, 10, 1);
    PackNode* other = prog->add<PackNode>("O", DEF_PACKAGE, 11, 1);
    // selfish names itself and, through other, is named back: every lookup must end and find
    // nothing, including a, which lives only in B1 and B2.
    selfish->setFathers({selfish, other});
    other->setFathers({selfish});
    struct Case {
        const BlockNode* from;
        std::string name;
        std::vector<Node*> expected;
    } cases[] = {
        {child, "a", {fromB1, fromB2}},  // several fathers: every one in father order
        {inChild, "a", {fromB1, fromB2}},
        {child, "b", {own}},  // the package's own declaration hides its fathers'
        {base1, "b", {onlyB1}},
        {child, "none", {}},
        {selfish, "none", {}},
        {other, "none", {}},
        {selfish, "a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->getName() + " " + c.name);
        std::vector<Node*> out;
        c.from->lookup(c.name, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(SymbolsTest, RemoveKeepsTheOrderAndTheNode) {
    Node* a = prog->add<VarNode>(job, "a", DEF_LOCAL, 2, 1);
    Node* b = prog->add<VarNode>(job, "b", DEF_LOCAL, 3, 1);
    Node* c = prog->add<VarNode>(job, "c", DEF_LOCAL, 4, 1);
    // remove hands the node back as a unique_ptr, so it stays alive and readable, and the
    // remaining children keep their order.
    std::unique_ptr<Node> removed = prog->remove(b);
    EXPECT_EQ(prog->getChildren(), (std::vector<Node*>{a, c}));
    EXPECT_EQ(removed.get(), b);
    EXPECT_EQ(b->getName(), "b");
    // a is a child of prog, not of root, so removing it through root is an internal failure, and
    // prog still has both children.
    EXPECT_EQ(internalFailureText([&] { root.remove(a); }),
              "remove a child not its children in function BlockNode::remove");
    EXPECT_EQ(prog->getChildren().size(), 2u);
}

}  // namespace
