%Prog sum == [ ]
[
    [
        %Loc [ f, g : Stream; a, b, total : Int ]
        %Stm [
            LB = z => $O a = 0 ^ $O b = 0 ^ $OLB = NEXT;
            LB = o => Fopen(f, "input.txt");
            LB = r => Fread(f, a, b);
            LB = c => Fclose(f);
            LB = s => $O total = a + b ^ $OLB = NEXT;
            LB = p => Writeln("sum ", total);
            LB = w => Fopen(g, "sum.txt");
            LB = x => Fwriteln(g, "sum ", total);
            LB = y => Fclose(g);
            LB = e => $OLB = RETURN
        ]
    ]
].
