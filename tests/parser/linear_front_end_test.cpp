// The front end holds on any input: no crash, and work that grows linearly
// with the source. Each case below once crashed or took exponential or
// quadratic time or memory; the inputs are generated here, large enough that
// the old behaviour would never finish (or would overflow the stack) and
// small enough to run quickly under the sanitizers. No test measures time:
// finishing, the right diagnostics and the right tree are what is checked.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <antlr/CommonToken.hpp>
#include <antlr/TokenStream.hpp>

#include "compiler/lexer/lexer.hpp"
#include "compiler/parser/stack_guard.hpp"
#include "parse_helpers.hpp"
#include "tests/support/own_session.hpp"

namespace {

// Each field is filled by run(): the tree is whatever the parser built, even after a throw; diags
// copy the job's records in filing order; stopped is true only when an ANTLRException left the
// start rule.
struct Outcome {
    RefQUV_AST tree;
    std::vector<Diag> diags;
    bool stopped = false;
};

// Parses with one start rule; the tree is kept (parse_helpers renders trees
// recursively, which these deep trees must not meet).
Outcome run(const std::string& source, void (QUVParser::*rule)())
{
    // The job collects every diagnostic the parse files, and it outlives the session so its
    // records can still be read at the end.
    OwnJob driver("t.e");
    std::istringstream in(source);
    SourceParser session(in, "t.e", driver);
    Outcome outcome;
    // Whatever the parser writes to standard output is captured here and dropped at the
    // GetCapturedStdout call, which keeps large parses out of the test log.
    testing::internal::CaptureStdout();
    try {
        (session.parser.*rule)();
    } catch (const antlr::ANTLRException&) {
        outcome.stopped = true;
    }
    testing::internal::GetCapturedStdout();
    // Read after the catch, so a parse that stopped still yields the partial tree it built, which
    // the tests check.
    outcome.tree = RefQUV_AST(session.parser.getAST());
    for (const QUVException& ex : driver.records())
        outcome.diags.push_back({ex.getKind(), ex.getNumber(), ex.getLine(), ex.getColumn(), ex.getRule()});
    return outcome;
}

Outcome runExpression(const std::string& source)
{
    return run(source, &QUVParser::expression);
}

Outcome runProgram(const std::string& source)
{
    return run(source, &QUVParser::program);
}

// The session sits in its own block so it has ended before the records and the text are read; a
// thrown ANTLRException is swallowed, so the text typeset up to that point is still returned. Pass
// null for diags to ignore them.
std::string typeset(const std::string& source, std::vector<Diag>* diags = nullptr)
{
    OwnJob driver("t.e");
    TypesettingPass pass(driver);
    {
        std::istringstream in(source);
        SourceParser session(in, "t.e", driver);
        try {
            session.parser.typesetProgram(pass);
        } catch (const antlr::ANTLRException&) {
        }
    }
    if (diags) {
        for (const QUVException& ex : driver.records())
            diags->push_back({ex.getKind(), ex.getNumber(), ex.getLine(), ex.getColumn(), ex.getRule()});
    }
    return pass.typesetText;
}

// Preorder without recursion: every node's type name.
std::vector<std::string> preorder(RefQUV_AST root)
{
    // An explicit stack: the sibling is pushed before the child, so the child is popped first and
    // the order is preorder. For PLUS(1, 2) the names come out PLUS, INT_LITERAL, INT_LITERAL. The
    // root's own siblings are walked too.
    std::vector<std::string> names;
    std::vector<RefQUV_AST> pending;
    if (root) pending.push_back(root);
    while (!pending.empty()) {
        RefQUV_AST node = pending.back();
        pending.pop_back();
        names.push_back(quvTokenName(node->getType()));
        if (RefQUV_AST next = RefQUV_AST(node->getNextSibling())) pending.push_back(next);
        if (RefQUV_AST child = RefQUV_AST(node->getFirstChild())) pending.push_back(child);
    }
    return names;
}

size_t count(const std::vector<std::string>& names, const std::string& name)
{
    size_t n = 0;
    // A bool adds as 0 or 1.
    for (const std::string& each : names) n += each == name;
    return n;
}

// How many first-child links lead down from the root.
size_t leftDepth(RefQUV_AST node)
{
    // For "1+1+1", built as PLUS(PLUS(1, 1), 1), the walk goes PLUS, PLUS, 1 and gives 3, one more
    // than the number of pluses.
    size_t depth = 0;
    for (; node; node = RefQUV_AST(node->getFirstChild())) ++depth;
    return depth;
}

// nestedIndex(2) is "a[b0[b1[1]]]": depth + 1 bracket pairs and depth + 1 identifiers, which is
// what the counts in the tests expect.
std::string nestedIndex(int depth)
{
    std::string text = "a";
    for (int i = 0; i < depth; ++i) text += "[b" + std::to_string(i);
    text += "[1";
    for (int i = 0; i <= depth; ++i) text += "]";
    return text;
}

// receiveChain(3) is "a0?a1?a2?1", which gives depth QUESTION nodes.
std::string receiveChain(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) text += "a" + std::to_string(i) + "?";
    return text + "1";
}

// Wraps statements in a program with one %Stm section, so they can be parsed by the program rule.
std::string program(const std::string& statements)
{
    return "%Prog p == [ ]\n[\n[ %Stm [ " + statements + " ] ]\n].\n";
}

// A source file for quvdump, written into the test's temporary folder.
std::string writeSource(const TempFolder& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder / name;
    // Written in binary mode so the bytes reach quvdump exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// ---------------------------------------------------------------- tokens the parser never expects

// Hands the parser one token of a given type, then EOF.
class OneToken : public antlr::TokenStream {
public:
    // The first call hands back the chosen type with text "x" at 1:1; every later call gives EOF
    // at 1:2, so the parser never reads past the end.
    explicit OneToken(int type_) : type(type_) {}
    antlr::RefToken nextToken() override
    {
        antlr::RefToken token(new antlr::CommonToken(sent ? antlr::Token::EOF_TYPE : type, sent ? "" : "x"));
        token->setLine(1);
        token->setColumn(sent ? 2 : 1);
        sent = true;
        return token;
    }

private:
    int type;
    // Set by the first nextToken call; from then on only EOF is sent.
    bool sent = false;
};

TEST(UnexpectedTokens, DotDotIsASyntaxDiagnosticInEveryStartRule)
{
    Outcome prog = runProgram("%Prog..");
    EXPECT_FALSE(prog.stopped);
    // The parser recovers instead of stopping, with one diagnostic at the ".." in column 6 and one
    // at column 8, just past the end of the text.
    EXPECT_EQ(prog.diags, (std::vector<Diag>{{2, 6, 1, 6, "program"}, {2, 6, 1, 8, "program"}}));

    Outcome expr = runExpression("(a..");
    // The expression rule keeps the tree it built before the "..".
    EXPECT_EQ(compact(expr.tree), "(PARENS:() IDENT:a)");
    EXPECT_EQ(expr.diags, (std::vector<Diag>{{2, 6, 1, 3, "variable1"}}));

    std::vector<Diag> diags;
    EXPECT_EQ(typeset("%Prog..", &diags), "%Prog .. ");
    // The typesetting pass still reproduces the text, and files kind 2 number 7 with an empty rule
    // name.
    EXPECT_EQ(diags, (std::vector<Diag>{{2, 7, 1, 6, ""}}));
}

TEST(UnexpectedTokens, EveryTypeTheLexerMakesReachesTheParserSafely)
{
    // Each token type from 4 through QUVLastLexerTokenType goes alone to both start rules; neither
    // may throw.
    for (int type = 4; type <= QUVLastLexerTokenType; ++type) {
        SCOPED_TRACE(quvTokenName(type));
        for (void (QUVParser::*rule)() : {&QUVParser::program, &QUVParser::expression}) {
            OwnJob driver("t.e");
            OneToken tokens(type);
            antlr::ASTFactory factory;
            QUVParser parser(tokens);
            parser.job = &driver;
            // The parser is built straight on the token stream rather than through SourceParser,
            // so its job and node factory are set by hand.
            installNodeFactory(parser, factory);
            testing::internal::CaptureStdout();
            EXPECT_NO_THROW((parser.*rule)());
            testing::internal::GetCapturedStdout();
        }
    }
}

TEST(UnexpectedTokens, QuvdumpReportsDotDotWhereverTheParserMeetsIt)
{
    const TempFolder folder("quv_parser_");
    // Three verbs times three texts gives nine runs; each one must exit with status 0 and print a
    // "diag 2 " line.
    for (const char* verb : {"tree", "expr", "typeset"}) {
        for (const char* text : {"%Prog..", "(a..", "%Prog p == [ ] [ [ %Stm [ LB = s => $O a..b = 1 ^ $OLB = RETURN ] ] ]."}) {
            SCOPED_TRACE(std::string(verb) + " " + text);
            const RunResult result = runQuvdump(std::string(verb) + " " + writeSource(folder, "dotdot.e", text));
            EXPECT_EQ(result.status, 0);
            EXPECT_NE(result.out.find("diag 2 "), std::string::npos) << result.out;
        }
    }
}

// ---------------------------------------------------------------- trials

TEST(Trials, NestedIndexesParseOnceEach)
{
    const int depth = 60;  // twice the work per level would never finish (and ASan frames are large)
    Outcome expr = runExpression(nestedIndex(depth));
    EXPECT_TRUE(expr.diags.empty());
    EXPECT_FALSE(expr.stopped);
    const std::vector<std::string> names = preorder(expr.tree);
    EXPECT_EQ(count(names, "BRACKETS"), static_cast<size_t>(depth + 1));
    EXPECT_EQ(count(names, "IDENT"), static_cast<size_t>(depth + 1));

    // Two nested indexes in one statement, so twice depth + 1 BRACKETS nodes are expected.
    Outcome prog = runProgram(program("LB = s => $O " + nestedIndex(depth) + " = " + nestedIndex(depth) +
                                      " ^ $OLB = RETURN"));
    EXPECT_TRUE(prog.diags.empty());
    EXPECT_EQ(count(preorder(prog.tree), "BRACKETS"), static_cast<size_t>(2 * (depth + 1)));
}

TEST(Trials, NestedIndexesTypeset)
{
    std::vector<Diag> diags;
    const std::string text = typeset(program("LB = s => $O " + nestedIndex(60) + " = 1 ^ $OLB = RETURN"), &diags);
    EXPECT_TRUE(diags.empty());
    // The nested "[" runs are typeset on one line with no breaks between them.
    EXPECT_NE(text.find("$O a [b0[b1[b2["), std::string::npos);
    // The same layout as at a small depth, where the old trials still finished.
    EXPECT_EQ(typeset(program("LB = s => $O a[b[c[1]]] = 1 ^ $OLB = RETURN")),
              "%Prog p == []\n[\n\t\n\t[\n\t\t%Stm\n\t\t[\n\t\t\tLB= s => $O a [b[c[1\n\t\t]\n\t]]=1 ^ $OLB = "
              "RETURN \n]\n]\n].");
}

TEST(Trials, IndexTrialsOfTheTypesettingPassShareWhatTheyWorkedOut)
{
    // Each "[" of the pass is tried as an index; nested ones are worked out
    // once for all the "[" around them, where no layout token lies between.
    std::vector<Diag> diags;
    // An expression given to the program-level pass, which tries each "[" as an index.
    const std::string deep = typeset(nestedIndex(60), &diags);
    EXPECT_TRUE(diags.empty());
    EXPECT_EQ(deep.substr(0, 12), "a [b0[b1[b2[");
    // A trial that failed leaves outcomes a later trial takes up, and layout
    // tokens inside keep each trial to what it sees itself.
    EXPECT_EQ(typeset("a[(b[1=-1]])][1]"), "a \n[\n\t(b [1= - 1 \n]])\n][1]");
    EXPECT_EQ(typeset("a\n[b[ // c\ny.z] /* m */ *q?a[b[c?]]][=b[q? c?][ ]]"),
              "a \n[\n\tb\n\t[\n\t\t// c\n\t\ty .z \n\t]\n\t/* m */*q ?a [b[c?\n]\n]\n]\n[\n=b [q?c ?\n][]]");
}

TEST(Trials, ReceiveChainsParseOnceEach)
{
    const int depth = 300;
    Outcome expr = runExpression(receiveChain(depth));
    EXPECT_TRUE(expr.diags.empty());
    EXPECT_EQ(count(preorder(expr.tree), "QUESTION"), static_cast<size_t>(depth));
    // A chain that ends in "?" alone: each receive takes the rest.
    Outcome open = runExpression("a?b?c?");
    EXPECT_EQ(compact(open.tree), "(QUESTION:? IDENT:a (QUESTION:? IDENT:b (QUESTION:? IDENT:c)))");
    EXPECT_TRUE(open.diags.empty());
    std::vector<Diag> diags;
    typeset(receiveChain(depth), &diags);
    EXPECT_TRUE(diags.empty());
}

TEST(Trials, FailedTrialsKeepTheirDiagnostics)
{
    // The rule names are those of the rule the failed trials entered last.
    EXPECT_EQ(runExpression("a[b[c[1]]").diags, (std::vector<Diag>{{2, 7, 1, 1, "constant1"}}));
    std::string unclosed = "a";
    for (int i = 0; i < 60; ++i) unclosed += "[b";
    unclosed += "[1";
    for (int i = 0; i < 60; ++i) unclosed += "]";
    EXPECT_EQ(runExpression(unclosed).diags, (std::vector<Diag>{{2, 7, 1, 1, "constant1"}}));
    std::string parens(12, '(');
    parens += "1" + std::string(11, ')');
    // Twelve "(" with eleven ")" make 24 characters, so the diagnostic is at column 25, just past
    // the end.
    EXPECT_EQ(runExpression(parens).diags, (std::vector<Diag>{{2, 6, 1, 25, "constant1"}}));
    EXPECT_EQ(runExpression("a.b.b.b.b.b.b.b.b.b.b.b.b.").diags,
              (std::vector<Diag>{{2, 7, 1, 1, "variableSuffix"}}));
    // Well-formed operands on both sides of "+" parse into the full tree with no diagnostics.
    Outcome mixed = runExpression("a[b[c[1]]] + x!y.z");
    EXPECT_EQ(compact(mixed.tree),
              "(PLUS:+ (BRACKETS:[] IDENT:a (BRACKETS:[] IDENT:b (BRACKETS:[] IDENT:c INT_LITERAL:1))) "
              "(EXCLAMATION:! IDENT:x (DOT_VAR:DOT_VAR IDENT:y IDENT:z)))");
}

TEST(Trials, NestedParenthesesAroundAValue)
{
    // Parenthesis nesting 200 deep must give one PARENS node per pair and no diagnostic.
    const int depth = 200;
    std::string text(depth, '(');
    text += "1" + std::string(depth, ')');
    Outcome expr = runExpression(text);
    EXPECT_TRUE(expr.diags.empty());
    EXPECT_EQ(count(preorder(expr.tree), "PARENS"), static_cast<size_t>(depth));
}

// ---------------------------------------------------------------- designators

TEST(Designators, LongSuffixChainsBuildInLinearMemory)
{
    // Column arithmetic: "a" is column 1 and the i-th "." is column 2i, so the last "." of 4000
    // sits at 8000 and its "b" at 8001. The checks below read these columns off the top node and
    // its field.
    const int suffixes = 4000;
    std::string text = "a";
    for (int i = 0; i < suffixes; ++i) text += ".b";
    Outcome fields = runExpression(text);
    EXPECT_TRUE(fields.diags.empty());
    // DOT_VAR(DOT_VAR(... (a, b) ..., b), b): the chain runs down the first children.
    EXPECT_EQ(leftDepth(fields.tree), static_cast<size_t>(suffixes + 1));
    RefQUV_AST top = fields.tree;
    EXPECT_EQ(quvTokenName(top->getType()), "DOT_VAR");
    EXPECT_EQ(top->getColumn(), 2 * suffixes);
    RefQUV_AST field = RefQUV_AST(top->getFirstChild()->getNextSibling());
    EXPECT_EQ(field->getText(), "b");
    EXPECT_EQ(field->getColumn(), 2 * suffixes + 1);

    std::string indexes = "v";
    // 900 suffixes of "[0]" give 900 BRACKETS nodes.
    for (int i = 0; i < 900; ++i) indexes += "[0]";
    Outcome brackets = runExpression(indexes);
    EXPECT_TRUE(brackets.diags.empty());
    EXPECT_EQ(count(preorder(brackets.tree), "BRACKETS"), 900u);

    Outcome mixed = runExpression("*(p)->q.r[1]");
    EXPECT_EQ(compact(mixed.tree),
              "(STAR:* (BRACKETS:[] (DOT_VAR:DOT_VAR (ARROW_VAR:ARROW_VAR (PARENS:( IDENT:p) IDENT:q) IDENT:r) "
              "INT_LITERAL:1))");
}

// ---------------------------------------------------------------- lists built by appending

TEST(Lists, ManyLabelledStatementsAndTheirLabelChecks)
{
    const int statements = 5000;
    std::string body;
    for (int i = 0; i < statements; ++i) body += "LB = s" + std::to_string(i) + " => $O x = 1 ^ $OLB = NEXT; ";
    body += "LB = s7 => $OLB = RETURN";  // s7 is declared twice
    // 5000 statements plus the last one give 5001 ATOM_STAT nodes. The second "s7" is the only
    // label declared twice, so exactly one diagnostic, kind 2 number 8, is expected.
    Outcome prog = runProgram(program(body));
    ASSERT_EQ(prog.diags.size(), 1u);
    EXPECT_EQ(prog.diags[0].kind, 2);
    EXPECT_EQ(prog.diags[0].number, 8);
    EXPECT_EQ(prog.diags[0].rule, "definitionalLabelEquation");
    EXPECT_EQ(count(preorder(prog.tree), "ATOM_STAT"), static_cast<size_t>(statements + 1));

    // Forward labels of an algorithmic part: each undeclared one once, at its first use.
    std::string alg;
    for (int i = 0; i < statements; ++i)
        alg += "LB = s" + std::to_string(i) + " => $OLB = " + (i % 2 ? "s0" : "n" + std::to_string(i % 10)) + "; ";
    alg += "LB = e => $OLB = s1";
    Outcome forward = runProgram("%Prog p == [ ]\n[\n[ %Alg [ " + alg + " ] ]\n].\n");
    ASSERT_EQ(forward.diags.size(), 5u);
    for (const Diag& diag : forward.diags) EXPECT_EQ(diag.rule, "forwardLabel");
    // Diagnostics come in first-use order, which on this one-line source means rising columns.
    EXPECT_LT(forward.diags[0].column, forward.diags[1].column);
}

TEST(Lists, NestedDeclarationListsAreRefusedBeforeTheirCopiesExplode)
{
    // Every name of a list gets its own copy of the type, so two names per
    // level double the tree: ten levels are fine, thirty would be a billion nodes.
    auto nested = [](int depth) {
        std::string type = "int";
        // FIELD_DECL count f(d) = 2 + 2·f(d−1) with f(0) = 0, so ten levels give 2^11 − 2 = 2046.
        for (int i = 0; i < depth; ++i) type = "record(a, b : " + type + ")";
        return "%Prog p == [ ] [ %Type [ T = " + type + " ] [ %Stm [ LB = s => $OLB = RETURN ] ] ].\n";
    };
    Outcome fine = runProgram(nested(10));
    EXPECT_TRUE(fine.diags.empty());
    EXPECT_EQ(count(preorder(fine.tree), "FIELD_DECL"), 2046u);

    // Each of these depths must stop the parse with one diagnostic, kind 5 number 21.
    for (int depth : {20, 30, 200}) {
        Outcome refused = runProgram(nested(depth));
        EXPECT_TRUE(refused.stopped) << depth;
        ASSERT_EQ(refused.diags.size(), 1u) << depth;
        EXPECT_EQ(refused.diags[0].kind, 5);
        EXPECT_EQ(refused.diags[0].number, 21);
    }
}

TEST(Lists, ManyProceduresKeepTheirHeadersInOrder)
{
    const int procedures = 3000;
    std::string text = "%Prog p == [ ]\n[\n%Proc [\n";
    for (int i = 0; i < procedures; ++i) {
        if (i) text += ";\n";
        text += "f" + std::to_string(i) + "( ) == [ %Stm [ LB = r => $OLB = RETURN ] ]";
    }
    text += "\n]\n[ %Stm [ LB = m => $OLB = RETURN ] ]\n].\n";
    Outcome prog = runProgram(text);
    EXPECT_TRUE(prog.diags.empty());
    RefQUV_AST section;
    // The root's children are scanned for MAIN_BLOCK; if more than one matched, the last would
    // win. Its first child should be the %Proc section.
    for (RefQUV_AST node = RefQUV_AST(prog.tree->getFirstChild()); node;
         node = RefQUV_AST(node->getNextSibling())) {
        if (quvTokenName(node->getType()) != "MAIN_BLOCK") continue;
        section = RefQUV_AST(node->getFirstChild());
    }
    ASSERT_TRUE(section);
    EXPECT_EQ(quvTokenName(section->getType()), "PERCENT_PROC");
    int headers = 0;
    int declarations = 0;
    // Every PROC_DECL_HEADER must come before the first PROC_DECL, and the headers must be in
    // source order, f0, f1 and so on.
    for (RefQUV_AST node = RefQUV_AST(section->getFirstChild()); node;
         node = RefQUV_AST(node->getNextSibling())) {
        const std::string name = quvTokenName(node->getType());
        if (name == "PROC_DECL_HEADER") {
            EXPECT_EQ(declarations, 0) << "headers come first";
            RefQUV_AST procName = RefQUV_AST(node->getFirstChild());
            ASSERT_TRUE(procName);
            EXPECT_EQ(procName->getText(), "f" + std::to_string(headers));
            ++headers;
        } else if (name == "PROC_DECL") {
            ++declarations;
        }
    }
    EXPECT_EQ(headers, procedures);
    EXPECT_EQ(declarations, procedures);
}

// ---------------------------------------------------------------- deep trees

TEST(DeepTrees, LongSumsAndSequencesAreBuiltAndReleased)
{
    // "1+1+…" with 20,000 terms builds a left-leaning tree 20,000 levels deep.
    const int terms = 20000;
    std::string sum = "1";
    for (int i = 1; i < terms; ++i) sum += "+1";
    {
        Outcome expr = runExpression(sum);
        EXPECT_TRUE(expr.diags.empty());
        EXPECT_EQ(leftDepth(expr.tree), static_cast<size_t>(terms));
    }  // released here, 20,000 levels deep

    std::string equations;
    // Joins "$O x = 0; $O x = 1; …", so 20,000 equations give 19,999 SEMI nodes.
    for (int i = 0; i < terms; ++i) equations += (i ? "; $O x = " : "$O x = ") + std::to_string(i);
    {
        Outcome prog = runProgram(program("LB = s => >> [ " + equations + " ] ^ $OLB = RETURN"));
        EXPECT_TRUE(prog.diags.empty());
        EXPECT_EQ(count(preorder(prog.tree), "SEMI"), static_cast<size_t>(terms - 1));
    }
}

TEST(DeepTrees, CopiesOfDeepTreesAreWholeAndKeepTheirPlaces)
{
    std::string sum = "1";
    for (int i = 1; i < 20000; ++i) sum += "+" + std::to_string(i % 10);
    Outcome expr = runExpression(sum);
    std::istringstream in("");
    OwnJob driver("t.e");
    SourceParser session(in, "t.e", driver);
    // The copy is made by a parser of its own session with empty input, apart from the one that
    // built the tree.
    RefQUV_AST copy = session.parser.copySubtree(expr.tree);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), expr.tree.get());
    // A pairwise walk without recursion. Siblings of the root are not followed, since only the
    // subtree under it is copied.
    std::vector<std::pair<RefQUV_AST, RefQUV_AST>> pending{{expr.tree, copy}};
    size_t nodes = 0;
    while (!pending.empty()) {
        RefQUV_AST a = pending.back().first;
        RefQUV_AST b = pending.back().second;
        pending.pop_back();
        ASSERT_EQ(!a, !b);
        if (!a) continue;
        ++nodes;
        EXPECT_EQ(a->getType(), b->getType());
        EXPECT_EQ(a->getText(), b->getText());
        EXPECT_EQ(a->getLine(), b->getLine());
        EXPECT_EQ(a->getColumn(), b->getColumn());
        pending.emplace_back(RefQUV_AST(a->getFirstChild()), RefQUV_AST(b->getFirstChild()));
        if (a != expr.tree)
            pending.emplace_back(RefQUV_AST(a->getNextSibling()), RefQUV_AST(b->getNextSibling()));
    }
    // 20,000 literals plus 19,999 PLUS nodes.
    EXPECT_EQ(nodes, 2u * 20000 - 1);
}

TEST(DeepTrees, QuvdumpPrintsADeepTree)
{
    std::string sum = "1";
    for (int i = 1; i < 3000; ++i) sum += "+1";
    const TempFolder folder("quv_parser_");
    const RunResult result = runQuvdump("expr " + writeSource(folder, "long_sum.e", sum));
    EXPECT_EQ(result.status, 0);
    size_t lines = 0;
    for (char c : result.out) lines += c == '\n';
    // One line per node: 3000 literals plus 2999 PLUS nodes make 5999 lines.
    EXPECT_EQ(lines, 2u * 3000 - 1);
    // The last "+" of 2999 sits at column 2 × 2999 = 5998, and the top PLUS carries that place.
    EXPECT_EQ(result.out.compare(0, 15, "PLUS \"+\" 1:5998"), 0) << result.out.substr(0, 40);
    // The first literal is 2999 levels down, indented two spaces per level.
    EXPECT_NE(result.out.find("\n" + std::string(2 * 2999, ' ') + "INT_LITERAL \"1\" 1:1\n"), std::string::npos);
}

// ---------------------------------------------------------------- the stack guard for later passes

// Ends only by the guard's throw, which the compiler cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
int recurse(JobState& job, const StackGuard& guard, int depth)
{
    // The guard is checked on every frame; it throws once the stack runs low.
    guardStack(job, guard, "recurse", depth, 1, "t.e");
    // The volatile frame makes each call use real stack space. Adding a read of the frame after
    // the call keeps the recursion from becoming a loop, so the guard, not a counter, is what ends
    // it.
    volatile char frame[256] = {};
    return recurse(job, guard, depth + 1) + frame[depth % 256];
}
#pragma GCC diagnostic pop

TEST(StackGuardUse, ARecursivePassEndsWithOneDiagnostic)
{
    OwnJob driver("t.e");
    StackGuard guard;
    // The guard ends the recursion by throwing NestingTooDeep. It files exactly one diagnostic,
    // kind 5 number 21, named after the rule passed to it.
    EXPECT_THROW(recurse(driver, guard, 1), NestingTooDeep);
    ASSERT_EQ(driver.records().size(), 1u);
    EXPECT_EQ(driver.records()[0].getKind(), 5);
    EXPECT_EQ(driver.records()[0].getNumber(), 21);
    EXPECT_EQ(driver.records()[0].getRule(), "recurse");
}

}  // namespace
