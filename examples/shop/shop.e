// shop: a project of two files. This one is the main program, an %MProg: it
// declares no process of its own and starts two that parts.e declares, a
// customer and a clerk, joined by a channel of orders.
%MProg shop == [ ]
[
    %Glob [ Opening = 5 : Int ]
    [
        %Loc [ c, k : NM ]
        %Stm [
            LB = bind => $O c == customer ^ $O k == clerk ^ $OLB = NEXT;
            LB = open => || [ c(%Chn/ orders(*, k) | out(*, k));
                              k(%Inp/ Opening | apples; %Chn/ orders(c, *) | inq(c, *)) ];
            LB = close => Writeln("shop closed");
            LB = done => $OLB = RETURN
        ]
    ]
].
