// The procedures of the main block parsed ahead on other threads must make the
// parse the parser makes alone: the same tree, node for node with every
// place, and the same diagnostics in the same order, for every source the
// tests hold and for long programs with every kind of declaration, with
// syntax and lexical errors among them and label states that carry from one
// declaration to the next.
#include <gtest/gtest.h>

#include <sched.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "compiler/lexer/lexer.hpp"
#include "compiler/parser/parser.hpp"
#include "tests/support/own_session.hpp"

namespace {

struct Parse {
    std::string tree;
    std::string diagnostics;
    long prefetched = 0;
};

void dump(std::ostream& out, RefQUV_AST node, int depth)
{
    for (; node; node = RefQUV_AST(node->getNextSibling())) {
        out << std::string(2 * depth, ' ') << quvTokenName(node->getType()) << " \"" << node->getText() << "\" "
            << node->getLine() << ':' << node->getColumn() << '\n';
        dump(out, RefQUV_AST(node->getFirstChild()), depth + 1);
    }
}

Parse parse(const std::string& source, std::size_t prefetchFrom)
{
    const std::size_t kept = ProcedurePrefetch::minimumSource;
    ProcedurePrefetch::minimumSource = prefetchFrom;
    OwnJob job("t.e");
    job.echo = false;
    Parse result;
    {
        std::istringstream in(source);
        SourceParser session(in, "t.e", job);
        try {
            session.parser.program();
        } catch (const antlr::ANTLRException&) {
            // Nested too deeply: its diagnostic is filed.
        }
        std::ostringstream tree;
        dump(tree, RefQUV_AST(session.parser.getAST()), 0);
        result.tree = tree.str();
        result.prefetched = session.parser.prefetchedDeclarations();
    }
    for (const QUVException& record : job.records())
        result.diagnostics += record.format() + "\n";
    ProcedurePrefetch::minimumSource = kept;
    return result;
}

// Parses the source both ways and compares; gives how many declarations were taken.
long expectSameParse(const std::string& source, const std::string& name)
{
    SCOPED_TRACE(name);
    const Parse ahead = parse(source, 0);
    const Parse alone = parse(source, SIZE_MAX);
    EXPECT_EQ(alone.prefetched, 0);
    EXPECT_EQ(ahead.tree, alone.tree);
    EXPECT_EQ(ahead.diagnostics, alone.diagnostics);
    return ahead.prefetched;
}

// Declarations of every kind the lists hold, the first with labels whose
// EXIT branches leave state behind for the next one.
const char* const kProcedure = R"(
        add_N(%Inp/ a, b : Int; %Iop/ sum : Int) == [
            %Loc [ t, u : Int; r : Record(x, y : Int) ]
            %Proc [ inner_N(%Inp/ f : Float) == [ %Stm [ LB = s2 => $OLB = RETURN ] ] ]
            %Stm [
                LB1 = s1 => $O t = a + b ^ $OLB1 = NEXT;
                LB1 = s2 ^ t > Limit => ( $O sum = Limit ^ $OLB1 = NEXT | $O sum = t ^ $OLB1 = NEXT );
                * [ LB1 = l1 ^ t > 0 => ( $OLB1 = l1 | $OLB1 = EXIT )
                    LB1 = l2 => $O t = t - 1 ^ $OLB1 = l1 ];
                ? [ LB1 = c1 ^ t = 0 => $OLB1 = z | t = 1 => $OLB1 = o |~ => $OLB1 = d;
                    LB1 = z => $O t = 1 ^ $OLB1 = EXIT;
                    LB1 = o => $O t = 2 ^ $OLB1 = NEXT;
                    LB1 = o2 => $OLB1 = EXIT;
                    LB1 = d => >> [ $O t = 3; $O t = 4 ^ $O NewDec(q : Int) ] ^ $OLB1 = EXIT ];
                LB1 = w1 ^ t > 0 => $O ( $O t = t - 1 ^ ^ LB1 = w1 ) $U ( t = 0 ^ $OLB1 = EXIT;
                LB1 = s4 => $OLB1 = RETURN
            ]
        ];
        noop_N( ) == [ %Alg [ LB = n => $OLB = RETURN ] ])";
const char* const kProcess = R"(
        worker_N(%Inp/ n : Int; %Chn/ inq(i : NM, *) : Int, outq(*, j : nm) : Float) == [
            %Alg [
                LB = a ^ n > 0 => $O inq ? t ^ $O outq ! t * 2 ^ $OLB = b;
                LB = b => || [ SetTimer(100) helper{2}(%Inp/ n - 1 | n); helper(%Inp/ 0 | n) ];
                LB = c => !! [ inq? |> $OLB = EXIT, outq! |> $O total = 0 ^ $OLB = Exit ];
                LB = e => $O x == y ^ $O Delete(x) ^ $OLB = STOP
            ]
        ])";

std::string numbered(std::string text, int n)
{
    for (std::size_t at = text.find("_N"); at != std::string::npos; at = text.find("_N", at))
        text.replace(at, 2, "_" + std::to_string(n));
    return text;
}

// A program whose lists hold `count` copies of each declaration; `damage`
// changes the text of copy `at` (a syntax or lexical error) or does nothing.
std::string longProgram(int count, int at, const std::string& from, const std::string& to)
{
    std::string procedures, processes;
    for (int n = 0; n < count; ++n) {
        std::string procedure = numbered(kProcedure, n);
        std::string process = numbered(kProcess, n);
        if (n == at && !from.empty()) {
            for (std::string* text : {&procedure, &process}) {
                const std::size_t found = text->find(from);
                if (found != std::string::npos)
                    text->replace(found, from.size(), to);
            }
        }
        procedures += (n ? ";" : "") + procedure;
        processes += (n ? ";" : "") + process;
    }
    return "%Prog shop == [ ]\n[\n    Asyn\n    %Glob [ Limit = 10 : Int ]\n    %Var [ total : Int ]\n    %Proc [" +
           procedures + "\n    ]\n    %Pros [" + processes +
           "\n    ]\n    %Agt [ [ spy(%Chn/ c(i : NM, *) : Int) == [ %Alg [ LB = s => $OLB = STOP ] ]; "
           "%Pack [ eyes : ] ] ]\n    [\n        %Stm [ LB = m => $OLB = RETURN ]\n    ]\n].\n";
}

TEST(ProcedurePrefetch, EverySourceOfTheTestsParsesAsTheParserParsesItAlone)
{
    int sources = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QUV_TEST_DATA)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".e")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        expectSameParse(text.str(), entry.path().string());
        ++sources;
    }
    EXPECT_GT(sources, 50);
}

TEST(ProcedurePrefetch, LongProgramsWithErrorsAnywhereParseAsTheParserParsesThemAlone)
{
    struct Row {
        const char* what;
        const char* from;
        const char* to;
    };
    const Row rows[] = {
        {"no error", "", ""},
        {"a missing =>", "LB1 = s1 =>", "LB1 = s1"},
        {"a channel without its type", "outq(*, j : nm) : Float", "outq(*, j : nm)"},
        {"a missing ]", "$OLB1 = l1 ]", "$OLB1 = l1"},
        {"a stray byte", "$O t = a + b", "$O t = a @ b"},
        {"an unclosed string", "$O t = 1", "$O t = \"1"},
        {"an undeclared jump", "$OLB1 = z", "$OLB1 = nowhere"},
        {"a semicolon too many", "%Loc [ t, u : Int;", "%Loc [ t, u : Int;;"},
        {"a parameter list cut short", "%Iop/ sum : Int)", "%Iop/ sum : Int"},
        {"an EXIT label left out", "|~ => $OLB1 = d;", "|~ => $OLB1 = d"},
        // No error: the places of the tokens after a declaration the parser
        // passed over depend on every line end and column before them.
        {"comments, tabs and CR LF line ends", "%Loc [ t, u : Int;",
         "%Loc /* a\r\n\tcomment */ [\tt, u : Int; // to the end\r\n\r"},
    };
    long taken = 0;
    for (const Row& row : rows)
        for (int at : {0, 5, 39})
            taken += expectSameParse(longProgram(40, at, row.from, row.to),
                                     std::string(row.what) + " in declaration " + std::to_string(at));
    // Where there are threads to parse ahead, they did.
    if (usableCpus() >= 2) {
        EXPECT_GT(taken, 0);
    }
}

// Name lists whose copies pass the parser's allowance only when counted from
// the first declaration on: the parse is refused at the same declaration
// either way, though a worker that began further on counted too few.
TEST(ProcedurePrefetch, CopiesPastTheAllowanceAreRefusedWhereTheParserRefusesThem)
{
    for (int depth : {8, 9, 10}) {
        std::string type = "Int";
        for (int level = 0; level < depth; ++level)
            type = "Record(a, b : " + type + ")";
        std::string procedures;
        for (int n = 0; n < 16; ++n)
            procedures += std::string(n ? ";\n" : "") + "        q" + std::to_string(n) + "( ) == [ %Loc [ a, b : " +
                          type + " ] %Stm [ LB = s => $OLB = RETURN ] ]";
        const std::string source = "%Prog p == [ ]\n[\n    %Proc [\n" + procedures +
                                   "\n    ]\n    [ %Stm [ LB = m => $OLB = RETURN ] ]\n].\n";
        expectSameParse(source, "records " + std::to_string(depth) + " deep");
        EXPECT_NE(parse(source, 0).diagnostics.find("nested too deeply"), std::string::npos);
    }
}

// A process confined to one CPU (taskset, a container's CPU set) parses
// alone: helpers would only take turns with the parser on that CPU.
TEST(ProcedurePrefetch, NothingIsParsedAheadOnOneCpu)
{
    cpu_set_t kept;
    ASSERT_EQ(sched_getaffinity(0, sizeof kept, &kept), 0);
    int first = 0;
    while (!CPU_ISSET(first, &kept))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const long taken = expectSameParse(longProgram(40, 0, "", ""), "on one CPU");
    EXPECT_EQ(sched_setaffinity(0, sizeof kept, &kept), 0);
    EXPECT_EQ(taken, 0);
}

}  // namespace
