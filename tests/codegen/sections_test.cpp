/*
 * Checks how the codegen builders join item fragments into four text columns, which textsOf
 * returns in this order: typeset, code, inner types and prototypes. Section builders take one item
 * per call and count it. The derivation builder collects base names. The unit builders stitch
 * whole parts together column by column between brackets. Every expectation traces a Filled item,
 * whose column i holds its name followed by i, so each output text shows which item and column it
 * came from.
 */
#include <gtest/gtest.h>

#include "compiler/codegen/emit_support.hpp"
#include "fragment_support.hpp"
#include "test_support.hpp"
#include "tests/support/own_session.hpp"

namespace {

class SectionsTest : public ::testing::Test {
protected:
    // A new program: no record or union of an earlier test waits for its definition.
    TopFragment program;
    OwnJob job;
};

TEST_F(SectionsTest, KeywordSectionsOpenWithTheFirstItemAndSeparateLaterOnes) {
    // Pairs each keyword-section builder with the keyword it must write at the head of the typeset
    // column.
    struct Case {
        void (*emit)(JobState&, SectionFragment&, const CodeFragment*);
        const char* keyword;
    } cases[] = {
        {&codegen::createGlobSection, "%Glob"}, {&codegen::createVarSection, "%Var"},
        {&codegen::createLocSection, "%Loc"},   {&codegen::createProcSection, "%Proc"},
        {&codegen::createProsSection, "%Pros"}, {&codegen::createPackSection, "%Pack"},
        {&codegen::createAgtSection, "%AGT"},
    };
    Filled<> a("a"), b("b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        SectionFragment s;
        c.emit(job, s, &a);
        // After the first item the typeset column holds the keyword, a newline, an opening bracket
        // and then a0. The other columns hold only a's texts.
        EXPECT_EQ(textsOf(s), (Texts{std::string(c.keyword) + "\n[\na0", "a1", "a2", "a3"}));
        c.emit(job, s, &b);
        // A later item is set off by ";\n" in the typeset column only. The other three columns
        // just append b's texts, and count records both calls.
        EXPECT_EQ(textsOf(s), (Texts{std::string(c.keyword) + "\n[\na0;\nb0", "a1b1", "a2b2", "a3b3"}));
        EXPECT_EQ(s.count, 2);
    }
}

TEST_F(SectionsTest, TypeSectionMovesTheTypedefsIntoThePrototypes) {
    Filled<> a("a"), b("b");
    SectionFragment s;
    // Only column 1 of each item reaches the result, and it lands in the prototype column. The
    // code and inner columns stay empty.
    codegen::createTypeSection(job, s, &a);
    codegen::createTypeSection(job, s, &b);
    EXPECT_EQ(textsOf(s), (Texts{"%TYPE\n[\na0;\nb0", "", "", "a1b1"}));
    EXPECT_EQ(s.count, 2);
}

TEST_F(SectionsTest, ParameterListsSeparateTheirDeclarationsByCommas) {
    struct Case {
        int items;
        Texts want;
    } cases[] = {
        {0, {"", "", "", ""}},
        {1, {"%Pack\n[\np0", "p1", "p2", "p3"}},
        {3, {"%Pack\n[\np0;\np0;\np0", "p1,p1,p1", "p2p2p2", "p3p3p3"}},
    };
    Filled<> p("p");
    for (const Case& c : cases) {
        SectionFragment s;
        for (int i = 0; i < c.items; ++i)
            codegen::createParamSection(job, s, &p);
        EXPECT_EQ(textsOf(s), c.want) << c.items;
        EXPECT_EQ(s.count, c.items);
    }
}

TEST_F(SectionsTest, HeadsWithoutBodyAddOnlyDeclarations) {
    Filled<> head("h"), body("b");
    SectionFragment procs;
    // The head goes first but does not open the section, because the body's call writes the
    // keyword. The head only leaves "h3;\n" in front of b3.
    codegen::appendProc(job, procs, &head);
    codegen::createProcSection(job, procs, &body);
    EXPECT_EQ(textsOf(procs), (Texts{"%Proc\n[\nb0", "b1", "b2", "h3;\nb3"}));

    // A process head brings its thread function and the parameter block type it needs.
    SectionFragment pros;
    codegen::appendPros(job, pros, &head);
    // A process head opens nothing and is not counted, yet it adds its code and inner texts as
    // well as its declaration.
    EXPECT_EQ(textsOf(pros), (Texts{"", "h1", "h2", "h3;\n"}));
    EXPECT_EQ(pros.count, 0);
}

TEST_F(SectionsTest, DerivationListsTheBasesAndKeepsTheFathers) {
    ProgNode root("prog", DEF_PROGRAM, 1, 1, nullptr);
    auto a = root.add<PackNode>("A", DEF_PACKAGE, 1, 1);
    auto v = root.add<VarNode>(job, "v", DEF_LOCAL, 1, 1);
    DerivationFragment d;
    codegen::createDerivation(job, d, "A", a);
    // The first base is written as ": public " followed by the name with a _class_ prefix. Later
    // bases are joined by commas.
    EXPECT_EQ(d.getCode(), ": public _class_A");
    codegen::createDerivation(job, d, "B", nullptr);
    codegen::createDerivation(job, d, "v", v);
    EXPECT_EQ(textsOf(d), (Texts{"ABv", ": public _class_A,_class_B,_class_v", "", ""}));
    EXPECT_EQ(d.baseNames, (std::vector<std::string>{"A", "B", "v"}));
    // A base given no node is still listed by name. Of the three bases, only the package node is
    // kept as a father.
    EXPECT_EQ(d.fathers, (std::vector<BlockNode*>{a}));
}

TEST_F(SectionsTest, UnitsAssembleTheirPartsColumnByColumn) {
    DriverScope scope;
    // With synchronous mode turned off, the unit's typeset opens with Asyn.
    scope.driver.setSynchronous(false);
    Filled<> T("T"), G("G"), V("V"), P("P"), S("S"), K("K"), A("A"), M("M");
    const std::string OB = "\n[\n", CB = "\n]\n";

    CodeFragment main;
    // Each part's typeset text is closed by its own bracket. After that come an empty bracket
    // pair, M0 and five closing brackets. The other columns hold the parts' texts in argument
    // order, with int main() before the main part's code.
    codegen::createMain(scope.driver, main, &T, &G, &V, &P, &S, &K, &A, &M);
    EXPECT_EQ(textsOf(main),
              (Texts{OB + "Asyn" + "T0" + CB + "G0" + CB + "V0" + CB + "P0" + CB + "S0" + CB + "K0" + CB + "A0" + CB +
                         OB + CB + "M0" + CB + CB + CB + CB + CB,
                     "T1G1V1P1S1K1A1int main()M1", "T2G2V2P2S2K2A2M2", "T3G3V3P3S3K3A3M3"}));
    // The procedure part's texts went into the unit's, all but its inner types.
    EXPECT_EQ(textsOf(P), (Texts{"", "", "P2", ""}));
    // Restores the procedure part's texts, which createMain emptied.
    P.set({"P0", "P1", "P2", "P3"});

    CodeFragment dmain;
    // A DMain unit takes no main part and writes no int main(). Its typeset ends with one extra
    // closing bracket.
    codegen::createDMain(scope.driver, dmain, &T, &G, &V, &P, &S, &K, &A);
    EXPECT_EQ(textsOf(dmain),
              (Texts{OB + "Asyn" + "T0" + CB + "G0" + CB + "V0" + CB + "P0" + CB + "S0" + CB + "K0" + CB + "A0" + CB +
                         CB,
                     "T1G1V1P1S1K1A1", "T2G2V2P2S2K2A2", "T3G3V3P3S3K3A3"}));

    // Notes a thread declaration for Q. The MMain unit below writes it into its inner column after
    // M2.
    CodeNames::threadDeclarations(scope.driver, "Q", 0);
    CodeFragment mmain;
    codegen::createMMain(scope.driver, mmain, &T, &G, &V, &M);
    EXPECT_EQ(textsOf(mmain), (Texts{OB + "T0" + CB + "G0" + CB + "V0" + CB + OB + "M0" + CB + CB + CB,
                                     "T1G1V1int  main()M1", "T2G2V2M2void Q_call(void *params);\n", "T3G3V3M3"}));
}

// The procedure part passed again as another part is read, not taken, so
// every part has its texts.
TEST_F(SectionsTest, AProcedurePartPassedTwiceIsCopied) {
    DriverScope scope;
    Filled<> X("X"), M("M");
    CodeFragment main;
    // The same part passed seven times gives its code text seven times.
    codegen::createMain(scope.driver, main, &X, &X, &X, &X, &X, &X, &X, &M);
    EXPECT_EQ(main.getCode(), "X1X1X1X1X1X1X1int main()M1");
    EXPECT_EQ(main.getPrototypes(), "X3X3X3X3X3X3X3M3");
    EXPECT_EQ(textsOf(X), (Texts{"X0", "X1", "X2", "X3"}));
    Filled<> P("P");
    // Passed as both the procedure part and the main part, P appears in both places and keeps its
    // texts.
    codegen::createMain(scope.driver, main, &X, &X, &X, &P, &X, &X, &X, &P);
    EXPECT_EQ(main.getCode(), "X1X1X1P1X1X1X1int main()P1");
    EXPECT_EQ(textsOf(P), (Texts{"P0", "P1", "P2", "P3"}));
}

TEST_F(SectionsTest, EmptyPartsStillCloseTheirBrackets) {
    CodeFragment e;
    CodeFragment main;
    codegen::createMain(job, main, &e, &e, &e, &e, &e, &e, &e, &e);
    // Only 11 characters are compared. Built through the job, the typeset opens with Syn, and an
    // empty part still closes its bracket.
    EXPECT_EQ(main.getTypeset().substr(0, 11), "\n[\nSyn\n]\n\n]");
    EXPECT_EQ(main.getCode(), "int main()");
    EXPECT_EQ(main.getPrototypes(), "");
}

// Each record or union of the program is defined once, before the first text
// that names it: in the type part before the typedef that uses it, the others
// right after the type part.
TEST_F(SectionsTest, RecordDefinitionsPrecedeTheirUses) {
    Type* I = job.types().integerType();
    Type* inner = makeRecordOf(job, {{"a", I}});
    Type* outer = makeRecordOf(job, {{"in", inner}});
    SectionFragment types;
    Filled<> typedefItem(Texts{"T = ...", "typedef " + outer->getCppBase() + " _t_T;\n", "", ""});
    codegen::createTypeSection(job, types, &typedefItem);
    auto equality = [](const Type* t) {
        return emit::recordEquality(t->getCppBase(), static_cast<const RecordType*>(t));
    };
    std::string innerDef = "struct " + inner->getCppBase() + "\n{\nint _f_a;\n}\n;\n" + equality(inner);
    std::string outerDef =
        "struct " + outer->getCppBase() + "\n{\n" + inner->getCppBase() + " _f_in;\n}\n;\n" + equality(outer);
    // The inner record is defined before the outer record whose field uses it. Both precede the
    // typedef that the type section moved into the prototype column.
    EXPECT_EQ(types.getPrototypes(), innerDef + outerDef + typedefItem.getCode());

    Type* local = makeUnionOf(job, {{"u", job.types().makeNamed(job, I, "T2")}});
    makeRecordOf(job, {{"a", I}});  // already defined above
    Filled<> G("G"), e;
    CodeFragment main;
    codegen::createMain(job, main, &types, &G, &e, &e, &e, &e, &e, &e);
    // The union, which no typedef uses, is defined after the type part's prototypes and before the
    // next part's G3. The repeated record adds nothing.
    EXPECT_EQ(main.getPrototypes(),
              types.getPrototypes() + "union " + local->getCppBase() + "\n{\n_t_T2 _f_u;\n}\n;\n" + equality(local) + "G3");
}

}  // namespace
