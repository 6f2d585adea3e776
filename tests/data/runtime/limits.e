// Processes that need the stack the main block would have: two hold an array
// of a million Ints (4 MB) among their locals, a third calls a procedure that
// recurses 100,000 deep. The main block writes a line before it starts them,
// and then what they found.
%Prog limits == [ ]
[
    %Proc [
        down(%Inp/ n : Int; %Iop/ depth : Int) == [
            %Stm [
                LB = more ^ n > 0 => ( down(%Inp/ n - 1 | n; %Iop/ depth | depth) );
                LB = count => $O depth = depth + 1 ^ $OLB = NEXT;
                LB = done => $OLB = RETURN
            ]
        ]
    ]
    %Pros [
        summer(%Inp/ from, upto : Int; %Iop/ sum : Int) == [
            %Loc [ cells : Array(Int; 1000000); i : Int ]
            %Stm [
                LB = first => $O i = 0 ^ $OLB = NEXT;
                * [ LB = fill ^ i < 1000000 => ( $OLB = fill | $OLB = EXIT )
                    LB = set => $O cells[i] = from + i ^ $O i = i + 1 ^ $OLB = fill ];
                LB = again => $O i = 0 ^ $O sum = 0 ^ $OLB = NEXT;
                * [ LB = loop ^ i =< upto - from => ( $OLB = loop | $OLB = EXIT )
                    LB = add => $O sum = sum + cells[i] ^ $O i = i + 1 ^ $OLB = loop ];
                LB = done => $OLB = STOP
            ]
        ];
        diver(%Inp/ n : Int; %Iop/ depth : Int) == [
            %Stm [
                LB = dive => down(%Inp/ n | n; %Iop/ depth | depth);
                LB = done => $OLB = STOP
            ]
        ]
    ]
    [
        %Loc [ a, b, c : NM; low, high, depth : Int ]
        %Stm [
            LB = hello => Writeln("starting");
            LB = bind => $O a == summer ^ $O b == summer ^ $O c == diver ^ $O depth = 0 ^ $OLB = NEXT;
            LB = run => || [ a(%Inp/ 1 | from; %Inp/ 50 | upto; %Iop/ low | sum);
                             b(%Inp/ 51 | from; %Inp/ 100 | upto; %Iop/ high | sum);
                             c(%Inp/ 100000 | n; %Iop/ depth | depth) ];
            LB = show => Writeln(low, " + ", high, " = ", low + high);
            LB = deep => Writeln(depth, " deep");
            LB = done => $OLB = RETURN
        ]
    ]
].
