// The node of every tree the parser builds and the tree walker reads: an ANTLR
// AST node with a type and a text, like the runtime's common node, that also
// remembers the source place of its token, so semantic diagnostics can point
// into the source.
#pragma once
#include <antlr/ASTRefCount.hpp>
#include <antlr/BaseAST.hpp>
#include <antlr/Token.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "compiler/core/object_pool.hpp"

class QUV_AST;
typedef antlr::ASTRefCount<QUV_AST> RefQUV_AST;

// A node's text in 14 bytes, where a std::string takes 32: a large tree has a
// node for nearly every token, so the size of the node is most of the
// memory a translation takes. Up to 13 characters are kept in place, the
// last byte holding their count; a longer text is kept in a block of its own,
// whose address and length the other bytes hold. A text may also carry a
// number, which few do: such a text is kept in a block, the number first.
class NodeText {
public:
    NodeText() { raw[kLast] = 0; }
    NodeText(const NodeText& other) { assign(other.data(), other.size(), other.number()); }
    NodeText& operator=(const NodeText& other) {
        if (this != &other)
            replace(other.str(), other.number());
        return *this;
    }
    ~NodeText() { release(); }

    // A new text keeps the number.
    void set(const std::string& text) { replace(text, number()); }
    std::string str() const { return std::string(data(), size()); }
    const char* data() const;
    std::size_t size() const;

    long long number() const;
    void setNumber(long long n);

private:
    static constexpr std::size_t kLast = 13;               // the count's byte
    static constexpr unsigned char kInBlock = 0xff;         // the count's byte of a text in a block of its own
    static constexpr unsigned char kNumberedBlock = 0xfe;   // the same, the block starting with a number

    bool inPlace() const { return raw[kLast] <= kLast; }
    char* block() const;
    void assign(const char* text, std::size_t n, long long number);
    // The text and number in place of those held (the text may be a copy of the one held).
    void replace(const std::string& text, long long number) {
        release();
        assign(text.data(), text.size(), number);
    }
    void release();

    unsigned char raw[kLast + 1];
};

class QUV_AST : public antlr::BaseAST, public PoolAllocated<QUV_AST> {
public:
    QUV_AST() = default;
    QUV_AST(const QUV_AST& other)
        : BaseAST(other),
          text(other.text),
          ttype(other.ttype),
          line(other.line),
          column(other.column) {}
    // Releases the subtree and the rest of the sibling list without recursion
    // and without taking memory: the runtime's own release recurses once per
    // child and per sibling, and a deep or long tree would exhaust the stack.
    ~QUV_AST() override;

    const char* typeName() const override { return TYPE_NAME; }
    antlr::RefAST clone() const override { return antlr::RefAST(new QUV_AST(*this)); }

    void initialize(antlr::RefToken t) override;
    void initialize(int type, const std::string& text) override;
    void initialize(antlr::RefAST t) override;

    std::string getText() const override { return text.str(); }
    int getType() const override { return ttype; }
    void setText(const std::string& txt) override { text.set(txt); }
    void setType(int type) override { ttype = narrowType(type); }

    void addChild(RefQUV_AST child) { BaseAST::addChild(antlr::RefAST(child)); }
    void setPosition(int line_, int column_) {
        line = line_;
        column = column_;
    }
    int getLine() const { return line; }
    int getColumn() const { return column; }
    // A list of names that share one type (x, y : record(...)) gives each name
    // a copy of the type's tree: the root of every copy of one list's type
    // carries the list's number, 0 marks no such copy. A copy of a tree keeps
    // the numbers inside it, so the lists of a nested type stay told apart.
    // The number is made from the place of the list's first name, so every
    // parse of a source numbers its lists alike, whichever thread made them.
    // Few nodes have one, so it is kept with the node's text, not in every node.
    long long getCopyGroup() const { return text.number(); }
    void setCopyGroup(long long group) { text.setNumber(group); }
    static long long copyGroupAt(int line, int column) {
        return (static_cast<long long>(line) << 32) + (static_cast<long long>(column) & 0xffffffffLL) + 1;
    }

    // The tree read in place, without the reference counting of RefAST: for
    // passes that only look at it. A link to a node of another kind (the
    // runtime's null tree) reads as none.
    inline const QUV_AST* firstChildNode() const;
    inline const QUV_AST* nextSiblingNode() const;
    int nodeType() const { return ttype; }
    std::string nodeText() const { return text.str(); }

    using PoolAllocated<QUV_AST>::operator new;
    using PoolAllocated<QUV_AST>::operator delete;

    // The node factory installed in the parser, so every node it makes is a QUV_AST.
    static antlr::RefAST factory();

    static const char* const TYPE_NAME;

private:
    // Node types are the grammar's token types, a few hundred: two bytes
    // hold one beside the text, and the node takes 56 bytes in all.
    static std::int16_t narrowType(int type);
    // Drops `link`, releasing the nodes that only it holds (quv_ast.cpp).
    static void releaseLinks(antlr::RefBaseAST& link);
    static QUV_AST* asQuvAstNode(antlr::BaseAST* node) {
        return node && node->typeName() == TYPE_NAME ? static_cast<QUV_AST*>(node) : nullptr;
    }

    NodeText text;
    std::int16_t ttype = antlr::Token::INVALID_TYPE;
    int line = -1;
    int column = -1;
};

// The node as a QUV_AST, or null for a node of another kind (the runtime's
// null tree): told by its type name, a pointer compare, where a dynamic_cast
// would search the class graph at every node the walk matches.
inline const QUV_AST* asQuvAst(const antlr::AST* node) {
    return node && node->typeName() == QUV_AST::TYPE_NAME ? static_cast<const QUV_AST*>(node) : nullptr;
}

const QUV_AST* QUV_AST::firstChildNode() const {
    return asQuvAst(down.get());
}

const QUV_AST* QUV_AST::nextSiblingNode() const {
    return asQuvAst(right.get());
}

// What a pass over a tree does after a node it looked at.
enum class TreeVisit { Descend, Skip, Stop };

// Looks at every node below root (not root itself), with a stack of its own,
// as a tree nested deeply cannot be searched by recursion: `look` gives
// whether to go into the node's children, to leave them out, or to stop.
template <class Look>
void visitBelow(const QUV_AST* root, Look look) {
    if (!root)
        return;
    std::vector<const QUV_AST*> pending{root->firstChildNode()};
    while (!pending.empty()) {
        const QUV_AST* at = pending.back();
        pending.pop_back();
        for (; at; at = at->nextSiblingNode()) {
            const TreeVisit next = look(at);
            if (next == TreeVisit::Stop)
                return;
            if (next == TreeVisit::Descend && at->firstChildNode())
                pending.push_back(at->firstChildNode());
        }
    }
}

// The copy group of a tree's node (QUV_AST::getCopyGroup); 0 for a node of another class.
inline long long copyGroupOf(const antlr::RefAST& node) {
    const QUV_AST* quvNode = asQuvAst(node.get());
    return quvNode ? quvNode->getCopyGroup() : 0;
}

// Writes what `tree->toStringTree()` returns, byte for byte (" ( TEXT" before a
// node's children, " )" after them, " TEXT" for a leaf; the root's siblings are
// left out), without building the text as one string and without recursion: a
// tree of any depth or length streams in time linear in its size.
void writeStringTree(std::ostream& out, const antlr::RefAST& tree);
