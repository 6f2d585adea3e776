%Prog deep == [ ]
[
    %Proc [
        down(%Inp/ n : Int; %Iop/ depth : Int) == [
            %Stm [
                LB = note => $O depth = n ^ $OLB = NEXT;
                LB = again => down(%Inp/ n + 1 | n; %Iop/ depth | depth);
                LB = done => $OLB = RETURN
            ]
        ]
    ]
    [
        %Loc [ depth : Int ]
        %Stm [
            LB = start => Writeln("deeper");
            LB = go => down(%Inp/ 1 | n; %Iop/ depth | depth);
            LB = total => Writeln(depth);
            LB = done => $OLB = RETURN
        ]
    ]
].
