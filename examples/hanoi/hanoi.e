// hanoi: a recursive procedure. move calls itself for the smaller tower
// above the disc it moves, with the pegs taken as %Inp parameters, and
// counts its moves in an %Iop parameter that every call shares.
%Prog hanoi == [ ]
[
    %Glob [ Discs = 3 : Int ]
    %Proc [
        move(%Inp/ n : Int; %Inp/ from, to, via : String; %Iop/ moves : Int) == [
            %Stm [
                LB = small ^ n > 1 => ( move(%Inp/ n - 1 | n; %Inp/ from | from; %Inp/ via | to; %Inp/ to | via; %Iop/ moves | moves) );
                LB = one => Writeln("disc ", n, ": ", from, " -> ", to);
                LB = count => $O moves = moves + 1 ^ $OLB = NEXT;
                LB = rest ^ n > 1 => ( move(%Inp/ n - 1 | n; %Inp/ via | from; %Inp/ to | to; %Inp/ from | via; %Iop/ moves | moves) );
                LB = done => $OLB = RETURN
            ]
        ]
    ]
    [
        %Loc [ moves : Int ]
        %Stm [
            LB = zero => $O moves = 0 ^ $OLB = NEXT;
            LB = play => move(%Inp/ Discs | n; %Inp/ "A" | from; %Inp/ "C" | to; %Inp/ "B" | via; %Iop/ moves | moves);
            LB = total => Writeln(moves, " moves");
            LB = done => $OLB = RETURN
        ]
    ]
].
