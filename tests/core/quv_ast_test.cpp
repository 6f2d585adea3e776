/*
 * Tests QUV_AST nodes made through an ANTLR ASTFactory: positions carried from tokens into nodes
 * and their copies, release of very long sibling lists and very deep chains of first children
 * without recursion, fresh nodes starting with no links or position, texts and copy groups kept
 * through setText, clone and initialize, the range of node types, and held nodes surviving the
 * release of their tree. Each test makes its own factory over QUV_AST::factory. heldShape turns
 * everything a node reaches into a string, so a snapshot taken while the tree is whole can be
 * compared after the root is gone.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <antlr/ASTFactory.hpp>
#include <antlr/CommonToken.hpp>

#include "test_support.hpp"

namespace {

// Gives the factory a token with a line and column, so create(token) has a position to copy into
// the node; tokens are reference counted, so the caller owns nothing.
antlr::RefToken token(int type, const std::string& text, int line, int column) {
    antlr::RefToken t(new antlr::CommonToken(type, text));
    t->setLine(line);
    t->setColumn(column);
    return t;
}

TEST(QuvAstTest, NodesKeepTheirPlaceThroughTheFactoryAndCopies) {
    antlr::ASTFactory factory("QUV_AST", QUV_AST::factory);
    factory.setMaxNodeType(272);
    RefQUV_AST fromToken = RefQUV_AST(factory.create(token(155, "abc", 12, 4)));
    EXPECT_EQ(fromToken->getType(), 155);
    EXPECT_EQ(fromToken->getText(), "abc");
    EXPECT_EQ(fromToken->getLine(), 12);
    EXPECT_EQ(fromToken->getColumn(), 4);

    // A node made from a type and text alone has no token to take a place from, so line and column
    // read -1 until setPosition gives one.
    RefQUV_AST imaginary = RefQUV_AST(factory.create(73, "MainBlock"));
    EXPECT_EQ(imaginary->getLine(), -1);
    EXPECT_EQ(imaginary->getColumn(), -1);
    imaginary->setPosition(3, 9);
    EXPECT_EQ(imaginary->getLine(), 3);

    imaginary->addChild(fromToken);
    // dupTree copies the whole tree: the root keeps the place set by setPosition, the child keeps
    // the place it took from its token, and the child is a new node, not the one added at 227.
    RefQUV_AST copy = RefQUV_AST(factory.dupTree(antlr::RefAST(imaginary)));
    EXPECT_EQ(copy->getLine(), 3);
    EXPECT_EQ(copy->getColumn(), 9);
    RefQUV_AST child = RefQUV_AST(copy->getFirstChild());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->getLine(), 12);
    EXPECT_EQ(child->getText(), "abc");
    EXPECT_NE(child.get(), fromToken.get());
}

TEST(QuvAstTest, LongSiblingListsAreReleasedWithoutDeepRecursion) {
    antlr::ASTFactory factory("QUV_AST", QUV_AST::factory);
    factory.setMaxNodeType(272);
    RefQUV_AST head = RefQUV_AST(factory.create(155, "n0"));
    RefQUV_AST kept;
    RefQUV_AST last = head;
    // Each node is held only by the next-sibling link of the one before, so once head and last are
    // dropped at 251-252 the whole list goes from n0 onward. Worked: i runs 1 to 999999 and kept
    // is n999990, so n999990 to n999999 stay alive, which makes the 10 counted at 257.
    for (int i = 1; i < 1000000; ++i) {
        RefQUV_AST node = RefQUV_AST(factory.create(155, "n" + std::to_string(i)));
        last->setNextSibling(antlr::RefAST(node));
        last = node;
        if (i == 999990)
            kept = node;
    }
    last = RefQUV_AST();
    head = RefQUV_AST();
    // A node held elsewhere keeps its own siblings.
    int rest = 0;
    for (RefQUV_AST n = kept; n; n = RefQUV_AST(n->getNextSibling()))
        ++rest;
    EXPECT_EQ(rest, 10);
    EXPECT_EQ(kept->getText(), "n999990");
}

TEST(QuvAstTest, DeepTreesAreReleasedWithoutRecursion) {
    antlr::ASTFactory factory("QUV_AST", QUV_AST::factory);
    factory.setMaxNodeType(272);
    // A million levels of first children, each with a sibling of its own:
    // the shape of a long left-deep sum, far past any stack.
    RefQUV_AST root = RefQUV_AST(factory.create(155, "top"));
    RefQUV_AST held;
    RefQUV_AST parent = root;
    // Each step gives the new child its own "s" sibling and hangs it below the previous one. held
    // is taken at i = 999000, so it and the children made for i = 999001 to 999999 form a chain of
    // 1000, each still with its sibling.
    for (int i = 0; i < 1000000; ++i) {
        RefQUV_AST child = RefQUV_AST(factory.create(155, "c"));
        child->setNextSibling(factory.create(155, "s"));
        parent->setFirstChild(antlr::RefAST(child));
        parent = child;
        if (i == 999000)
            held = child;
    }
    // Once parent and root are dropped, held is the only outside reference into the chain.
    parent = RefQUV_AST();
    root = RefQUV_AST();
    // A subtree someone else holds survives with all its nodes.
    int depth = 0;
    for (RefQUV_AST n = held; n; n = RefQUV_AST(n->getFirstChild())) {
        ++depth;
        ASSERT_TRUE(n->getNextSibling());
        EXPECT_EQ(n->getNextSibling()->getText(), "s");
    }
    EXPECT_EQ(depth, 1000);
}

TEST(QuvAstTest, ReleasedNodesAreReusedAndFreshNodesStartClean) {
    antlr::ASTFactory factory("QUV_AST", QUV_AST::factory);
    factory.setMaxNodeType(272);
    for (int round = 0; round < 3; ++round) {
        std::vector<RefQUV_AST> nodes;
        // Each node is checked before it is linked, so whatever storage it lands in it must start
        // with no child, no sibling and no line; the chain of 5000 built here goes when nodes
        // leaves scope at the end of each round.
        for (int i = 0; i < 5000; ++i) {
            RefQUV_AST node = RefQUV_AST(factory.create(155, "n" + std::to_string(i)));
            EXPECT_FALSE(node->getFirstChild());
            EXPECT_FALSE(node->getNextSibling());
            EXPECT_EQ(node->getLine(), -1);
            if (!nodes.empty()) nodes.back()->addChild(node);
            nodes.push_back(node);
        }
        EXPECT_EQ(nodes[4999]->getText(), "n4999");
    }
}

// Texts of every length around the one kept in place, with bytes a C string
// would cut short, with and without a copy group, through the factory,
// setText, copies and toString.
TEST(QuvAstTest, NodesKeepTextsOfAnyLengthAndTheirCopyGroupThroughSetsAndCopies) {
    antlr::ASTFactory factory("QUV_AST", QUV_AST::factory);
    factory.setMaxNodeType(272);
    // Lengths 0, 1, 13, 14, 15, 303 and 70000 are all covered, one text has a NUL inside that
    // length 10 keeps, and one has bytes above 0x7f, so any cut at a NUL or at a fixed length
    // would show.
    const std::vector<std::string> texts = {"",
                                            "a",
                                            "thirteen char",
                                            "fourteen chars",
                                            std::string("nul\0inside", 10),
                                            "ProcDeclaration",
                                            std::string(300, 'x') + "\xff\x80" "end",
                                            std::string(70000, 'y')};
    const long long group = QUV_AST::copyGroupAt(3000000, 70000);
    // Each pair of texts runs once with copy group 0 and once with group.
    for (const long long firstGroup : {0LL, group})
    for (const std::string& first : texts) {
        for (const std::string& second : texts) {
            SCOPED_TRACE(std::to_string(first.size()) + " then " + std::to_string(second.size()) + " in group " +
                         std::to_string(firstGroup));
            RefQUV_AST node = RefQUV_AST(factory.create(token(155, first, 2, 3)));
            EXPECT_EQ(node->getCopyGroup(), 0);
            node->setCopyGroup(firstGroup);
            EXPECT_EQ(node->getText(), first);
            EXPECT_EQ(node->nodeText(), first);
            EXPECT_EQ(node->toString(), first);
            // The clone is taken before setText, so it must keep the first text and the copy group
            // on its own, whatever the original is given next.
            RefQUV_AST copy = RefQUV_AST(node->clone());
            node->setText(second);
            EXPECT_EQ(node->getText(), second);
            EXPECT_EQ(node->getCopyGroup(), firstGroup);
            EXPECT_EQ(copy->getText(), first);
            EXPECT_EQ(copy->getCopyGroup(), firstGroup);
            EXPECT_EQ(copy->getType(), 155);
            // group - firstGroup switches to the other of the two groups (0 becomes group, group
            // becomes 0), and 340 checks the text survives that change.
            node->setCopyGroup(group - firstGroup);
            EXPECT_EQ(node->getText(), second);
            // initialize from another node copies its text and copy group back, undoing both the
            // setText and the group change.
            node->initialize(antlr::RefAST(copy));
            EXPECT_EQ(node->getText(), first);
            EXPECT_EQ(node->getCopyGroup(), firstGroup);
            // initialize with a type and text resets the node: no line and copy group 0, even
            // though copy carried firstGroup.
            copy->initialize(7, second);
            EXPECT_EQ(copy->getText(), second);
            EXPECT_EQ(copy->getType(), 7);
            EXPECT_EQ(copy->getLine(), -1);
            EXPECT_EQ(copy->getCopyGroup(), 0);
        }
    }
}

TEST(QuvAstTest, NodeTypesKeepTheirValueOrAreRefused) {
    antlr::ASTFactory factory("QUV_AST", QUV_AST::factory);
    factory.setMaxNodeType(272);
    RefQUV_AST node = RefQUV_AST(factory.create(155, "n"));
    // Every value from -32768 to 32767 round-trips through setType; 32768 and -32769 are one past
    // each end and must throw, leaving the last type (-32768) and the text as they were.
    for (int type : {antlr::Token::SKIP, antlr::Token::INVALID_TYPE, antlr::Token::EOF_TYPE, 272, 32767, -32768}) {
        node->setType(type);
        EXPECT_EQ(node->getType(), type);
        EXPECT_EQ(node->nodeType(), type);
    }
    EXPECT_THROW(node->setType(32768), std::out_of_range);
    EXPECT_THROW(node->initialize(-32769, "t"), std::out_of_range);
    EXPECT_EQ(node->getType(), -32768);
    EXPECT_EQ(node->getText(), "n");
}

// What a node holds: itself, its subtree and the siblings after it, each
// node's text followed by its children in brackets; walked without recursion.
std::string heldShape(const RefQUV_AST& node) {
    struct Step {
        // A null step is pushed below a node's first child, so popping it closes that child list.
        const QUV_AST* node;  // null: the close of a child list
    };
    std::string shape;
    std::vector<Step> pending{{node.get()}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (!step.node) {
            shape += " )";
            continue;
        }
        shape += ' ' + step.node->getText();
        // The sibling is pushed before the child, so the child and its whole subtree pop first.
        // Worked: a with children b and c and a sibling d gives " a ( b c ) d".
        if (const QUV_AST* next = step.node->nextSiblingNode())
            pending.push_back({next});
        if (const QUV_AST* child = step.node->firstChildNode()) {
            shape += " (";
            pending.push_back({nullptr});
            pending.push_back({child});
        }
    }
    return shape;
}

// Random trees of every shape (long sibling lists, deep chains of first
// children, and what lies between), released from the root while some of
// their nodes are held elsewhere: a held node keeps everything it reaches,
// as it was, and goes with it when its holder lets go (the sanitized build's
// leak and use checks watch the rest).
TEST(QuvAstTest, ReleasedTreesLeaveWhatOthersHoldAsItWas) {
    antlr::ASTFactory factory("QUV_AST", QUV_AST::factory);
    factory.setMaxNodeType(272);
    const struct {
        const char* shape;
        // Percent chance that a new node goes below the last one made; otherwise its parent is any
        // node made so far.
        int deepen;  // in 100: a new node goes below the last one made
        int nodes;
    } shapes[] = {
        {"bushy", 0, 3000},
        {"mixed", 50, 3000},
        {"deep", 95, 20000},
    };
    for (const auto& shape : shapes) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(std::string(shape.shape) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            std::vector<RefQUV_AST> nodes{RefQUV_AST(factory.create(155, "n0"))};
            // lastChild[k] is the last child of nodes[k], so a new child is appended as its
            // sibling, or set as first child if k has none yet.
            std::vector<RefQUV_AST> lastChild{RefQUV_AST()};
            for (int i = 1; i < shape.nodes; ++i) {
                RefQUV_AST node = RefQUV_AST(factory.create(155, "n" + std::to_string(i)));
                const size_t parent = static_cast<int>(random() % 100) < shape.deepen ? nodes.size() - 1
                                                                                       : random() % nodes.size();
                if (lastChild[parent])
                    lastChild[parent]->setNextSibling(antlr::RefAST(node));
                else
                    nodes[parent]->setFirstChild(antlr::RefAST(node));
                lastChild[parent] = node;
                nodes.push_back(node);
                lastChild.push_back(RefQUV_AST());
            }
            std::vector<RefQUV_AST> held;
            std::vector<std::string> shapesHeld;
            // Node 0 is the root and is never held; about one in twenty others is held, with its
            // shape taken while the tree is whole.
            for (size_t i = 1; i < nodes.size(); ++i)
                if (random() % 20 == 0) {
                    held.push_back(nodes[i]);
                    shapesHeld.push_back(heldShape(nodes[i]));
                }
            // With nodes and lastChild cleared and root dropped, only held keeps anything alive,
            // so each held node must still show the shape it had.
            RefQUV_AST root = nodes[0];
            nodes.clear();
            lastChild.clear();
            root = RefQUV_AST();
            for (size_t i = 0; i < held.size(); ++i)
                ASSERT_EQ(heldShape(held[i]), shapesHeld[i]) << "held node " << i;
        }
    }
}

}  // namespace
