// right: takes what the process of left.e sends and says its line with it.
%DProg rightpart == [ ]
[
    Syn
    %Pros [
        right(%Chn/ inq(l : NM, *) : Int) == [
            %Loc [ v : Int ]
            %Alg [
                LB = a => $O inq ? v ^ $OLB = b;
                LB = b => Writeln("right text 0 ", v);
                LB = c => $OLB = STOP
            ]
        ]
    ]
].
