// The procedures and processes of a program's own %Proc and %Pros parts,
// parsed ahead on other threads while the parser works through the source
// from its start. A scout lexes the source apart from the parser and finds
// where each declaration of those two lists begins and ends; workers parse
// runs of them, each with a parser of its own over its own copy of their
// text. When the parser reaches the start of such a declaration it takes the
// trees a worker made and skips the declaration's tokens, instead of parsing
// it again.
//
// A declaration is taken only where the parser itself would have made the
// same trees and left the same state: its worker parsed it without a
// diagnostic, from the same token, with the same label state that carries
// from one declaration to the next, within the stack and the copy allowance
// the parser has left at that point, and without looking past the tokens it
// was handed. Anything else is parsed as it always is. Lexical diagnostics
// stay the parser's own: its lexer still reads every token, as far ahead as
// the worker read.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/core/quv_ast.hpp"
#include "compiler/parser/label_record.hpp"
#include "compiler/parser/parse_thread.hpp"

// The parser's label state as a procedure declaration leaves it: the next
// declaration reads part of it before it writes it.
struct ParserLabelState {
    std::vector<LabelRecord> declaredLabels;
    std::unordered_map<std::string, size_t> declaredLabelIndex;
    std::vector<LabelRecord> forwardLabels;
    std::string expectedLb;
    int expectedLbLine = -1;
    int expectedLbColumn = -1;
    int labelMode = 0;
    bool collectExitLabel = false;
    std::vector<std::string> exitLabelNames;
};

// One declaration of a %Proc or %Pros list as a worker parsed it.
struct PrefetchedDeclaration {
    int kind = 0;               // PROC_DECL or PROS_DECL
    long tokens = 0;            // its tokens, up to the separator after it
    int separatorType = 0;      // the ";" or "]" after it, and where it stands
    int separatorLine = 0;
    int separatorColumn = 0;
    // Where the parser's lexer stands once it has read the declaration's
    // last token: the separator is the next token from there.
    std::size_t separatorFrom = 0;
    int separatorFromLine = 0;
    int separatorFromColumn = 0;
    long lookahead = 0;         // tokens its parse read, from its first one
    // The exit labels being collected when it began, which it may read.
    bool collectExitLabelBefore = false;
    std::vector<std::string> exitLabelNamesBefore;
    // What the parse left: the header for the section's holder, the
    // declaration, the rule name and label state, the copies its name lists
    // made and the least room the copy allowance had to spare at any of them
    // (both counted from its start), and the stack it took.
    RefQUV_AST header;
    RefQUV_AST declaration;
    const char* ruleName = "";
    ParserLabelState labels;
    std::size_t copies = 0;
    long long copySlack = 0;
    std::size_t stackDepth = 0;
};

class ProcedurePrefetch {
public:
    // Starts the scout and the workers over a whole source, or gives null when
    // the source is too small, or the machine too narrow, to gain from them.
    static std::unique_ptr<ProcedurePrefetch> start(const std::string& text, const std::string& fileName);
    // Sources from this size up are prefetched (tests lower it to reach small ones).
    static std::size_t minimumSource;

    // Stops the threads, at the next declaration they begin, and waits for them.
    ~ProcedurePrefetch();
    ProcedurePrefetch(const ProcedurePrefetch&) = delete;
    ProcedurePrefetch& operator=(const ProcedurePrefetch&) = delete;

    // The declaration of `kind` that begins at token `position`, parsed, or
    // null: none begins there, its worker could not parse it, or none has
    // begun it yet (the caller parses it then, and no worker will). Waits for
    // the scout to pass the position and for a worker busy with it.
    const PrefetchedDeclaration* take(long position, int kind);

private:
    struct Item;
    struct Shared;
    explicit ProcedurePrefetch(std::unique_ptr<Shared> shared);

    std::unique_ptr<Shared> shared;
    std::vector<ParseThread> threads;
};
