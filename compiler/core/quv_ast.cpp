#include "compiler/core/quv_ast.hpp"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include <antlr/ASTRefCount.hpp>

const char* const QUV_AST::TYPE_NAME = "QUV_AST";

namespace {
// Whether `link` is the only holder of its node. The count is read through
// the runtime's own reference (getRef adds a holder and never allocates for a
// node that is held already), then put back.
bool soleHolder(const antlr::RefBaseAST& link) {
    antlr::ASTRef* ref = antlr::ASTRef::getRef(link.get());
    const bool sole = ref->count == 2;
    ref->decrement();
    return sole;
}
}  // namespace

// A node's release drops the links of the nodes that only it holds without
// recursion and without taking memory, so that a tree of any depth or length
// is released as well when memory has run out as at any other time. The
// nodes still to release form one chain through their sibling links: a
// first child held only by the chain's head is rotated up to become the new
// head, with the old head as its next sibling and its own next sibling as
// the old head's first child; a head without a first child is dropped and
// its next sibling is the new head. A node held elsewhere too only loses one
// holder and keeps its links: everything after it in the chain is its own.
QUV_AST::~QUV_AST() {
    releaseLinks(down);
    releaseLinks(right);
}

void QUV_AST::releaseLinks(antlr::RefBaseAST& link) {
    antlr::RefBaseAST head = link;
    link = antlr::RefBaseAST();
    // A head rotated up was found held by the chain alone already.
    bool headSole = false;
    while (head) {
        QUV_AST* node = asQuvAstNode(head.get());
        if (!node || (!headSole && !soleHolder(head)))
            return;  // `head` goes with what it alone holds
        if (node->down) {
            QUV_AST* child = asQuvAstNode(node->down.get());
            headSole = child && soleHolder(node->down);
            if (headSole) {
                antlr::RefBaseAST rotated = node->down;
                node->down = child->right;
                child->right = head;
                head = rotated;
            } else {
                node->down = antlr::RefBaseAST();
                headSole = true;
            }
            continue;
        }
        antlr::RefBaseAST next = node->right;
        node->right = antlr::RefBaseAST();
        // The last holder of `node` goes: its release finds no link left.
        head = next;
        headSole = false;
    }
}

static_assert(sizeof(char*) <= 8, "a text's address fits bytes 0-7");
static_assert(sizeof(void*) != 8 || sizeof(QUV_AST) == 56,
              "a tree node takes 56 bytes: a large translation's memory is mostly nodes");

// A text in a block: the block's address in bytes 0-7, the text's length in
// bytes 8-12 (least significant first): up to a terabyte, which no text comes
// near. A numbered block holds the number in its first 8 bytes, then the text.
void NodeText::assign(const char* text, std::size_t n, long long number) {
    if (n <= kLast && number == 0) {
        std::memcpy(raw, text, n);
        raw[kLast] = static_cast<unsigned char>(n);
        return;
    }
    if (n >> 40)
        throw std::length_error("a tree node's text too long");
    const std::size_t head = number ? sizeof number : 0;
    char* kept = new char[head + n];
    if (number)
        std::memcpy(kept, &number, sizeof number);
    std::memcpy(kept + head, text, n);
    std::memcpy(raw, &kept, sizeof kept);
    for (std::size_t i = 0; i < 5; ++i)
        raw[8 + i] = static_cast<unsigned char>(n >> (8 * i));
    raw[kLast] = number ? kNumberedBlock : kInBlock;
}

char* NodeText::block() const {
    char* kept;
    std::memcpy(&kept, raw, sizeof kept);
    return kept;
}

const char* NodeText::data() const {
    if (inPlace())
        return reinterpret_cast<const char*>(raw);
    return raw[kLast] == kNumberedBlock ? block() + sizeof(long long) : block();
}

std::size_t NodeText::size() const {
    if (inPlace())
        return raw[kLast];
    std::size_t n = 0;
    for (std::size_t i = 5; i-- > 0;)
        n = (n << 8) | raw[8 + i];
    return n;
}

long long NodeText::number() const {
    if (raw[kLast] != kNumberedBlock)
        return 0;
    long long n;
    std::memcpy(&n, block(), sizeof n);
    return n;
}

void NodeText::setNumber(long long n) {
    if (n != number())
        replace(str(), n);
}

void NodeText::release() {
    if (!inPlace())
        delete[] block();
    raw[kLast] = 0;
}

std::int16_t QUV_AST::narrowType(int type) {
    if (type < INT16_MIN || type > INT16_MAX)
        throw std::out_of_range("a tree node's type out of range: " + std::to_string(type));
    return static_cast<std::int16_t>(type);
}

void QUV_AST::initialize(antlr::RefToken t) {
    ttype = narrowType(t->getType());
    text.set(t->getText());
    line = t->getLine();
    column = t->getColumn();
    setCopyGroup(0);
}

void QUV_AST::initialize(int type, const std::string& txt) {
    ttype = narrowType(type);
    text.set(txt);
    line = -1;
    column = -1;
    setCopyGroup(0);
}

void QUV_AST::initialize(antlr::RefAST t) {
    ttype = narrowType(t->getType());
    text.set(t->getText());
    // A copy made through the factory keeps the place of the node it copies.
    if (const QUV_AST* other = asQuvAst(t.get())) {
        line = other->line;
        column = other->column;
        setCopyGroup(other->getCopyGroup());
    } else {
        line = -1;
        column = -1;
        setCopyGroup(0);
    }
}

antlr::RefAST QUV_AST::factory() {
    return antlr::RefAST(new QUV_AST);
}

void writeStringTree(std::ostream& out, const antlr::RefAST& tree) {
    antlr::AST* const root = tree.get();
    if (!root)
        return;
    // The text is gathered into blocks, one stream call each: the log goes to
    // an unbuffered standard error.
    std::string block;
    block.reserve(1 << 16);
    auto flushIfFull = [&] {
        if (block.size() >= (1 << 16)) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    };
    // The nodes whose children are being written, each owing its " )".
    std::vector<antlr::AST*> open;
    antlr::AST* node = root;
    while (node) {
        if (antlr::AST* child = node->getFirstChild().get()) {
            block += " ( ";
            block += node->toString();
            open.push_back(node);
            node = child;
            flushIfFull();
            continue;
        }
        block += ' ';
        block += node->toString();
        flushIfFull();
        // On to the next sibling; at the end of a list its parent closes and
        // the parent's own next sibling follows. The root's siblings are not
        // part of its tree.
        while (true) {
            if (node == root) {
                node = nullptr;
                break;
            }
            if (antlr::AST* next = node->getNextSibling().get()) {
                node = next;
                break;
            }
            node = open.back();
            open.pop_back();
            block += " )";
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
}
