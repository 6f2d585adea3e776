%Prog divides == [ ]
[
    %Var [ n, z : Int ]
    [
        %Stm [
            LB = a => $O n = 7 ^ $O z = 0 ^ $OLB = NEXT;
            LB = b => Writeln("before");
            LB = c => $O n = n / z ^ $OLB = NEXT;
            LB = d => Writeln(n);
            LB = e => $OLB = RETURN
        ]
    ]
].
