// parts: what shop.e starts, in a %DProg, which has no main body. The
// customer is a plain process that sends its orders and a 0 when it is done.
// The clerk is an agent: its package desk takes the variable left and the
// procedure sell from its father, the package stock.
%DProg parts == [ ]
[
    Syn
    %Pros [
        customer(%Chn/ out(*, k : NM) : Int) == [
            %Alg [
                LB = a => $O out ! 3 ^ $OLB = b;
                LB = b => $O out ! 4 ^ $OLB = c;
                LB = c => $O out ! 1 ^ $OLB = d;
                LB = d => $O out ! 0 ^ $OLB = e;
                LB = e => $OLB = STOP
            ]
        ]
    ]
    %Pack [ stock :
        %Loc [ left : Int ]
        %Proc [
            sell(%Inp/ wanted : Int; %Iop/ sold : Int) == [
                %Stm [
                    LB = s ^ wanted > left => ( $O sold = left ^ $OLB = NEXT | $O sold = wanted ^ $OLB = NEXT );
                    LB = t => $O left = left - sold ^ $OLB = RETURN
                ]
            ]
        ]
    ]
    %Agt [
        [ clerk(%Inp/ apples : Int; %Chn/ inq(c : NM, *) : Int) == [
              %Loc [ n, sold : Int ]
              %Alg [
                  LB = k1 => $O left = apples ^ $OLB = k2;
                  LB = k2 => $O inq ? n ^ $OLB = k3;
                  LB = k3 ^ n = 0 => $OLB = k6;
                  LB = k4 => sell(%Inp/ n | wanted; %Iop/ sold | sold);
                  LB = k5 => Writeln("an order of ", n, ": sold ", sold, ", ", left, " left");
                  LB = k5b => $OLB = k2;
                  LB = k6 => $OLB = STOP
              ]
          ];
          %Pack [ desk : %Father [ stock ] ]
        ]
    ]
].
