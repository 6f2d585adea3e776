%Prog joins == [ ]
[
    %Var [ s, t, u, w, v : String; i : Int ]
    %Proc [
        grow(%Iop/ r : String; %Inp/ k : Int) == [
            %Stm [
                LB = g1 => $O r = r + k ^ $OLB = NEXT;
                LB = g2 => $O r = r + "-" ^ $O s = s + "!" ^ $OLB = NEXT;
                LB = g3 => $OLB = RETURN
            ]
        ];
        tail(%Inp/ x : Int) == [ %Stm [ LB = t1 => $O s = s + "t" + x ^ $OLB = RETURN ] ]
    ]
    [
        %Loc [ l : String; p : Point(String) ]
        %Alg [
            LB = a1 => $O s = "a" ^ $O t = "b" ^ $O i = 0 ^ $O l = "" ^ $OLB = NEXT;
            LB = a2 => $O s = s + 1 + 2.5 + $T ^ $O t = s ^ $OLB = NEXT;
            LB = a3 ^ i < 3 => $O s = s + i ^ $O l = l + s ^ $O i = i + 1 ^ $OLB = a3;
            LB = a4 => $O u = "u" ^ $OLB = NEXT;
            LB = a5 => $O u = "v" ^ $O u = u + "x" ^ $OLB = NEXT;
            LB = a6 => $O w = ? w + i : tail(%Inp/ 7 | x) ^ $OLB = NEXT;
            LB = a7 => grow(%Iop/ s | r; %Inp/ 5 | k);
            LB = a8 => $O p = &v ^ $O v = "v" ^ $OLB = NEXT;
            LB = a9 => $O v = v + "1" ^ $O *p = "p" ^ $OLB = NEXT;
            LB = b1 => >> [ $O v = v + "2"; $O t = t + v ] ^ $OLB = NEXT;
            LB = b2 => Writeln(s, " ", t, " ", u, " ", w, " ", v, " ", l);
            LB = b3 => $OLB = RETURN
        ]
    ]
].
