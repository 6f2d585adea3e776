// Every kind of operand beside a value call (x : p(...)) that writes it, reads
// into it or prints: each program prints what computing the operands of every
// operator, and the actuals of every call, in the order they are written
// gives, while && and || still skip their right operand when the left decides.
#include <gtest/gtest.h>

#include <regex>

#include "walk_helpers.hpp"

namespace {

// One case of the order test: a label for the case, the statements it adds to the main body, and
// the exact text those statements print.
struct OrderRow {
    const char* what;
    // An assignment step ends with " ^ $OLB = NEXT" so control moves on to the next labelled step;
    // a call or Writeln step needs no ending.
    std::vector<std::string> steps;  // run with s = "old", n = 1, k = 0, f = 1.5, e = e0 e1 e2, ...
    // The printed texts of all rows are joined in row order to give the whole program's expected
    // output, so a row that prints nothing adds "".
    std::string printed;
};

// Each row's steps in the main body, after a step that sets every variable
// again; standard input holds "2.5".
std::string orderProgram(const std::vector<OrderRow>& rows)
{
    // Sets again every variable any row reads or writes, so each row starts from the same values
    // whatever the row before changed. For example, gp points back to u so *gp reads "pu" even
    // after repoint moved it to gs. ea and eb, and ra and rb, start equal, so comparing them gives
    // 1 only when the left operand was taken before a call changed it.
    const std::string reset = "$O s = \"old\" ^ $O t = \"\" ^ $O n = 1 ^ $O k = 0 ^ $O f = 1.5 ^ $O gi = 1 ^ "
                              "$O gs = \"gs\" ^ $O u = \"pu\" ^ $O gp = &u ^ $O e[0] = \"e0\" ^ $O e[1] = \"e1\" ^ "
                              "$O e[2] = \"e2\" ^ $O r.f = \"old\" ^ $O ea[0] = \"x\" ^ $O eb[0] = \"x\" ^ "
                              "$O ra.f = \"x\" ^ $O rb.f = \"x\" ^ $OLB = NEXT";
    // The steps run reset, the first row's steps, reset, the second row's steps, and so on; a
    // row's output depends only on its own steps.
    std::vector<std::string> steps;
    for (const OrderRow& row : rows) {
        steps.push_back(reset);
        steps.insert(steps.end(), row.steps.begin(), row.steps.end());
    }
    // One label sequence covers every row, so the labels stay distinct however many rows there
    // are.
    const std::string body = labelledSteps(steps);
    // Each procedure serves particular rows: bump writes the program variable gi, repoint moves
    // gp, show and first print their actuals, and put appends v to w. refs, vals and outer build
    // the same kind of sum inside a procedure, from a reference parameter, a value parameter, and
    // a variable of the enclosing procedure. The body ends at label fin.
    return "%Prog order == [ ] [ %Type [ Rec = Record(f : String); Row = Array(String; 3) ] "
           "%Var [ gi : Int; gs : String; gp : Point(String) ] "
           "%Proc [ "
           "bump( ) == [ %Stm [ LB = b1 => $O gi = 5 ^ $OLB = RETURN ] ]; "
           "repoint( ) == [ %Stm [ LB = p1 => $O gp = &gs ^ $OLB = RETURN ] ]; "
           "show(%Inp/ a : String; %Inp/ b : String) == [ %Stm [ LB = h1 => Writeln(a, b); LB = h2 => $OLB = RETURN ] ]; "
           "put(%Iop/ w : String; %Inp/ v : Int) == [ %Stm [ LB = q1 => $O w = w + v ^ $OLB = RETURN ] ]; "
           "first(%Inp/ a : Row; %Inp/ v : Int) == [ %Stm [ LB = i1 => Writeln(a[0], v); LB = i2 => $OLB = RETURN ] ]; "
           "refs(%Iop/ w : String) == [ %Loc [ z : String ] %Stm [ "
           "LB = f1 => $O z = w + (?\"|\" : itoc(78, w)) ^ $OLB = NEXT; LB = f2 => Writeln(z, \" \", w); "
           "LB = f3 => $OLB = RETURN ] ]; "
           "vals(%Inp/ v : Int) == [ %Loc [ z : Int ] %Stm [ "
           "LB = v1 => $O z = v * 10 + (?0 : strlen(v, \"abc\")) ^ $OLB = NEXT; LB = v2 => Writeln(z, \" \", v); "
           "LB = v3 => $OLB = RETURN ] ]; "
           "outer( ) == [ %Loc [ o, y : String ] "
           "%Proc [ inner( ) == [ %Loc [ z : String ] %Stm [ "
           "LB = n1 => $O z = o + (?\"|\" : itoc(78, o)) ^ $OLB = NEXT; LB = n2 => Writeln(z, \" \", o); "
           "LB = n3 => $OLB = RETURN ] ]; "
           "seto( ) == [ %Stm [ LB = m1 => $O o = \"new\" ^ $OLB = RETURN ] ] ] "
           "%Stm [ LB = o1 => $O o = \"old\" ^ $OLB = NEXT; LB = o2 => inner( ); "
           "LB = o3 => $O o = \"old\" ^ $OLB = NEXT; LB = o4 => $O y = o + (?\"|\" : seto( )) ^ $OLB = NEXT; "
           "LB = o5 => Writeln(y, \" \", o); LB = o6 => $OLB = RETURN ] ] "
           "] "
           "[ %Loc [ s, t, u : String; n, m, k : Int; f, x : Float; b : Bool; e, ea, eb : Row; r, ra, rb : Rec ] "
           "%Stm [ " + body + "LB = fin => $OLB = RETURN ] ] ].";
}

// Worked row "an Int": n is 1 and taken first, so n * 100 is 100. Then strlen(n, s) writes 3, the
// length of "old", into n, and the value call adds 0, so the row prints "100 3". If the call ran
// first, it would print "300 3".
TEST(WrittenOrderTest, EveryOperandBesideAValueCallThatWritesIt)
{
    // Appended to assignment steps only; see the note on OrderRow.steps.
    const std::string then = " ^ $OLB = NEXT";
    // Row "a Float Read reads into": f is 1.5 when taken, read(f) then stores 2.5 from standard
    // input, and the sum is 1.5 + 0.25 = 1.75. Row "$C whose left decides": s is "old", not "new",
    // so the right operand and its call are skipped and s still prints "old".
    const std::vector<OrderRow> rows = {
        {"a String", {"$O t = s + (?\"|\" : itoc(78, s))" + then, "Writeln(t, \" \", s)"}, "old| N\n"},
        {"an Int", {"$O m = n * 100 + (?0 : strlen(n, s))" + then, "Writeln(m, \" \", n)"}, "100 3\n"},
        {"a Float Read reads into", {"$O x = f + (?0.25 : read(f))" + then, "Writeln(x, \" \", f)"}, "1.75 2.5\n"},
        {"a String compared", {"$O b = s = (?\"N\" : itoc(78, s))" + then, "Writeln(b, \" \", s)"}, "0 N\n"},
        {"an Int compared", {"$O b = n < (?5 : strlen(n, \"abcdefgh\"))" + then, "Writeln(b, \" \", n)"}, "1 8\n"},
        {"a field", {"$O t = r.f + (?\"|\" : itoc(78, r.f))" + then, "Writeln(t, \" \", r.f)"}, "old| N\n"},
        {"an element", {"$O t = e[1] + (?\"|\" : itoc(78, e[1]))" + then, "Writeln(t, \" \", e[1])"}, "e1| N\n"},
        {"an element whose index the call writes",
         {"$O t = e[k] + (?\"|\" : strlen(k, \"ab\"))" + then, "Writeln(t, \" \", k)"},
         "e0| 2\n"},
        {"what a pointer points to", {"$O t = *gp + (?\"|\" : itoc(78, *gp))" + then, "Writeln(t, \" \", u)"},
         "pu| N\n"},
        {"what a pointer the call moves points to",
         {"$O t = *gp + (?\"|\" : repoint( ))" + then, "Writeln(t, \" \", *gp)"},
         "pu| gs\n"},
        {"a variable of the program a procedure writes",
         {"$O m = gi * 10 + (?0 : bump( ))" + then, "Writeln(m, \" \", gi)"},
         "10 5\n"},
        {"a reference parameter", {"refs(%Iop/ s | w)", "Writeln(s)"}, "old| N\nN\n"},
        {"a value parameter", {"vals(%Inp/ 2 | v)"}, "20 3\n"},
        {"a variable of the enclosing procedure, and of the body its own procedure writes",
         {"outer( )"},
         "old| N\nold| new\n"},
        {"a call before what it writes", {"$O t = (?\"|\" : itoc(78, s)) + s" + then, "Writeln(t)"}, "|N\n"},
        {"two calls that print", {"$O t = (?\"a\" : write(\"1\")) + (?\"b\" : write(\"2\"))" + then, "Writeln(t)"},
         "12ab\n"},
        {"a call amid a sum", {"$O m = n + (?0 : strlen(n, \"abcd\")) + n" + then, "Writeln(m)"}, "5\n"},
        {"a call in an index before what it writes",
         {"$O t = e[?2 : strlen(k, \"ab\")] + e[k]" + then, "Writeln(t)"},
         "e2e2\n"},
        {"a call in a conditional value",
         {"$O t = s + (If n = 1 Then (?\"|\" : itoc(78, s)) Else \"-\")" + then, "Writeln(t, \" \", s)"},
         "old| N\n"},
        {"a call negated", {"$O m = n + -(?1 : strlen(n, \"abc\"))" + then, "Writeln(m, \" \", n)"}, "0 3\n"},
        {"a number joined onto a String",
         {"$O t = s + (?7 : itoc(78, s))" + then, "Writeln(t, \" \", s)"},
         "old7 N\n"},
        {"$C whose left decides", {"$O b = (s = \"new\") $C (?$T : itoc(78, s))" + then, "Writeln(b, \" \", s)"},
         "0 old\n"},
        {"$V whose left decides", {"$O b = (s = \"old\") $V (?$F : itoc(78, s))" + then, "Writeln(b, \" \", s)"},
         "1 old\n"},
        {"$C whose right decides", {"$O b = (s = \"old\") $C (?$T : itoc(78, s))" + then, "Writeln(b, \" \", s)"},
         "1 N\n"},
        {"arrays compared", {"$O b = ea = (?eb : itoc(78, ea[0]))" + then, "Writeln(b, \" \", ea[0])"}, "1 N\n"},
        {"records compared", {"$O b = ra = (?rb : itoc(78, ra.f))" + then, "Writeln(b, \" \", ra.f)"}, "1 N\n"},
        {"an actual before a call that writes it", {"show(%Inp/ s | a; %Inp/ (?\"|\" : itoc(78, s)) | b)"},
         "old|\n"},
        {"an actual after a call that writes it", {"show(%Inp/ (?\"|\" : itoc(78, s)) | b; %Inp/ s | a)"},
         "N|\n"},
        {"an array actual before a call that writes it", {"first(%Inp/ ea | a; %Inp/ (?1 : itoc(78, ea[0])) | v)"},
         "x1\n"},
        {"a reference actual whose index the call writes",
         {"put(%Iop/ e[k] | w; %Inp/ (?7 : strlen(k, \"ab\")) | v)", "Writeln(e[0], \" \", e[2])"},
         "e07 e2\n"},
        {"a Strlen target whose index its value's call writes",
         {"Strlen(e[k], ?\"abcd\" : strlen(k, \"ab\"))", "Writeln(e[0], \" \", e[2])"},
         "4 e2\n"},
        {"written items", {"Writeln(s, (?\"|\" : itoc(78, s)), s)"}, "old|N\n"},
    };
    // All rows are compiled and run as one program, so one translation and one build cover every
    // case.
    const std::string source = orderProgram(rows);
    Translation t = translate("order", source);
    // diagLines is quvdump's standard output, which is empty when the translation made no
    // diagnostic; the source is printed on failure so the failing case can be found.
    ASSERT_EQ(t.diagLines, "") << source;
    std::string expected;
    for (const OrderRow& row : rows)
        expected += row.printed;
    // The only input is "2.5\n", which the Float row's read(f) consumes; no extra compiler options
    // are given.
    ProgramRun run = buildAndRun(t, "order", "", "2.5\n");
    // Output is only meaningful once the build is clean, so a compiler message stops the test
    // here.
    ASSERT_EQ(run.compilerOutput, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
}

// Operands no call can change (literals, constants, whole variables passed
// by reference, what a built-in does not write, the body's own locals beside
// a procedure of another body), or beside no call, are computed as C++ will:
// the translation takes nothing first, and the program prints what the
// written order gives.
TEST(WrittenOrderTest, WhatNoCallCanChangeIsNotTakenFirst)
{
    // Here the calls write variables that are not operands beside them, or the operand cannot
    // change, so the written order and C++'s own order give the same result.
    const std::string source =
        "%Prog plain == [ ] [ %Glob [ Limit = 10 : Int ] %Var [ g : Int ] %Proc [ "
        "show(%Inp/ a : String; %Inp/ b : Int) == [ %Stm [ LB = h1 => $OLB = RETURN ] ]; "
        "put(%Iop/ w : String; %Inp/ v : Int) == [ %Stm [ LB = q1 => $OLB = RETURN ] ]; "
        "bump(%Inp/ v : Int) == [ %Stm [ LB = b1 => $O g = g + v ^ $OLB = RETURN ] ] ] "
        "[ %Loc [ s, t, u : String; n, m, k : Int ] %Stm [ "
        "LB = a1 => $O s = \"a\" ^ $O n = 1 ^ $O g = 0 ^ $OLB = NEXT; "
        "LB = a2 => $O m = 100 / (?n : strlen(n, s)) + 2 ^ $O t = \"x\" + (?s : itoc(66, s)) ^ $OLB = NEXT; "
        "LB = a3 => $O m = n * 2 + m ^ $O t = s + t + s ^ $O n = Limit * (?2 : strlen(m, s)) ^ $OLB = NEXT; "
        "LB = a4 => show(%Inp/ \"x\" | a; %Inp/ (?1 : itoc(66, s)) | b); "
        "LB = a5 => show(%Inp/ (?\"y\" : itoc(66, s)) | a; %Inp/ 2 | b); "
        "LB = a6 => put(%Iop/ t | w; %Inp/ (?1 : itoc(66, t)) | v); "
        "LB = a7 => $O m = n * 100 + (?0 : strlen(k, s)) ^ $O t = s + (?\"x\" : itoc(67, u)) ^ $OLB = NEXT; "
        "LB = a8 => $O n = n * 10 + (?1 : bump(%Inp/ 4 | v)) ^ $OLB = NEXT; "
        "LB = a9 => Writeln(m, \" \", n, \" \", k, \" \", t, \" \", u, \" \", g); "
        "LB = a10 => $OLB = RETURN ] ] ].";
    // The translation must also produce no diagnostics before its C++ text is inspected.
    Translation t = translate("plain", source);
    ASSERT_EQ(t.diagLines, "") << source;
    // An operand taken first would be put into a temporary, "(_next_temp_N = ...".
    EXPECT_FALSE(std::regex_search(t.cpp, std::regex("\\(_next_temp_[0-9]+ = "))) << t.cpp;
    // Neither form of taking an operand first may appear: a temporary assignment, or a generic
    // lambda capturing by reference.
    EXPECT_EQ(t.cpp.find("[&](auto"), std::string::npos) << t.cpp;
    ProgramRun run = buildAndRun(t, "plain", "", "");
    ASSERT_EQ(run.compilerOutput, "");
    // Trace: at a7, m = 20 * 100 + 0 = 2000, strlen(k, s) leaves k at 1, and t = "B" + "x". At a8,
    // n = 20 * 10 + 1 = 201, and bump(4) raises g from 0 to 4.
    EXPECT_EQ(run.out, "2000 201 1 Bx C 4\n");
}

}  // namespace
