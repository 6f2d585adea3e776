// Each refusal of the semantic checks says where and why, as quvc compile
// prints it: the place (line and column of the last node the walker matched
// before the check), kind, number, rule and text of every diagnostic. One
// source a row, a program whose slots take the row's statements and
// declarations; the program without them is accepted.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tool_run.hpp"

namespace {

using Slots = std::map<std::string, std::string>;

// The program: the row's statement of the main body (line 13), statements of
// the process take (line 8), packages (line 9), and more types (line 4),
// constants (line 5), procedures (line 6) and processes (line 8).
std::string program(const Slots& slots)
{
    // Looks a slot up by name and gives its text, or an empty string when the row leaves that slot
    // out. That is how program({}) builds the bare program that the test first expects to compile
    // with no diagnostic. The const char* becomes a std::string key for the lookup.
    auto at = [&slots](const char* slot) {
        // Uses find rather than operator[], because slots is const and a lookup must not add keys
        // to the row's map.
        const auto found = slots.find(slot);
        // Both branches are std::string, so the slot text is returned by value and the row's map
        // is never changed. A key that this template never asks for is silently ignored.
        return found == slots.end() ? std::string() : found->second;
    };
    // Slot text goes in after the fixed entries of the %Type, %Glob, %Proc and %Pros lists, so a
    // row filling types, glob, procs or pros must start its text with "; " itself, as every such
    // row does. The take and step slots go before a fixed statement, and units stands on its own
    // line. The fixed parts give the rows their names and places: four spaces, %Type and [ put Rec
    // at column 13 of its line and Arr at column 48, the two places that the redeclaration and
    // type-read rows point back to.
    return "%Prog w == [ ]\n[\n    Syn\n"
           "    %Type [ Rec = Record(a : Int; b : String); Arr = Array(Int; 3); Ptr = Point(Rec)" + at("types") + " ]\n"
           "    %Glob [ Limit = 3 : Int; Word = \"ab\" : String" + at("glob") + " ]\n"
           "    %Proc [ bump(%Iop/ r : Int; %Inp/ q : Int) == [ %Stm [ LB = b => $OLB = RETURN ] ]" + at("procs") + " ]\n"
           "    %Pros [ give(%Chn/ out(*, j : NM) : Int) == [ %Stm [ LB = g => $OLB = STOP ] ];\n"
           "        take(%Iop/ t : Int; %Inp/ n : Int; %Chn/ inq(k : NM, *) : Int) == [ %Loc [ z : String ] %Stm [ " +
           at("take") + " LB = h => $OLB = STOP ] ]" + at("pros") + " ]\n"
           "    " + at("units") + "\n    [\n"
           "        %Loc [ k : Int; x : Float; s : String; b : Bool; l : Logic; r : Rec; a : Arr; p : Ptr; f : Stream; c, d, e, f2 : NM ]\n"
           "        %Stm [\n            " + at("step") + "\n            LB = y => $OLB = RETURN\n        ]\n    ]\n].\n";
}

// What quvc compile printed of a source, but its stage lines.
std::string diagnostics(const std::string& source)
{
    // Each call builds a new TempFolder and writes the source there under the one name w.e. That
    // is why every expected diagnostic header starts with w.e, whichever row produced it.
    TempFolder dir("refusals");
    {
        // The stream is a temporary, so it is flushed and closed when this statement ends, before
        // the compiler is run on the file below; the braces keep the write apart from the run.
        std::ofstream(dir / "w.e") << source;
    }
    // The command changes into the folder first, so quvc is given the bare name w.e and prints
    // that name in every place. Standard error is discarded. Only the captured standard output is
    // returned, with its stage lines removed by withoutStageLines. The exit status is not looked
    // at, so a row is judged by its printed text alone, and an empty result means quvc printed
    // nothing but stage lines.
    return withoutStageLines(runCommand("cd " + dir.path + " && " + std::string(QUVC_PATH) + " compile w.e 2>/dev/null").out);
}

// One case of the table: a label, the slot texts that turn the accepted program into a refused
// one, and the exact text quvc should print for it.
struct Row {
    // Label passed to SCOPED_TRACE, so a failing comparison names the row it came from; it never
    // reaches the compiler.
    const char* what;
    // Only the slots named here are filled; program gives every other slot an empty string. Most
    // rows fill step alone, and a few fill take, glob, types, procs, pros or units instead.
    Slots slots;
    // Expected output, compared byte for byte. For each diagnostic there is a header "diag w.e
    // line:col kind number rule" followed by its indented text, in the order quvc prints them.
    // Several diagnostics are joined by adjacent string literals. Trailing spaces count, such as
    // the empty type name in "has type ". An empty string asks that nothing at all be printed.
    std::string diagnostics;
};

// Checks the bare program first, then compiles one program per row and compares the printed
// diagnostics with the row's expectation. The place is the last node matched before the check, so
// it may be a later operand rather than the start of the faulty expression. In the If row with an
// Int condition, "If k Then 1 Else (2)" gives the type diagnostic at column 33, the condition k,
// and the operator diagnostic at column 48, the literal 2.
TEST(Refusals, EachSaysWhereAndWhy)
{
    // ASSERT rather than EXPECT: if the bare program were refused, every row's output would carry
    // those extra diagnostics too, so the test stops here instead of reporting every row as a
    // mismatch.
    ASSERT_EQ(diagnostics(program({})), "");
    // The step slot follows twelve spaces, so its first character is at column 13 and each
    // expected column can be counted from there. In the first row, "LB = q => $O b = k = s" puts s
    // at column 34, the place printed. In the * row the literal 2 falls at column 34, which is why
    // that rule reads constant1. The row "a start of each bound control" expects nothing, and the
    // rows after it each alter one part of that same parallel statement, so their expectations
    // check what that alteration brings.
    const Row rows[] = {
        {"equality of an Int and a String", {{"step", "LB = q => $O b = k = s ^ $OLB = NEXT;"}},
         "diag w.e 13:34 3 9 variable\n  illegal op: = with left operand has type Integer and right operand has type String\n"},
        {"=< of a String and an Int, reported as <=", {{"step", "LB = q => Writeln(s =< 3);"}},
         "diag w.e 13:36 3 9 constant1\n  illegal op: <= with left operand has type String and right operand has type Integer\n"},
        {"$C of a Logic", {{"step", "LB = q ^ l $C b => ( $OLB = NEXT );"}},
         "diag w.e 13:27 3 9 variable\n  illegal op: $C with left operand has type Logic and right operand has type BOOL\n"},
        {"+ of an Int and a String", {{"step", "LB = q => $O k = k + s ^ $OLB = NEXT;"}},
         "diag w.e 13:34 3 9 variable\n  illegal op: + with left operand has type Integer and right operand has type String\n"},
        {"+ of a String and a record", {{"step", "LB = q => $O s = s + r ^ $OLB = NEXT;"}},
         "diag w.e 13:34 3 9 variable\n  illegal op: + with left operand has type String and right operand has type Rec\n"},
        {"* of a String", {{"step", "LB = q => $O x = s * 2 ^ $OLB = NEXT;"}},
         "diag w.e 13:34 3 9 constant1\n  illegal op: * with left operand has type String and right operand has type Integer\n"},
        {"Mod naming its right operand", {{"step", "LB = q => $O k = x Mod k ^ $OLB = NEXT;"}},
         "diag w.e 13:36 3 9 variable\n  illegal op: % with operand has type Integer\n"},
        {"- of a String", {{"step", "LB = q => $O k = -s ^ $OLB = NEXT;"}},
         "diag w.e 13:31 3 9 variable\n  illegal op: - with operand has type String\n"},
        {"~ of an Int", {{"step", "LB = q => $O b = ~k ^ $OLB = NEXT;"}},
         "diag w.e 13:31 3 9 variable\n  illegal op: ~ with operand has type Integer\n"},
        {"* of what is no pointer", {{"step", "LB = q => $O k = *a ^ $OLB = NEXT;"}},
         "diag w.e 13:31 3 9 variable\n  illegal op: * with operand has type Arr\n"},
        {"If with branches of two types", {{"step", "LB = q => $O k = If b Then 1 Else (\"x\") ^ $OLB = NEXT;"}},
         "diag w.e 13:48 3 9 constant1\n  illegal op: if then else with 1th operand has type BOOL and 2th operand has type Integer and 3th operand has type String\n"},
        {"If with an Int condition", {{"step", "LB = q => $O k = If k Then 1 Else (2) ^ $OLB = NEXT;"}},
         "diag w.e 13:33 3 10 variable\n  illegal type: Integeris not match the required type:Bool\n" "diag w.e 13:48 3 9 constant1\n  illegal op: if then else with 1th operand has type Integer and 2th operand has type Integer and 3th operand has type Integer\n"},
        {"index into a record", {{"step", "LB = q => $O k = r[1] ^ $OLB = NEXT;"}},
         "diag w.e 13:32 3 9 constant1\n  illegal op: [] with left operand has type Rec and right operand has type Integer\n"},
        {"array indexed by a Float", {{"step", "LB = q => $O k = a[x] ^ $OLB = NEXT;"}},
         "diag w.e 13:32 3 10 variable\n  illegal type: Floatis not match the required type:Int\n" "diag w.e 13:32 3 9 variable\n  illegal op: [] with left operand has type Arr and right operand has type Float\n"},
        {"-> of a record", {{"step", "LB = q => $O k = r->a ^ $OLB = NEXT;"}},
         "diag w.e 13:33 3 9 variable\n  illegal op: -> with left operand has type Rec and right fieldname is a\n"},
        {"-> to a missing field", {{"step", "LB = q => $O k = p->c ^ $OLB = NEXT;"}},
         "diag w.e 13:33 3 9 variable\n  illegal op: . with left operand has type Rec and right fieldname is c\n"},
        {"field of an array element", {{"step", "LB = q => $O k = a[1].c ^ $OLB = NEXT;"}},
         "diag w.e 13:35 3 9 constant1\n  illegal op: . with left operand has type Integer and right fieldname is c\n"},
        {"assignment of a record to an array", {{"step", "LB = q => $O a = r ^ $OLB = NEXT;"}},
         "diag w.e 13:30 3 9 variable\n  illegal op: = with left operand has type Arr and right operand has type Rec\n"},
        {"receive into another type", {{"take", "LB = s1 => $O inq ? z ^ $OLB = NEXT;"}},
         "diag w.e 8:124 3 9 variable\n  illegal op: ? with left operand has type  and right operand has type String\n"},
        {"input channel sent to", {{"take", "LB = s1 => $O inq ! 1 ^ $OLB = NEXT;"}},
         "diag w.e 8:118 3 13 assignmentEquation\n  Symbol inq 's reference type 输出通道 's doesn't match its definition type 输入通道!\n  \t see Line: 8, Col: 50\n" "diag w.e 8:124 3 9 constant1\n  illegal op: ! with left operand has type  and right operand has type Integer\n"},
        {"input channel asked whether it can send", {{"take", "LB = s1 => $O t = inq! ^ $OLB = NEXT;"}},
         "diag w.e 8:122 3 13 expression\n  Symbol inq 's reference type 输出通道 's doesn't match its definition type 输入通道!\n  \t see Line: 8, Col: 50\n" "diag w.e 8:122 3 9 expression\n  illegal op: ! with operand has type \n" "diag w.e 8:122 3 9 expression\n  illegal op: = with left operand has type Integer and right operand has type BOOL\n"},
        {"variable bound to a process", {{"step", "LB = q => $O k == give ^ $OLB = NEXT;"}},
         "diag w.e 13:26 3 13 assignmentEquation\n  Symbol k 's reference type 控制变量 's doesn't match its definition type 局部变量!\n  \t see Line: 11, Col: 16\n" "diag w.e 13:31 3 9 assignmentEquation\n  illegal op: == with operand has type Integer\n"},
        {"variable deleted", {{"step", "LB = q => $O Delete(s) ^ $OLB = NEXT;"}},
         "diag w.e 13:33 3 13 assignmentEquation\n  Symbol s 's reference type 控制变量 's doesn't match its definition type 局部变量!\n  \t see Line: 11, Col: 36\n" "diag w.e 13:33 3 9 assignmentEquation\n  illegal op: delete with operand has type String\n"},
        {"condition of a Float", {{"step", "LB = q ^ x => ( $OLB = NEXT | $OLB = NEXT );"}},
         "diag w.e 13:22 3 10 variable\n  illegal type: Floatis not match the required type:Bool\n"},
        {"Writeln of a Logic and a record", {{"step", "LB = q => Writeln(k, l, r);"}},
         "diag w.e 13:34 3 10 variable\n  illegal type: Logicis not match the required type:Int or Float or String or Bool\n" "diag w.e 13:37 3 10 variable\n  illegal type: Recis not match the required type:Int or Float or String or Bool\n"},
        {"Fopen of an Int name", {{"step", "LB = q => Fopen(f, k);"}},
         "diag w.e 13:32 3 10 variable\n  illegal type: Integeris not match the required type:String\n"},
        {"Itoc of a Float", {{"step", "LB = q => Itoc(x, s);"}},
         "diag w.e 13:28 3 10 variable\n  illegal type: Floatis not match the required type:Int\n"},
        {"Feof into a Logic", {{"step", "LB = q => Feof(f, l);"}},
         "diag w.e 13:31 3 10 variable\n  illegal type: Logicis not match the required type:Bool\n"},
        {"Read into a record", {{"step", "LB = q => Read(k, r);"}},
         "diag w.e 13:31 3 10 variable\n  Read cannot take the variable r, whose type is Rec: it takes only a variable of type Int or Float or String or Bool\n"},
        {"Ungetchar of an Int", {{"step", "LB = q => Ungetchar(k);"}},
         "diag w.e 13:33 3 10 variable\n  UnGetChar cannot take the variable k, whose type is Integer: it takes only a variable of type String\n"},
        {"Strlen into an array", {{"step", "LB = q => Strlen(a, s);"}},
         "diag w.e 13:30 3 10 variable\n  Strlen cannot take the variable a, whose type is Arr: it takes only a variable of type Int or Float or String or Bool\n"},
        {"address of a constant", {{"step", "LB = q => $O p = &Limit ^ $OLB = NEXT;"}},
         "diag w.e 13:31 3 10 variable\n  The address of constant Limit cannot be taken: a pointer to it could change the constant\n" "diag w.e 13:31 3 9 variable\n  illegal op: = with left operand has type Ptr and right operand has type Pointer(Integer)\n"},
        {"constant of another type", {{"glob", "; Neg = -3 : Logic; Truth = TT : Int"}},
         "diag w.e 5:59 3 10 constant\n  Constant Neg is declared of type Logic but its value -3 has type Integer\n" "diag w.e 5:78 3 10 constant1\n  Constant Truth is declared of type Integer but its value  has type Logic\n"},
        {"actual of another type", {{"step", "LB = q => bump(%Iop/ x | r; %Inp/ s | q);"}},
         "diag w.e 13:51 3 10 variable\n  In the call of procedure bump, the actual %IOP/ x | r has type Float, which parameter r of type Integer cannot take\n" "diag w.e 13:51 3 10 variable\n  In the call of procedure bump, the actual %INP/ s | q has type String, which parameter q of type Integer cannot take\n"},
        {"call short of an actual", {{"step", "LB = q => bump(%Inp/ 1 | q);"}},
         "diag w.e 13:38 3 15 constant1\n  Procedure Call's actual param num not equal to it's formal param num!\n"},
        {"call naming no formal", {{"step", "LB = q => bump(%Iop/ k | r; %Inp/ 1 | w);"}},
         "diag w.e 13:51 3 15 constant1\n  Procedure Call have no required formal param!\n" "diag w.e 13:51 5 20 constant1\n  paramorder=-1 in function createProcCall\n" "diag w.e 0:0 5 21 -\n  Fatal error occured in the program!\n"},
        {"actual of the other attribute", {{"step", "LB = q => bump(%Inp/ k | r; %Inp/ 1 | q);"}},
         "diag w.e 13:51 3 15 constant1\n  actual param and formal param 's attrib is mismatched in current ProcCall!\n"},
        {"two actuals of one formal", {{"step", "LB = q => bump(%Iop/ k | r; %Iop/ k | r);"}},
         "diag w.e 13:51 3 15 variable\n  In ProcCall/ProsCall, two actual param is connected with the same formal param \n"},
        {"undeclared variable", {{"step", "LB = q => $O k = nothing + 1 ^ $OLB = NEXT;"}},
         "diag w.e 13:30 3 11 variable\n  Symbol nothing hasn't been declared before!\n"},
        {"undeclared procedure", {{"step", "LB = q => nothing( );"}},
         "diag w.e 13:23 3 11 procCall\n  Symbol nothing hasn't been declared before!\n"},
        {"undeclared type", {{"types", "; Holder = Record(h : Nothing)"}},
         "diag w.e 4:107 3 11 type\n  Symbol Nothing hasn't been declared before!\n"},
        {"undeclared file", {{"step", "LB = q => Fclose(nothing);"}},
         "diag w.e 13:30 3 11 procCall\n  Symbol nothing hasn't been declared before!\n"},
        {"undeclared channel", {{"step", "LB = q => $O nothing ! s ^ $OLB = NEXT;"}},
         "diag w.e 13:26 3 11 assignmentEquation\n  Symbol nothing hasn't been declared before!\n" "diag w.e 13:36 3 9 variable\n  illegal op: ! with left operand has type  and right operand has type String\n"},
        {"undeclared control", {{"step", "LB = q => $O Delete(nothing) ^ $OLB = NEXT;"}},
         "diag w.e 13:33 3 11 assignmentEquation\n  Symbol nothing hasn't been declared before!\n" "diag w.e 13:33 3 9 assignmentEquation\n  illegal op: delete with operand has type \n"},
        {"undeclared father", {{"units", "%Pack [ kin : %Father [ nothing ] ]"}},
         "diag w.e 9:29 3 11 declFather\n  Symbol nothing hasn't been declared before!\n"},
        {"local declared again", {{"step", "LB = q => $O NewDec(k : Float) ^ $OLB = NEXT;"}},
         "diag w.e 13:33 3 12 defName\n  Symbol k redeclared!\n   \tsee Line: 11, Col: 16\n"},
        {"type declared again", {{"types", "; Rec = Int"}},
         "diag w.e 4:87 3 12 defName\n  Symbol Rec redeclared!\n   \tsee Line: 4, Col: 13\n"},
        {"procedure declared again", {{"procs", "; bump( ) == [ %Stm [ LB = c => $OLB = RETURN ] ]"}},
         "diag w.e 6:89 3 12 defName\n  Symbol bump redeclared!\n   \tsee Line: 6, Col: 13\n"},
        {"parameter given twice", {{"pros", "; two(%Inp/ m : Int; %Iop/ m : Float) == [ %Stm [ LB = t2 => $OLB = STOP ] ]"}},
         "diag w.e 8:157 3 12 defName\n  Symbol m redeclared!\n   \tsee Line: 8, Col: 142\n" "diag w.e 8:157 3 15 defName\n  param with the same name has been declared in current procedure/process!\n"},
        {"local called", {{"step", "LB = q => k( );"}},
         "diag w.e 13:23 3 13 procCall\n  Symbol k 's reference type 过程 's doesn't match its definition type 局部变量!\n  \t see Line: 11, Col: 16\n"},
        {"procedure read", {{"step", "LB = q => Writeln(bump);"}},
         "diag w.e 13:31 3 13 variable\n  Symbol bump 's reference type 变量 's doesn't match its definition type 过程!\n  \t see Line: 6, Col: 13\n"},
        {"type read", {{"step", "LB = q => $O k = Arr ^ $OLB = NEXT;"}},
         "diag w.e 13:30 3 13 variable\n  Symbol Arr 's reference type 变量 's doesn't match its definition type 数据类型!\n  \t see Line: 4, Col: 48\n"},
        {"constant as a file", {{"step", "LB = q => Fclose(Word);"}},
         "diag w.e 13:30 3 13 procCall\n  Symbol Word 's reference type 文件变量 's doesn't match its definition type 常数变量!\n  \t see Line: 5, Col: 30\n"},
        {"procedure as a father", {{"units", "%Pack [ kin : %Father [ bump ] ]"}},
         "diag w.e 9:29 3 13 declFather\n  Symbol bump 's reference type 包块/代理 's doesn't match its definition type 过程!\n  \t see Line: 6, Col: 13\n"},
        {"name of two fathers", {{"units", "%Pack [ one : %Loc [ v : Int ] ]; %Pack [ two : %Loc [ v : Float ] ]; %Pack [ both : %Father [ one, two ] %Proc [ use( ) == [ %Stm [ LB = u => $O v = 1 ^ $OLB = RETURN ] ] ] ]"}},
         "diag w.e 9:151 3 14 variable\n  Symbol v has too many reference! we will choose the first reference as the result!\n  \tsee Line: 9, Col: 26\tsee Line: 9, Col: 60\n"},
        {"channel of a record written in place", {{"pros", "; rec(%Chn/ inq(k : NM, *) : Record(a : Int)) == [ %Stm [ LB = t3 => $OLB = STOP ] ]"}},
         "diag w.e 8:142 3 15 defName\n  channel can't send/receive undefined struct/union data types value, you should define a typename for this type to use!\n"},
        {"type referring to itself", {{"types", "; Loop = Array(Point(Loop); 2)"}},
         "diag w.e 4:113 3 15 type\n  the type you want to define has referenced itself, but it is not a record or union type\n"},
        {"record holding itself", {{"types", "; Whole = Record(w : Int; in : Array(Whole; 2))"}},
         "diag w.e 4:111 3 15 type\n  the type you want to define has an infinite size, maybe you have defined a struct A with a field have the same type A, while not Pointer(A)!\n"},
        {"field named twice", {{"step", "LB = q => $O NewDec(g : Record(a : Int; b : Float; a : Bool)) ^ $OLB = NEXT;"}},
         "diag w.e 13:64 3 15 type\n  field with the same name has been declared in current record/union!\n"},
        {"union holding a String", {{"types", "; Either = Union(i : Int; t : String)"}},
         "diag w.e 4:96 3 15 type\n  Union field t has type String: a union cannot hold a String, a Stream or a control variable, nor a value that holds one; use a record\n"},
        {"types of a package", {{"units", "%Pack [ kin : %Type [ Own = Int ] ]"}},
         "diag w.e 9:19 3 15 unitTypePart\n  The %Type part of kin is not supported: a package or an agent cannot declare types; declare them in the %Type part of the program\n"},
        {"package its own father", {{"units", "%Pack [ kin : %Father [ kin ] ]"}},
         "diag w.e 9:29 3 15 declFather\n  package kin can't be a father of itself\n"},
        {"Int literal out of range", {{"step", "LB = q => $O k = 2147483648 ^ $OLB = NEXT;"}},
         "diag w.e 13:30 3 15 constant1\n  the integer literal 2147483648 is out of the range of Integer\n"},
        {"assignment to a constant", {{"step", "LB = q => $O (Limit) = 4 ^ $OLB = NEXT;"}},
         "diag w.e 13:27 3 13 variable\n  Constant Limit can't be written: the assignment stores into it!\n  \tsee Line: 5, Col: 13\n"},
        {"constant read into", {{"step", "LB = q => Read(Word);"}},
         "diag w.e 13:28 3 13 variable\n  Constant Word can't be written: Read stores into it!\n  \tsee Line: 5, Col: 30\n"},
        {"constant handed to a call by reference", {{"step", "LB = q => bump(%Iop/ Limit | r; %Inp/ 1 | q);"}},
         "diag w.e 13:34 3 13 variable\n  Constant Limit can't be written: the call of bump takes it by %Iop!\n  \tsee Line: 5, Col: 13\n"},
        {"a start of each bound control", {{"step", "LB = q => $O c == give ^ $O d == take ^ $O e == take ^ $OLB = NEXT; LB = v => || [ c(%Chn/ h(d, *) | out(d, *)); d(%Iop/ k | t; %Inp/ 1 | n; %Chn/ h(*, c) | inq(*, c)) ];"}},
         ""},
        {"a control started twice", {{"step", "LB = q => $O c == give ^ $O d == take ^ $O e == take ^ $OLB = NEXT; LB = v => || [ c(%Chn/ h(d, *) | out(d, *)); d(%Iop/ k | t; %Inp/ 1 | n; %Chn/ h(*, c) | inq(*, c)); d(%Iop/ k | t; %Inp/ 1 | n; %Chn/ h(*, c) | inq(*, c)) ];"}},
         "diag w.e 13:226 3 15 actualFormalPair\n  ProsCall exists two same pros controls, you should defined them with different controls!\n" "diag w.e 13:226 3 15 actualFormalPair\n  In Parallel statement, channel recv values with no matched send channel!\n"},
        {"a channel's peer not started", {{"step", "LB = q => $O c == give ^ $O d == take ^ $O e == take ^ $OLB = NEXT; LB = v => || [ c(%Chn/ h(e, *) | out(e, *)); d(%Iop/ k | t; %Inp/ 1 | n; %Chn/ h(*, c) | inq(*, c)) ];"}},
         "diag w.e 13:170 3 15 actualFormalPair\n  In Parallel statement, controlName hasn't being used!\n" "diag w.e 13:170 3 15 actualFormalPair\n  In Parallel statement, channel recv values with no matched send channel!\n"},
        {"a channel without its other end", {{"step", "LB = q => $O c == give ^ $O d == take ^ $O e == take ^ $OLB = NEXT; LB = v => || [ c(%Chn/ h(d, *) | out(d, *)); d(%Iop/ k | t; %Inp/ 1 | n) ];"}},
         "diag w.e 13:151 3 15 constant1\n  In Parallel statement, channel send values with no matched recv channel!\n"},
        {"a reference beside a value of one variable", {{"step", "LB = q => $O c == give ^ $O d == take ^ $O e == take ^ $OLB = NEXT; LB = v => || [ c(%Chn/ h(d, *) | out(d, *)); d(%Inp/ k | n; %Iop/ k | t; %Chn/ h(*, c) | inq(*, c)) ];"}},
         "diag w.e 13:151 3 15 variable\n  In ProCall, two iop param is pointed to the same variable, you can't modify a ioparam in a clock!\n"},
        {"a start's actual of another type", {{"step", "LB = q => $O c == give ^ $O d == take ^ $O e == take ^ $OLB = NEXT; LB = v => || [ c(%Chn/ h(d, *) | out(d, *)); d(%Iop/ s | t; %Inp/ 1 | n; %Chn/ h(*, c) | inq(*, c)) ];"}},
         "diag w.e 13:170 3 10 actualFormalPair\n  In the start of process take, the actual %IOP/ s | t has type String, which parameter t of type Integer cannot take\n"},
        {"a control never bound", {{"step", "LB = q => $O c == give ^ $O d == take ^ $OLB = NEXT; LB = v => || [ c(%Chn/ h(d, *) | out(d, *)); d(%Iop/ k | t; %Inp/ 1 | n; %Chn/ h(*, c) | inq(*, c)); f2( ) ];"}},
         "diag w.e 13:167 3 15 prosCall\n  Control variable f2 is started but never bound to a process: bind it with $O f2 == a process before the parallel statement starts it\n"},
    };
    // Every row builds and compiles its own program from scratch, so no row depends on another's
    // source, and each row runs the compiler exactly once.
    for (const Row& row : rows) {
        // The trace lasts for the loop body, so a failure in this iteration carries this row's
        // label, and the label is dropped when the iteration ends.
        SCOPED_TRACE(row.what);
        // EXPECT lets the loop go on past a mismatch, so one run reports every failing row. The
        // whole output is compared, so an added, missing or reordered diagnostic fails the row
        // even when each line is right. Rows such as "call naming no formal" therefore also check
        // the fatal-error entry with place 0:0 that follows their diagnostics.
        EXPECT_EQ(diagnostics(program(row.slots)), row.diagnostics);
    }
}

}  // namespace
