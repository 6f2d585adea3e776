// Comparisons that a plausible slip of the translation or the library gets
// wrong: records, unions and arrays compared whole, Strings whose order by
// bytes differs from their order by length, Floats of one whole part, the
// least Int joined to a String, and a wait whose exit condition holds on
// arrival, whose equations still run once.
%Prog whole_comparisons == [ ]
[
	Syn
	%Type [
		R = Record(a : Int; s : String; f : Float);
		U = Union(i : Int; f : Float);
		A = Array(Int; 2, 3)
	]
	[
		%Loc [ r1, r2 : R; u1, u2 : U; a1, a2 : A; t : String; k, c : Int ]
		%Stm [
			LB = s1 => $O r1.a = 1 ^ $O r1.s = "x" ^ $O r1.f = 1.5 ^ $O u1.i = 7 ^ $O a1[0][0] = 1 ^ $O a1[0][1] = 2 ^ $O a1[0][2] = 3 ^ $O a1[1][0] = 4 ^ $O a1[1][1] = 5 ^ $O a1[1][2] = 6 ^ $OLB = NEXT;
			LB = s2 => $O r2 = r1 ^ $O u2 = u1 ^ $O a2 = a1 ^ $OLB = NEXT;
			LB = s3 => Writeln(r1 = r2, u1 = u2, a1 = a2, " ", a2[1][2]);
			LB = s4 => $O r2.f = 1.25 ^ $O u2.i = 8 ^ $O a2[1][2] = 0 ^ $OLB = NEXT;
			LB = s5 => Writeln(r1 = r2, u1 = u2, a1 = a2, r1 /= r2, u1 /= u2, a1 /= a2);
			LB = s6 => Writeln("b" < "aa", "ab" < "b", "b" >= "aa", "" < "a", "aa" = "aa");
			LB = s7 => Writeln(1.25 < 1.5, 1.25 >= 1.5, 1.5 =< 1.25, -(1.25) > -(1.5), 7.125 /= 7.0);
			LB = s8 => $O t = "min " + (-2147483648) ^ $OLB = NEXT;
			LB = s9 => Writeln(t, " ", "max " + 2147483647, " ", -2147483648 < -2147483647);
			LB = s10 => $O k = 0 ^ $O c = 0 ^ $OLB = NEXT;
			LB = s11 => $O ( $O k = k + 10 ^ $O c = c + 1 ^ ^ LB = s11 ) $U ( c >= 0 ^ $OLB = EXIT;
			LB = s12 => Writeln(k, " ", c);
			LB = s13 => $OLB = RETURN
		]
	]
].
