%Prog compute == [ ]
[
    %Type [ Row = Array(Int; 10000) ]
    %Proc [
        step(%Inp/ x : Int; %Iop/ acc : Int) == [
            %Stm [ LB = s => $O acc = (acc * 31 + x) Mod 1000003 ^ $OLB = RETURN ]
        ]
    ]
    [
        %Loc [ a : Row; i, p, sum, acc, len, less, restarts : Int; s, last : String ]
        %Alg [
            LB = a0 => $O i = 0 ^ $OLB = NEXT;
            LB = a1 ^ i < 10000 => $O a[i] = i * 7 Mod 10007 ^ $O i = i + 1 ^ $OLB = a1;
            LB = b0 => $O p = 0 ^ $OLB = NEXT;
            LB = b1 ^ p < 100 => $O i = 0 ^ $OLB = b3;
            LB = b2 => $O sum = 0 ^ $O i = 0 ^ $OLB = NEXT;
            LB = b5 ^ i < 10000 => $O sum = (sum + a[i]) Mod 1000003 ^ $O i = i + 1 ^ $OLB = b5;
            LB = c0 => $O i = 0 ^ $O acc = 1 ^ $OLB = NEXT;
            LB = c1 ^ i < 10000000 => $O i = ? i + 1 : step(%Inp/ i | x; %Iop/ acc | acc) ^ $OLB = c1;
            LB = d0 => $O i = 0 ^ $O s = "" ^ $O last = "" ^ $O less = 0 ^ $O restarts = 0 ^ $OLB = NEXT;
            LB = d1 ^ i < 2000000 => $O s = s + i Mod 97 ^ $O i = i + 1 ^ $OLB = d2;
            LB = w => Strlen(len, s);
            LB = w1 => Writeln(sum, " ", acc, " ", restarts, " ", less, " ", len, " ", last);
            LB = e => $OLB = RETURN;
            LB = b3 ^ i < 10000 => $O a[i] = (a[i] * 31 + a[(i + 1) Mod 10000] + p) Mod 1000003 ^ $O i = i + 1 ^ $OLB = b3;
            LB = b4 => $O p = p + 1 ^ $OLB = b1;
            LB = d2 => Strlen(len, s);
            LB = d3 ^ len < 200 => $OLB = d1;
            LB = d4 ^ s < last => $O less = less + 1 ^ $OLB = NEXT;
            LB = d5 => $O last = s ^ $O s = "" ^ $O restarts = restarts + 1 ^ $OLB = d1
        ]
    ]
].
