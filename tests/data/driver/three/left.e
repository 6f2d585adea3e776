// left: says its line, then sends 1 to the process of right.e.
%DProg leftpart == [ ]
[
    Syn
    %Pros [
        left(%Chn/ out(*, r : NM) : Int) == [
            %Alg [
                LB = a => Writeln("left text 0");
                LB = b => $O out ! 1 ^ $OLB = c;
                LB = c => $OLB = STOP
            ]
        ]
    ]
].
