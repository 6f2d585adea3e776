// main: the main program of a project of three files; it starts the process
// that left.e declares and the one that right.e declares, joined by a
// channel, then says its own line. Each file says "text 0", which the tests
// of builds after an edit change.
%MProg main == [ ]
[
    [
        %Loc [ l, r : NM ]
        %Stm [
            LB = bind => $O l == left ^ $O r == right ^ $OLB = NEXT;
            LB = run => || [ l(%Chn/ ch(*, r) | out(*, r)); r(%Chn/ ch(l, *) | inq(l, *)) ];
            LB = say => Writeln("main text 0");
            LB = done => $OLB = RETURN
        ]
    ]
].
