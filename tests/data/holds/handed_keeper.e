%DProg handed_keeper == [ ]
[
    Syn
    %Var [ gp : Point(String) ]
    %Pros [
        keeper(%Iop/ x : String) == [
            %Stm [
                LB = k1 => $O gp = &x ^ $OLB = NEXT;
                LB = k2 => $OLB = STOP
            ]
        ];
        idle( ) == [ %Stm [ LB = i1 => $OLB = STOP ] ];
        other(%Chn/ go(j : NM, *) : Int, back(*, j : NM) : Int) == [
            %Loc [ w : Int ]
            %Stm [
                LB = o1 => $O go ? w ^ $OLB = NEXT;
                LB = o2 => $O *gp = "zzz" ^ $OLB = NEXT;
                LB = o3 => $O back ! 2 ^ $OLB = NEXT;
                LB = o4 => $OLB = STOP
            ]
        ]
    ]
].
