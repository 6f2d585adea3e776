// buffer: a bounded buffer between a producer and a consumer. The buffer
// process keeps at most Size values in an array used as a ring. Each
// condition of its select guards one side: it takes a value from the producer
// only while the ring is not full, and answers a request of the consumer only
// while the ring is not empty. A send waits for its receiver (Syn), so the
// producer waits while the ring is full, and the consumer while it is empty.
%Prog buffer == [ ]
[
    Syn
    %Type [ Ring = Array(Int; 4) ]
    %Glob [ Size = 4 : Int; Count = 10 : Int ]
    %Pros [
        producer(%Chn/ out(*, b : NM) : Int) == [
            %Loc [ i : Int ]
            %Alg [
                LB = p1 => $O i = 1 ^ $OLB = p2;
                LB = p2 ^ i =< Count => $O out ! i * i ^ $O i = i + 1 ^ $OLB = p2;
                LB = p3 => $OLB = STOP
            ]
        ];
        buffer(%Chn/ inq(p : NM, *) : Int, ask(c : NM, *) : Int, out(*, c : NM) : Int) == [
            %Loc [ ring : Ring; head, tail, held, given, v, want : Int; side : String ]
            %Alg [
                LB = b1 => $O head = 0 ^ $O tail = 0 ^ $O held = 0 ^ $O given = 0 ^ $OLB = b2;
                LB = b2 ^ given = Count => $OLB = b5;
                // Not full: take a value. Not empty: take a request.
                LB = b3 => !! [ (held < Size) $C inq? |> $O inq ? v ^ $O side = "in" ^ $OLB = EXIT,
                                (held > 0) $C ask? |> $O ask ? want ^ $O side = "out" ^ $OLB = EXIT ];
                // The value received is there from the next element on.
                LB = b4 ^ side = "in" => $O ring[tail] = v ^ $O tail = (tail + 1) Mod Size ^ $O held = held + 1
                                         ^ $OLB = b2;
                LB = b4 => $O out ! ring[head] ^ $O head = (head + 1) Mod Size ^ $O held = held - 1
                           ^ $O given = given + 1 ^ $OLB = b2;
                LB = b5 => $OLB = STOP
            ]
        ];
        consumer(%Chn/ ask(*, b : NM) : Int, inq(b : NM, *) : Int) == [
            %Loc [ k, v : Int; line : String ]
            %Alg [
                LB = c1 => $O k = 0 ^ $O line = "got" ^ $OLB = c2;
                LB = c2 ^ k < Count => $O ask ! 1 ^ $OLB = c3;
                LB = c2 => $OLB = c5;
                LB = c3 => $O inq ? v ^ $OLB = c4;
                LB = c4 => $O line = line + " " + v ^ $O k = k + 1 ^ $OLB = c2;
                LB = c5 => Writeln(line);
                LB = c6 => $OLB = STOP
            ]
        ]
    ]
    [
        %Loc [ p, b, c : NM ]
        %Stm [
            LB = bind => $O p == producer ^ $O b == buffer ^ $O c == consumer ^ $OLB = NEXT;
            LB = run => || [ p(%Chn/ put(*, b) | out(*, b));
                             b(%Chn/ put(p, *) | inq(p, *); %Chn/ want(c, *) | ask(c, *); %Chn/ get(*, c) | out(*, c));
                             c(%Chn/ want(*, b) | ask(*, b); %Chn/ get(b, *) | inq(b, *)) ];
            LB = done => Writeln("the producer sent ", Count, " values through ", Size, " places");
            LB = fin => $OLB = RETURN
        ]
    ]
].
