// A piece for what a call reaches beside the operands it may change: a
// procedure with a String local, an %Iop/ String parameter given the piece's
// shared String, and two procedures of its own %Proc part, one appending to
// the local through the frame, the other reading the local beside a value
// call of the first. In the procedure's body an operand reads the local
// beside the appending call; the parameter beside a Strlen into the shared
// String it stands for; the shared String beside an Itoc into the parameter;
// and, in a third of the pieces, what a pointer to the local points to
// beside an Itoc into the local. Each operand is read before the call
// writes it: String operands, as C++ reads the left operand of + only once
// both are computed.
#include "generator.hpp"

namespace quvgen {

namespace {

std::string capitalOf(int i) { return std::string(1, static_cast<char>('A' + i % 26)); }

}  // namespace

void Generator::callReachKind()
{
    Rng& r = kinds_rng_;
    kinds_.insert("call-reach");
    const std::string p = kindName("p"), own = kindName("p"), inner = kindName("p");
    const std::string w = kindName("a"), d = kindName("a"), o = kindName("v"), y = kindName("v"), u = kindName("v"),
                      q = kindName("v"), g = kindName("g");
    const bool pointer = r.chance(33);
    const std::string given = letter(r.below(26)) + letter(r.below(26)), shared = letter(r.below(26)) + letter(r.below(26));
    const std::string added = capitalOf(r.below(26));
    const int length = 1 + r.below(8), code = 65 + r.below(26), pointerCode = 65 + r.below(26);
    const std::string counted(static_cast<std::size_t>(length), 'z');
    const std::string tag = "\"reach \"";
    auto print = [&](const std::string& a, const std::string& b) { return writelnOf(kindLabel(), {tag, a, "\" \"", b}); };

    std::string body;
    auto step = [&body](const std::string& text) { body += "\t\t\t\t" + text + "\n"; };
    std::string printed;
    std::string local = given;
    step("LB = " + kindLabel() + " => $O " + o + " = " + d + " ^ $OLB = NEXT;");
    // The body's own procedure appends to the local through the frame.
    step("LB = " + kindLabel() + " => $O " + y + " = " + o + " + (?\"|\" : " + own + "( )) ^ $OLB = NEXT;");
    step(print(y, o));
    printed += "reach " + local + "| " + local + added + "\n";
    local += added;
    // A procedure of the same %Proc part reads the local of the procedure around it.
    step("LB = " + kindLabel() + " => " + inner + "( );");
    printed += "reach " + local + "| " + local + added + "\n";
    local += added;
    // The parameter stands for the shared String that Strlen writes.
    std::string sharedNow = shared;
    step("LB = " + kindLabel() + " => $O " + y + " = " + w + " + (?\"|\" : Strlen(" + g + ", " + quoted(counted) +
         ")) ^ $OLB = NEXT;");
    step(print(y, g));
    printed += "reach " + sharedNow + "| " + std::to_string(length) + "\n";
    sharedNow = std::to_string(length);
    // Itoc into the parameter writes the shared String read beside it.
    step("LB = " + kindLabel() + " => $O " + y + " = " + g + " + (?\"|\" : Itoc(" + std::to_string(code) + ", " + w +
         ")) ^ $OLB = NEXT;");
    step(print(y, g));
    printed += "reach " + sharedNow + "| " + std::string(1, static_cast<char>(code)) + "\n";
    if (pointer) {
        step("LB = " + kindLabel() + " => $O " + q + " = &" + o + " ^ $OLB = NEXT;");
        step("LB = " + kindLabel() + " => $O " + y + " = *" + q + " + (?\"|\" : Itoc(" + std::to_string(pointerCode) +
             ", " + o + ")) ^ $OLB = NEXT;");
        step(print(y, o));
        printed += "reach " + local + "| " + std::string(1, static_cast<char>(pointerCode)) + "\n";
    }
    step("LB = " + kindLabel() + " => $OLB = RETURN");

    const std::string ownText = own + "( ) == [ %Stm [ LB = " + kindLabel() + " => $O " + o + " = " + o + " + " +
                                quoted(added) + " ^ $OLB = NEXT; LB = " + kindLabel() + " => $OLB = RETURN ] ]";
    const std::string innerText = inner + "( ) == [ %Loc [ " + u + " : String ] %Stm [ LB = " + kindLabel() + " => $O " +
                                  u + " = " + o + " + (?\"|\" : " + own + "( )) ^ $OLB = NEXT; " + print(u, o) +
                                  " LB = " + kindLabel() + " => $OLB = RETURN ] ]";
    kindVars_.push_back(g + " : String");
    kindProcedures_.push_back("\t\t" + p + "(%Iop/ " + w + " : String; %Inp/ " + d + " : String) == [\n\t\t\t%Loc [ " +
                              o + ", " + y + " : String" + (pointer ? "; " + q + " : Point(String)" : "") +
                              " ]\n\t\t\t%Proc [\n\t\t\t\t" + ownText + ";\n\t\t\t\t" + innerText +
                              "\n\t\t\t]\n\t\t\t%Stm [\n" + body + "\t\t\t] ]\n");
    kindMain_.push_back([=] {
        line("LB = " + kindLabel() + " => $O " + g + " = " + quoted(shared) + " ^ $OLB = NEXT;");
        line("LB = " + kindLabel() + " => " + p + "(%Iop/ " + g + " | " + w + "; %Inp/ " + quoted(given) + " | " + d +
             ");");
        act([printed](Machine& m) { m.out += printed; });
    });
}

}  // namespace quvgen
