%MProg handed == [ ]
[
    [
        %Loc [ p, q : NM ]
        %Stm [
            LB = m1 => $O p == writer ^ $O q == other ^ $OLB = NEXT;
            LB = m2 => || [ p(%Chn/ c(q, *) | go(q, *); %Chn/ d(*, q) | back(*, q));
                            q(%Chn/ c(*, p) | go(*, p); %Chn/ d(p, *) | back(p, *)) ];
            LB = m3 => $OLB = RETURN
        ]
    ]
].
