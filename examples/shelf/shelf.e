// shelf: records sorted by a String key. A Book is a record; the shelf is an
// array of books that procedures fill and sort through %Iop parameters. The
// sort swaps two neighbours in one action: both equations see the values
// from before it, so no third variable is needed. add stores a book at
// books[n] and counts it in one action: a target's index is read as the
// action stores, after the equations written before it, so n's equation
// comes last.
%Prog shelf == [ ]
[
    %Type [
        Book = Record(title, author : String; year : Int);
        Shelf = Array(Book; 10)
    ]
    %Proc [
        add(%Iop/ books : Shelf; %Iop/ n : Int; %Inp/ title, author : String; %Inp/ year : Int) == [
            %Stm [
                LB = put => $O books[n].title = title ^ $O books[n].author = author ^ $O books[n].year = year ^
                            $O n = n + 1 ^ $OLB = RETURN
            ]
        ];
        sort(%Iop/ books : Shelf; %Inp/ n : Int) == [
            %Loc [ i, j : Int ]
            %Stm [
                LB = first => $O i = 0 ^ $OLB = NEXT;
                * [ LB = outer ^ i < n - 1 => ( $OLB = outer | $OLB = EXIT )
                    LB = last => $O j = n - 1 ^ $OLB = NEXT;
                    * [ LB = inner ^ j > i => ( $OLB = inner | $OLB = EXIT )
                        LB = pair ^ books[j].title < books[j - 1].title =>
                            ( $O books[j] = books[j - 1] ^ $O books[j - 1] = books[j] ^ $OLB = NEXT );
                        LB = down => $O j = j - 1 ^ $OLB = inner ];
                    LB = up => $O i = i + 1 ^ $OLB = outer ];
                LB = done => $OLB = RETURN
            ]
        ];
        show(%Inp/ books : Shelf; %Inp/ n : Int) == [
            %Loc [ i : Int ]
            %Stm [
                LB = first => $O i = 0 ^ $OLB = NEXT;
                * [ LB = loop ^ i < n => ( $OLB = loop | $OLB = EXIT )
                    LB = line => Writeln(books[i].title, " (", books[i].author, ", ", books[i].year, ")");
                    LB = step => $O i = i + 1 ^ $OLB = loop ];
                LB = done => $OLB = RETURN
            ]
        ]
    ]
    [
        %Loc [ books : Shelf; n : Int ]
        %Stm [
            LB = empty => $O n = 0 ^ $OLB = NEXT;
            LB = a1 => add(%Iop/ books | books; %Iop/ n | n; %Inp/ "Middlemarch" | title; %Inp/ "George Eliot" | author; %Inp/ 1871 | year);
            LB = a2 => add(%Iop/ books | books; %Iop/ n | n; %Inp/ "Dracula" | title; %Inp/ "Bram Stoker" | author; %Inp/ 1897 | year);
            LB = a3 => add(%Iop/ books | books; %Iop/ n | n; %Inp/ "Emma" | title; %Inp/ "Jane Austen" | author; %Inp/ 1815 | year);
            LB = a4 => add(%Iop/ books | books; %Iop/ n | n; %Inp/ "Ivanhoe" | title; %Inp/ "Walter Scott" | author; %Inp/ 1819 | year);
            LB = a5 => add(%Iop/ books | books; %Iop/ n | n; %Inp/ "Cranford" | title; %Inp/ "Elizabeth Gaskell" | author; %Inp/ 1853 | year);
            LB = sort => sort(%Iop/ books | books; %Inp/ n | n);
            LB = show => show(%Inp/ books | books; %Inp/ n | n);
            LB = done => $OLB = RETURN
        ]
    ]
].
