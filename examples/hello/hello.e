%Prog hello == [ ]
[
    Syn
    %Pros [
        sender(%Chn/ out(*, r : NM) : Int) == [
            %Loc [ i : Int ]
            %Alg [
                LB = s1 => $O i = 1 ^ $OLB = s2;
                LB = s2 ^ i =< 3 => $O out ! i ^ $O i = i + 1 ^ $OLB = s2;
                LB = s3 => $OLB = STOP
            ]
        ];
        receiver(%Chn/ inq(s : NM, *) : Int) == [
            %Loc [ v : Int ]
            %Alg [
                LB = r1 => $O inq ? v ^ $OLB = r2;
                LB = r2 => writeln("hello " + v);
                LB = r3 ^ v < 3 => $OLB = r1;
                LB = r4 => $OLB = STOP
            ]
        ]
    ]
    [
        %Loc [ s, r : NM ]
        %Stm [
            LB = b => $O s == sender ^ $O r == receiver ^ $OLB = NEXT;
            LB = m => || [ s(%Chn/ ch(*, r) | out(*, r)); r(%Chn/ ch(s, *) | inq(s, *)) ];
            LB = e => $OLB = RETURN
        ]
    ]
].
