%Prog grows == [ ]
[
    %Var [ s : String; n : Int ]
    [
        %Stm [
            LB = a => $O s = "0123456789abcdef" ^ $O n = 0 ^ $OLB = NEXT;
            LB = b => Writeln("growing");
            * [ LB = t ^ n < 64 => ( $OLB = t | $OLB = EXIT )
                LB = g => $O s = s + s ^ $O n = n + 1 ^ $OLB = t ];
            LB = d => Writeln(n);
            LB = e => $OLB = RETURN
        ]
    ]
].
