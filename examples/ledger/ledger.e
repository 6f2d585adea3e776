// ledger: a file written and read back with put-backs. The program writes
// a few lines to ledger.txt, then reads it again: Getc looks at the next
// character, Ungetc puts it back, and the character decides whether Fread
// takes a number or a word. Feof is not needed: Getc leaves its variable as
// it was when nothing is left to read.
// Fopen never empties a file: writing over a longer ledger.txt would leave
// its old tail to be read back. The lines written here are the same on every
// run; a program whose output may be shorter than an old file writes a fresh
// file, under a name no file has yet.
%Prog ledger == [ ]
[
    [
        %Loc [ f : Stream; c, word : String; n, total : Int ]
        %Alg [
            LB = w1 => Fopen(f, "ledger.txt");
            LB = w2 => Fwriteln(f, "3 apples 12 pears");
            LB = w3 => Fwriteln(f, "fresh 7 plums");
            LB = w4 => Fwrite(f, "basket 10", " ", "figs");
            LB = w5 => Fclose(f);
            LB = r1 => Fopen(f, "ledger.txt");
            LB = r2 => $O total = 0 ^ $OLB = peek;
            LB = peek => $O c = "" ^ $OLB = peek2;
            LB = peek2 => Getc(f, c);
            LB = kind ^ c = "" => $OLB = fin;
            LB = kind ^ (c = " ") $V (c = "\n") => $OLB = peek;
            LB = back => Ungetc(f, c);
            LB = which ^ (c >= "0") $C (c =< "9") => $OLB = isNumber;
            LB = isWord => Fread(f, word);
            LB = word2 => Writeln("word   ", word);
            LB = word3 => $OLB = peek;
            LB = isNumber => Fread(f, n);
            LB = number2 => Writeln("number ", n);
            LB = number3 => $O total = total + n ^ $OLB = peek;
            LB = fin => Fclose(f);
            LB = sum => Writeln("total ", total);
            LB = quit => $OLB = RETURN
        ]
    ]
].
