// switchboard: a select over several channels. Three callers each send their
// calls over a channel of their own; the board waits with !! [ ... ] until
// one of its channels holds a call (the test ch?), takes that one, and notes
// which line it came from. The calls of one line keep their order, while the
// lines mix as the callers run: so the board prints each line's calls apart.
%Prog switchboard == [ ]
[
    Syn
    %Pros [
        caller(%Inp/ name : String; %Inp/ calls : Int; %Chn/ out(*, b : NM) : String) == [
            %Loc [ i : Int ]
            %Alg [
                LB = c1 => $O i = 1 ^ $OLB = c2;
                LB = c2 ^ i =< calls => $O out ! name + " " + i ^ $O i = i + 1 ^ $OLB = c2;
                LB = c3 => $OLB = STOP
            ]
        ];
        board(%Inp/ expected : Int; %Chn/ one(a : NM, *) : String, two(b : NM, *) : String, three(c : NM, *) : String) == [
            %Loc [ n : Int; call, line, log1, log2, log3 : String ]
            %Alg [
                LB = b1 => $O n = 0 ^ $O log1 = "line 1:" ^ $O log2 = "line 2:" ^ $O log3 = "line 3:" ^ $OLB = b2;
                LB = b2 ^ n < expected => !! [ one? |> $O one ? call ^ $O line = "1" ^ $OLB = EXIT,
                                               two? |> $O two ? call ^ $O line = "2" ^ $OLB = EXIT,
                                               three? |> $O three ? call ^ $O line = "3" ^ $OLB = EXIT ];
                LB = b2 => $OLB = b4;
                LB = b3 ^ line = "1" => $O log1 = log1 + " " + call ^ $O n = n + 1 ^ $OLB = b2;
                LB = b3 ^ line = "2" => $O log2 = log2 + " " + call ^ $O n = n + 1 ^ $OLB = b2;
                LB = b3 => $O log3 = log3 + " " + call ^ $O n = n + 1 ^ $OLB = b2;
                LB = b4 => Writeln(log1);
                LB = b5 => Writeln(log2);
                LB = b6 => Writeln(log3);
                LB = b7 => Writeln(n, " calls taken");
                LB = b8 => $OLB = STOP
            ]
        ]
    ]
    [
        %Loc [ ann, bob, cy, desk : NM ]
        %Stm [
            LB = bind => $O ann == caller ^ $O bob == caller ^ $O cy == caller ^ $O desk == board ^ $OLB = NEXT;
            LB = run => || [ ann(%Inp/ "ann" | name; %Inp/ 3 | calls; %Chn/ a(*, desk) | out(*, desk));
                             bob(%Inp/ "bob" | name; %Inp/ 2 | calls; %Chn/ b(*, desk) | out(*, desk));
                             cy(%Inp/ "cy" | name; %Inp/ 4 | calls; %Chn/ c(*, desk) | out(*, desk));
                             desk(%Inp/ 9 | expected; %Chn/ a(ann, *) | one(ann, *); %Chn/ b(bob, *) | two(bob, *);
                                  %Chn/ c(cy, *) | three(cy, *)) ];
            LB = done => $OLB = RETURN
        ]
    ]
].
