#include "compiler/core/quv_ast.hpp"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

const char* const QUV_AST::TYPE_NAME = "QUV_AST";

namespace {
// The links of the nodes being released on this thread that still wait for
// their turn; null while no release is running.
thread_local std::vector<antlr::RefBaseAST>* pendingLinks = nullptr;
}  // namespace

// A node hands its child and sibling links to the release that runs on this
// thread, or starts one: the links are dropped one at a time from an explicit
// stack, so a tree of any depth or length is released without recursion. A
// node that someone else still holds only loses one holder and keeps its links.
QUV_AST::~QUV_AST() {
    if (!down && !right)
        return;
    if (pendingLinks) {
        if (down) pendingLinks->push_back(down);
        if (right) pendingLinks->push_back(right);
        down = antlr::RefBaseAST();
        right = antlr::RefBaseAST();
        return;
    }
    std::vector<antlr::RefBaseAST> links;
    pendingLinks = &links;
    if (down) links.push_back(down);
    if (right) links.push_back(right);
    down = antlr::RefBaseAST();
    right = antlr::RefBaseAST();
    while (!links.empty()) {
        // Taken out of the vector first: dropping the last holder runs the
        // node's destructor, which pushes its own links onto `links`.
        antlr::RefBaseAST link = links.back();
        links.pop_back();
    }
    pendingLinks = nullptr;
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
