// mailbox: a producer and a consumer of Strings over an asynchronous channel.
// The postman queues every letter without waiting for the reader (Asyn), and
// an empty String tells the reader that no more letters come. The reader
// takes a letter in one action and uses it in the next: within one action
// every equation still sees the value from before the receive.
%Prog mailbox == [ ]
[
    Asyn
    %Glob [ Letters = 4 : Int ]
    %Pros [
        postman(%Inp/ n : Int; %Chn/ out(*, r : NM) : String) == [
            %Loc [ i : Int ]
            %Stm [
                LB = first => $O i = 1 ^ $OLB = NEXT;
                * [ LB = loop ^ i =< n => ( $OLB = loop | $OLB = EXIT )
                    LB = post => $O out ! "letter " + i + " of " + n ^ $O i = i + 1 ^ $OLB = loop ];
                LB = last => $O out ! "" ^ $OLB = NEXT;
                LB = done => $OLB = STOP
            ]
        ];
        reader(%Iop/ count : Int; %Chn/ inq(p : NM, *) : String) == [
            %Loc [ letter : String ]
            %Stm [
                LB = first => $O count = 0 ^ $O letter = "?" ^ $OLB = NEXT;
                * [ LB = loop ^ letter /= "" => ( $OLB = loop | $OLB = EXIT )
                    LB = take => $O inq ? letter ^ $OLB = NEXT;
                    LB = use ^ letter /= "" => ( Writeln("read ", letter) );
                    LB = tally ^ letter /= "" => ( $O count = count + 1 ^ $OLB = loop | $OLB = loop ) ];
                LB = done => $OLB = STOP
            ]
        ]
    ]
    [
        %Loc [ p, r : NM; total : Int ]
        %Stm [
            LB = bind => $O p == postman ^ $O r == reader ^ $OLB = NEXT;
            LB = run => || [ p(%Inp/ Letters | n; %Chn/ mail(*, r) | out(*, r));
                             r(%Iop/ total | count; %Chn/ mail(p, *) | inq(p, *)) ];
            LB = sum => Writeln(total, " letters read");
            LB = done => $OLB = RETURN
        ]
    ]
].
