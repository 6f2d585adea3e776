// A constant is const in the C++ it becomes: every place that writes a
// variable refuses one with a diagnostic at `quvc compile`, at the constant's
// name, and the same source with variables in place of the constants is
// accepted and its C++ compiles with g++.
#include <gtest/gtest.h>

#include <sstream>

#include "job_recorder.hpp"
#include "tool_run.hpp"

namespace {

// Line 4 of every source; the variable form declares the same names on the same line.
const std::string kConstants =
    "%Glob [ Limit = 3 : Int; Word = \"ab\" : String; Yes = TT : Bool; Pi = 3.5 : Float; N = 7 : Num ]";
const std::string kVariables = "%Var [ Limit : Int; Word : String; Yes : Bool; Pi : Float; N : Num ]";
const std::string kHead = "%Prog w == [ ]\n[\n    %Type [ Num = Int; Row = Array(Int; 3) ]\n    " + kConstants + "\n";

// The statement `step` of the main body (line 13), `take` in the body of the
// process take (line 7), `nested` in a procedure of the main body (line 11),
// `units` the packages and agents (line 8).
std::string program(const std::string& step, const std::string& take = "", const std::string& nested = "",
                    const std::string& units = "")
{
    return kHead + "    %Proc [ bump(%Iop/ r : Int) == [ %Stm [ LB = b => $O r = r + 1 ^ $OLB = RETURN ] ] ]\n"
           "    %Pros [ give(%Chn/ out(*, t : NM) : Int) == [ %Stm [ LB = g => $O out ! 1 ^ $OLB = NEXT; "
           "LB = h => $OLB = STOP ] ];\n"
           "        take(%Iop/ v : Int; %Chn/ inq(g : NM, *) : Int) == [ %Stm [ " + take + " LB = t => $OLB = STOP ] ] ]\n"
           "    " + units + "\n    [\n        %Loc [ s : String; f : Stream; k : Int; a : Row; c, d : NM; p : Point(Int) ]\n"
           "        %Proc [ inner( ) == [ %Stm [ " + nested + " LB = i => $OLB = RETURN ] ] ]\n"
           "        %Stm [\n            " + step + "\n            LB = e => $OLB = RETURN\n        ]\n    ]\n].\n";
}

std::string inProcess(const std::string& take) { return program("", take); }
std::string inNested(const std::string& nested) { return program("", "", nested); }
std::string inUnits(const std::string& units) { return program("", "", "", units); }
// An element of a %DProg's process (line 5), a statement of a %MProg's procedure (line 5).
std::string inDProg(const std::string& element)
{
    return "%DProg w == [ ]\n[\n    %Type [ Num = Int ]\n    " + kConstants + "\n    %Pros [ q( ) == [ %Alg [ " +
           element + " LB = z => $OLB = STOP ] ] ]\n].\n";
}
// Declares a local Stream f inside m so that a statement there can pass it to Fread.
std::string inMProg(const std::string& statement)
{
    return "%MProg w == [ ]\n[\n    %Type [ Num = Int ]\n    " + kConstants + "\n    [ %Proc [ m( ) == [ %Loc [ f : Stream ] %Stm [ " +
           statement + " LB = n => $OLB = RETURN ] ] ] %Stm [ LB = e => $OLB = RETURN ] ]\n].\n";
}

// What quvc prints for the write at `place` into `constant` by `writer`.
std::string refused(const std::string& place, const std::string& constant, const std::string& writer)
{
    const std::string declared = constant == "Limit" ? "13" : constant == "Word" ? "30" : constant == "Yes" ? "52"
                               : constant == "Pi"    ? "69" : "87";
    return "diag w.e " + place + " 3 13 variable\n  Constant " + constant + " can't be written: " + writer +
           "!\n  \tsee Line: 4, Col: " + declared + "\n";
}

// One case: the label shown by SCOPED_TRACE, the source, and the exact non-stage output quvc must
// print for it.
struct Row {
    const char* what;
    std::string source;
    std::string diagnostics;
};

// Each row is run twice: once as written, where quvc must refuse, and once with variables in place
// of the constants, where it must accept. The accepted C++ must then pass a g++ syntax check.
TEST(ConstantWrites, EveryPlaceThatWritesRefusesAConstantAndTakesAVariable)
{
    // Reason texts shared by several rows; they must match quvc's wording exactly.
    const std::string assigned = "the assignment stores into it", bumped = "the call of bump takes it by %Iop";
    const std::string received = "the receive from inq stores into it";
    // "Read twice" expects one diagnostic per argument, in source order. "address" expects a
    // different message from every other row, with no pointer back to the declaration.
    const Row rows[] = {
        {"assignment", program("LB = a => $O Limit = 4 ^ $OLB = NEXT;"), refused("13:26", "Limit", assigned)},
        {"parenthesised target", program("LB = a => $O (Limit) = 4 ^ $OLB = NEXT;"), refused("13:27", "Limit", assigned)},
        {"append", program("LB = a => $O Word = Word + \"c\" ^ $OLB = NEXT;"), refused("13:26", "Word", assigned)},
        {"sequence", program("LB = a => $O k = 1 ^ >> [ $O Limit = 2 ^ $O k = 3 ] ^ $OLB = NEXT;"),
         refused("13:42", "Limit", assigned)},
        {"wait", program("LB = a => $O ( $O Limit = 5 ^ ^ LB = a ) $U ( k = 0 ^ $OLB = EXIT;"),
         refused("13:31", "Limit", assigned)},
        {"else branch", program("LB = a ^ k > 0 => ( $O k = 1 ^ $OLB = NEXT | $O Pi = 1.5 ^ $OLB = NEXT );"),
         refused("13:61", "Pi", assigned)},
        {"loop, a constant of a named type",
         program("* [ LB = a ^ k < 3 => ( $OLB = a | $OLB = EXIT ) LB = b => $O N = N + 1 ^ $O k = k + 1 ^ $OLB = a ];"),
         refused("13:75", "N", assigned)},
        {"Read", program("LB = a => Read(k, Limit);"), refused("13:31", "Limit", "Read stores into it")},
        {"Read twice", program("LB = a => Read(Limit, Limit);"),
         refused("13:28", "Limit", "Read stores into it") + refused("13:35", "Limit", "Read stores into it")},
        {"Fread", program("LB = a => Fread(f, k, Pi);"), refused("13:35", "Pi", "Fread stores into it")},
        {"Getc", program("LB = a => Getc(f, Word);"), refused("13:31", "Word", "Getc stores into it")},
        {"Getchar", program("LB = a => Getchar(Limit);"), refused("13:31", "Limit", "Getchar stores into it")},
        {"Itoc", program("LB = a => Itoc(65, Word);"), refused("13:32", "Word", "Itoc stores into it")},
        {"Strlen", program("LB = a => Strlen(N, s);"), refused("13:30", "N", "Strlen stores into it")},
        {"Feof", program("LB = a => Feof(f, Yes);"), refused("13:31", "Yes", "Feof stores into it")},
        {"%Iop actual", program("LB = a => bump(%Iop/ Limit | r);"), refused("13:34", "Limit", bumped)},
        {"value call of a procedure", program("LB = a => $O k = ? Limit : bump(%Iop/ Limit | r) ^ $OLB = NEXT;"),
         refused("13:51", "Limit", bumped)},
        {"value call of a built-in", program("LB = a => $O k = ? k : Getchar(Limit) ^ $OLB = NEXT;"),
         refused("13:44", "Limit", "Getchar stores into it")},
        {"value call in a condition", program("LB = a ^ (? k : Strlen(Limit, s)) > 0 => ( $O k = 1 ^ $OLB = NEXT );"),
         refused("13:36", "Limit", "Strlen stores into it")},
        {"value call in a target's index", program("LB = a => $O a[? 0 : Itoc(66, Word)] = 1 ^ $OLB = NEXT;"),
         refused("13:43", "Word", "Itoc stores into it")},
        {"value call written", program("LB = a => Writeln(? s : Getc(f, Word));"),
         refused("13:45", "Word", "Getc stores into it")},
        {"%Iop actual of a process start",
         program("LB = a => $O c == give ^ $O d == take ^ $OLB = NEXT; LB = b => || [ c(%Chn/ ch(*, d) | out(*, d)); "
                 "d(%Iop/ Limit | v; %Chn/ ch(c, *) | inq(c, *)) ];"),
         refused("13:120", "Limit", "the start of d takes it by %Iop")},
        {"address", program("LB = a => $O p = &Limit ^ $OLB = NEXT;"),
         "diag w.e 13:31 3 10 variable\n  The address of constant Limit cannot be taken: a pointer to it could change "
         "the constant\n"},
        {"receive", inProcess("LB = t0 => $O inq ? Limit ^ $OLB = NEXT;"), refused("7:89", "Limit", received)},
        {"receive in a select",
         inProcess("LB = t0 => !! [ inq? |> $O inq ? Limit ^ $OLB = EXIT, $T |> $O v = 0 ^ $OLB = EXIT ];"),
         refused("7:102", "Limit", received)},
        {"receive in a wait", inProcess("LB = t0 => $O ( $O inq ? Limit ^ ^ LB = t0 ) $U ( v > 0 ^ $OLB = EXIT;"),
         refused("7:94", "Limit", received)},
        {"nested procedure", inNested("LB = n => bump(%Iop/ N | r);"), refused("11:59", "N", bumped)},
        {"package's procedure", inUnits("%Pack [ tally : %Proc [ set( ) == [ %Stm [ LB = a => $O Word = \"x\" ^ "
                                        "$OLB = RETURN ] ] ] ]"),
         refused("8:61", "Word", assigned)},
        {"agent's process", inUnits("%Pack [ tally : %Loc [ n : Int ] ] %Agt [ [ ag( ) == [ %Stm [ LB = a => "
                                    "Read(Limit); LB = z => $OLB = STOP ] ]; %Pack [ desk : %Father [ tally ] ] ] ]"),
         refused("8:82", "Limit", "Read stores into it")},
        {"%DProg", inDProg("LB = f => $O Yes = $F ^ $OLB = z;"), refused("5:43", "Yes", assigned)},
        {"%MProg", inMProg("LB = o => Fread(f, Word);"), refused("5:71", "Word", "Fread stores into it")},
    };
    // One folder serves every row: each step overwrites w.e and reads what quvc wrote beside it.
    TempFolder dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeBytes(dir / "w.e", row.source);
        // Compiling from inside the folder keeps the relative name w.e that the diagnostics print.
        // Stderr is dropped, so only stdout is compared.
        const std::string compile = "cd '" + dir.path + "' && " QUVC_PATH " compile w.e 2>/dev/null";
        RunResult run = runCommand(compile);
        // A refused write must make quvc exit with status 1.
        EXPECT_EQ(run.status, 1);
        // Stage lines are removed before comparing, so only the diagnostics must match exactly.
        EXPECT_EQ(withoutStageLines(run.out), row.diagnostics) << row.source;

        std::string variables = row.source;
        // Every source builder includes kConstants once, so find succeeds, and the replacement
        // keeps the write at the same line and column.
        variables.replace(variables.find(kConstants), kConstants.size(), kVariables);
        writeBytes(dir / "w.e", variables);
        run = runCommand(compile);
        // With variables the same writes must be accepted, with status 0 and no diagnostics at
        // all.
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(withoutStageLines(run.out), "");
        // Checks the C++ written as w.cpp beside w.e against the runtime headers. -fsyntax-only
        // parses and type-checks without producing any output file.
        const std::string gxx = "'" QUV_GXX "' -std=gnu++17 -fsyntax-only -I '" QUV_RUNTIME_DIR "' '" + dir / "w.cpp" +
                                "' 2>&1";
        const RunResult syntax = runCommand(gxx);
        // A failure here means quvc accepted the variable form but emitted C++ that g++ rejects.
        EXPECT_EQ(syntax.status, 0) << syntax.out;
    }
}

}  // namespace
