// An array passed by value beside a shared array of its type: = and /=
// compare their elements, not where they are.
%Prog array_parameter_equality == [ ]
[
	Syn
	%Type [ T = Array(Int; 2) ]
	%Var [ g : T ]
	%Proc [
		p(%Inp/ a : T) == [
			%Stm [
				LB = s1 => $O g = a ^ $OLB = NEXT;
				LB = s2 => Writeln(g = a, " ", a /= g);
				LB = s3 => $O g[1] = 5 ^ $OLB = NEXT;
				LB = s4 => Writeln(g = a, " ", a /= g);
				LB = s5 => $OLB = RETURN
			]
		]
	]
	[
		%Loc [ v : T ]
		%Stm [
			LB = s6 => $O v[0] = 1 ^ $O v[1] = 2 ^ $OLB = NEXT;
			LB = s7 => p(%Inp/ v | a);
			LB = s8 => $OLB = RETURN
		]
	]
].
