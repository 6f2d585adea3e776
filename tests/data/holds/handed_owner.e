%DProg handed_owner == [ ]
[
    Syn
    %Pros [
        writer(%Chn/ go(*, j : NM) : Int, back(j : NM, *) : Int) == [
            %Loc [ s : String; z : Int; k, i : NM ]
            %Stm [
                LB = w1 => $O s = "o" ^ $O k == keeper ^ $O i == idle ^ $OLB = NEXT;
                LB = w2 => || [ k(%Iop/ s | x); i( ) ];
                LB = w3 => $O s = s + "a" ^ $O go ! 1 ^ $O back ? z ^ $OLB = NEXT;
                LB = w4 => Writeln(s);
                LB = w5 => $OLB = STOP
            ]
        ]
    ]
].
