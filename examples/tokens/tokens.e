// tokens: splits standard input into names, numbers and symbols, one token a
// line. Shows Getchar reading character by character, Ungetchar putting back
// the character that ended a token, a case statement in a procedure, and an
// %Alg part whose elements jump between labels.
%Prog tokens == [ ]
[
    %Proc [
        // The kind of one character: "name", "number", "blank", "symbol",
        // or "end" for the empty String that Getchar leaves at the end.
        classify(%Inp/ c : String; %Iop/ kind : String) == [
            %Stm [
                ? [ LB = test ^ c = "" => $OLB = atEnd
                      | ((c >= "a") $C (c =< "z")) $V ((c >= "A") $C (c =< "Z")) $V (c = "_") => $OLB = letter
                      | (c >= "0") $C (c =< "9") => $OLB = digit
                      | (c = " ") $V (c = "\t") $V (c = "\n") $V (c = "\r") => $OLB = blank
                      |~ => $OLB = other;
                    LB = atEnd => $O kind = "end" ^ $OLB = EXIT;
                    LB = letter => $O kind = "name" ^ $OLB = EXIT;
                    LB = digit => $O kind = "number" ^ $OLB = EXIT;
                    LB = blank => $O kind = "blank" ^ $OLB = EXIT;
                    LB = other => $O kind = "symbol" ^ $OLB = EXIT ];
                LB = done => $OLB = RETURN
            ]
        ]
    ]
    [
        %Loc [ c, kind, token, want : String; count : Int ]
        %Alg [
            LB = start => $O count = 0 ^ $OLB = get;
            // A new token: skip blanks, stop at the end.
            LB = get => $O c = "" ^ $OLB = take;
            LB = take => Getchar(c);
            LB = sort => classify(%Inp/ c | c; %Iop/ kind | kind);
            LB = first ^ kind = "end" => $OLB = fin;
            LB = first ^ kind = "blank" => $OLB = get;
            LB = first => $O token = c ^ $O want = kind ^ $OLB = more;
            // The token grows while the next character belongs to it.
            LB = more => $O c = "" ^ $OLB = more2;
            LB = more2 => Getchar(c);
            LB = more3 => classify(%Inp/ c | c; %Iop/ kind | kind);
            LB = grow ^ (want = "name") $C ((kind = "name") $V (kind = "number")) => $O token = token + c ^ $OLB = more;
            LB = grow ^ (want = "number") $C (kind = "number") => $O token = token + c ^ $OLB = more;
            LB = grow ^ (want = "symbol") $C ((token + c = ">=") $V (token + c = "=<") $V (token + c = "/=")) =>
                $O token = token + c ^ $OLB = more;
            // The character that ended the token starts the next one.
            LB = back ^ c /= "" => Ungetchar(c);
            LB = show => Writeln(want, " ", token);
            LB = again => $O count = count + 1 ^ $OLB = get;
            LB = fin => Writeln(count, " tokens");
            LB = quit => $OLB = RETURN
        ]
    ]
].
